#include "shared/providers/M3UStreamParser.h"

#include "shared/providers/M3UEntryBuilder.h"
#include "shared/providers/M3UExtinf.h"
#include "shared/providers/M3UHugeArena.h"
#include "shared/providers/M3UPlaylistAssembler.h"
#include "shared/providers/M3UText.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <cstring>
#include <future>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A run is handed to the pool when it has this many entries or bytes.
constexpr size_t kBatchEntries = 2048;
constexpr size_t kBatchBytes = 512 * 1024;

// Bytes that may start a line break: LF, VT, FF, CR, and the lead bytes of
// U+0085 (C2 85) and of U+2028 / U+2029 (E2 80 A8 / A9).
inline bool mayBreak(unsigned char b)
{
    return (b >= 0x0A && b <= 0x0D) || b == 0xC2 || b == 0xE2;
}

qsizetype nextCandidate(const unsigned char *p, qsizetype from, qsizetype size)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i base = _mm_set1_epi8(0x0A);
    const __m128i three = _mm_set1_epi8(3);
    const __m128i c2 = _mm_set1_epi8(char(0xC2));
    const __m128i e2 = _mm_set1_epi8(char(0xE2));
    while (i + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i shifted = _mm_sub_epi8(v, base);
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(shifted, three), shifted);
        const __m128i hit = _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(v, c2), _mm_cmpeq_epi8(v, e2)));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask));
        i += 16;
    }
#endif
    while (i < size && !mayBreak(p[i]))
        ++i;
    return i;
}

bool startsWith(QByteArrayView bytes, const char *prefix)
{
    const qsizetype n = qsizetype(std::strlen(prefix));
    return bytes.size() >= n && std::memcmp(bytes.data(), prefix, size_t(n)) == 0;
}

} // namespace

// ---------------------------------------------------------------------------

struct M3UStreamParser::Batch
{
    struct Entry
    {
        qint64 number;
        size_t extinfOffset, extinfSize, addressOffset, addressSize;
    };
    std::string arena;
    std::vector<Entry> entries;

    M3UBatchResult run(std::pmr::memory_resource *memory) const
    {
        M3UEntryBuilder builder(memory);
        for (const Entry &entry : entries) {
            builder.add(entry.number,
                QByteArrayView(arena.data() + entry.extinfOffset, qsizetype(entry.extinfSize)),
                QByteArrayView(arena.data() + entry.addressOffset, qsizetype(entry.addressSize)));
        }
        return builder.take();
    }
};

struct M3UStreamParser::Job
{
    // Where the records are placed; the parsed lists keep it.
    std::shared_ptr<M3UHugeArena> memory = std::make_shared<M3UHugeArena>();
    QMutex mutex;
    QWaitCondition runDone;
    std::vector<std::optional<M3UBatchResult>> results; // by run, in playlist order
    // The runs are joined in playlist order while later ones are still
    // read: whichever thread finishes a run joins those that are ready
    // (one thread at a time), so little is left to join after the last
    // byte.
    M3UPlaylistAssembler assembler;
    size_t joined = 0; // runs handed to the assembler
    bool joining = false; // a thread is handing runs over
    std::vector<std::shared_ptr<Batch>>
        spares; // runs done with, for reuse (their memory is already in place)
    int outstanding = 0;
    bool finishing = false;
    bool completing = false;
    qint64 nextNumber = 1;
    std::optional<QString> epgURL;
    Outcome flags; // without data
    Completion done;

    std::shared_ptr<Batch> newBatch()
    {
        {
            QMutexLocker lock(&mutex);
            if (!spares.empty()) {
                std::shared_ptr<Batch> batch = std::move(spares.back());
                spares.pop_back();
                return batch;
            }
        }
        auto batch = std::make_shared<Batch>();
        batch->arena.reserve(kBatchBytes + 64 * 1024);
        batch->entries.reserve(kBatchEntries);
        return batch;
    }

    void recycle(const std::shared_ptr<Batch> &batch)
    {
        batch->arena.clear();
        batch->entries.clear();
        QMutexLocker lock(&mutex);
        if (spares.size() < 32)
            spares.push_back(batch);
    }

    // Hands the runs that are ready, in order, to the assembler; returns
    // at once when another thread is doing so. Called with `lock` held.
    void joinReady(QMutexLocker<QMutex> &lock)
    {
        if (joining)
            return;
        joining = true;
        while (joined < results.size() && results[joined]) {
            M3UBatchResult batch = std::move(*results[joined]);
            results[joined].reset();
            ++joined;
            lock.unlock();
            assembler.add(std::move(batch));
            lock.relock();
        }
        joining = false;
        runDone.wakeAll();
    }

    void complete()
    {
        {
            // Every run is read: the runs not joined yet are joined here,
            // once a thread still joining is done.
            QMutexLocker lock(&mutex);
            while (joining)
                runDone.wait(&mutex);
            joinReady(lock);
            Q_ASSERT(joined == results.size());
        }
        Outcome outcome = std::move(flags);
        results = {};
        spares = {};
        outcome.data
            = assembler.finish(nextNumber, std::move(epgURL), std::move(memory), &M3UStreamParser::pool());
        Completion callback = std::move(done);
        callback(std::move(outcome));
    }
};

std::optional<M3UError> M3UStreamParser::Outcome::failure() const
{
    if (!data.isEmpty())
        return std::nullopt;
    if (!sawM3UMarker) {
        if (sawEncodingProblem)
            return M3UError::invalidEncoding();
        if (sawContent)
            return M3UError::notM3UFormat();
    }
    return M3UError::noChannelsFound();
}

M3UStreamParser::M3UStreamParser()
    : m_job(std::make_shared<Job>())
    , m_batch(m_job->newBatch())
{ }

M3UStreamParser::~M3UStreamParser() = default;

QThreadPool &M3UStreamParser::pool()
{
    // Never destroyed: runs may still be finishing while the program exits.
    static QThreadPool *instance = [] {
        auto *p = new QThreadPool;
        p->setObjectName(QStringLiteral("M3UParser"));
        p->setMaxThreadCount(qMax(2, QThread::idealThreadCount()));
        return p;
    }();
    return *instance;
}

void M3UStreamParser::feed(QByteArrayView bytes)
{
    if (m_finished || bytes.isEmpty())
        return;
    if (m_headDone) {
        feedBody(bytes.data(), bytes.size());
        return;
    }
    m_head.append(bytes.data(), size_t(bytes.size()));
    if (m_head.size() < 3)
        return;
    m_headDone = true;
    const std::string head = std::move(m_head);
    m_head.clear();
    size_t skip = 0;
    if (head.compare(0, 3, "\xEF\xBB\xBF") == 0)
        skip = 3;
    else if (head.compare(0, 2, "\xFF\xFE") == 0 || head.compare(0, 2, "\xFE\xFF") == 0)
        m_sawEncodingProblem = true;
    feedBody(head.data() + skip, qsizetype(head.size() - skip));
}

void M3UStreamParser::feedBody(const char *data, qsizetype size)
{
    if (size <= 0)
        return;
    if (!m_sawNul && std::memchr(data, 0, size_t(size))) {
        m_sawNul = true;
        m_sawEncodingProblem = true;
    }

    while (size > 0) {
        if (m_carry.empty()) {
            qsizetype resume = 0;
            const qsizetype consumed = scanLines(data, size, 0, false, resume);
            m_carry.assign(data + consumed, size_t(size - consumed));
            m_carryScanned = resume - consumed;
            return;
        }
        // Finish the carried line with the bytes up to the first LF, then go
        // on in place (the carry is then empty, unless the piece had no LF).
        const auto *lf = static_cast<const char *>(std::memchr(data, '\n', size_t(size)));
        const qsizetype take = lf ? (lf - data) + 1 : size;
        m_carry.append(data, size_t(take));
        qsizetype resume = 0;
        const qsizetype consumed
            = scanLines(m_carry.data(), qsizetype(m_carry.size()), m_carryScanned, false, resume);
        m_carry.erase(0, size_t(consumed));
        m_carryScanned = resume - consumed;
        data += take;
        size -= take;
    }
}

qsizetype M3UStreamParser::scanLines(
    const char *data, qsizetype size, qsizetype from, bool final, qsizetype &resume)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype lineStart = 0;
    qsizetype pos = from;
    for (;;) {
        pos = nextCandidate(p, pos, size);
        if (pos >= size)
            break;
        const unsigned char b = p[pos];
        qsizetype length = 0;
        if (b <= 0x0D) {
            length = 1;
        } else if (b == 0xC2) {
            if (pos + 1 >= size) {
                if (final) {
                    ++pos;
                    continue;
                }
                break; // wait for the next byte
            }
            if (p[pos + 1] != 0x85) {
                ++pos;
                continue;
            }
            length = 2;
        } else { // 0xE2
            if (pos + 2 >= size) {
                if (final) {
                    ++pos;
                    continue;
                }
                break;
            }
            if (p[pos + 1] != 0x80 || (p[pos + 2] != 0xA8 && p[pos + 2] != 0xA9)) {
                ++pos;
                continue;
            }
            length = 3;
        }
        if (pos > lineStart)
            onLine(data + lineStart, pos - lineStart);
        pos += length;
        lineStart = pos;
    }
    if (final) {
        if (size > lineStart)
            onLine(data + lineStart, size - lineStart);
        resume = size;
        return size;
    }
    resume = qMin(pos, size);
    return lineStart;
}

void M3UStreamParser::onLine(const char *data, qsizetype size)
{
    const QByteArrayView line = M3UText::trimBlanks(QByteArrayView(data, size));
    if (!line.isEmpty()) {
        m_sawContent = true;
        if (!m_firstContentChecked) {
            m_firstContentChecked = true;
            if (!M3UText::isValidUtf8(line))
                m_sawEncodingProblem = true;
        }
    }

    if (m_lineIndex == 0 && startsWith(line, "#EXTM3U")) {
        m_sawMarker = true;
        m_epgURL = M3UExtinf::extractEPGURL(line);
    } else if (startsWith(line, "#EXTINF:")) {
        m_sawMarker = true;
        m_pending.assign(line.data(), size_t(line.size()));
        if (m_sawNul)
            std::erase(m_pending, '\0'); // a NUL is no part of a name
        m_hasPending = true;
    } else if (line.isEmpty() || line.front() == '#') {
        if (startsWith(line, "#EXTM3U"))
            m_sawMarker = true;
    } else if (m_hasPending) {
        // An address with a NUL would be cut short by the players: no entry.
        if (!m_sawNul || !line.contains('\0'))
            addEntry(line);
        m_hasPending = false;
    }
    ++m_lineIndex;
}

void M3UStreamParser::addEntry(QByteArrayView address)
{
    Batch &batch = *m_batch;
    Batch::Entry entry { m_nextNumber++, batch.arena.size(), m_pending.size(), 0, size_t(address.size()) };
    batch.arena.append(m_pending);
    entry.addressOffset = batch.arena.size();
    batch.arena.append(address.data(), size_t(address.size()));
    batch.entries.push_back(entry);
    if (batch.entries.size() >= kBatchEntries || batch.arena.size() >= kBatchBytes)
        dispatchBatch();
}

void M3UStreamParser::dispatchBatch()
{
    if (m_batch->entries.empty())
        return;
    const std::shared_ptr<Batch> batch = std::move(m_batch);
    const std::shared_ptr<Job> job = m_job;
    size_t index = 0;
    {
        QMutexLocker lock(&job->mutex);
        // Keep the runs in flight few: the feeding thread then reuses their
        // memory instead of claiming more, and a fast download waits for the
        // parsing rather than piling up raw text.
        const int limit = 2 * pool().maxThreadCount();
        while (job->outstanding >= limit)
            job->runDone.wait(&job->mutex);
        index = job->results.size();
        job->results.emplace_back();
        ++job->outstanding;
    }
    m_batch = job->newBatch();
    pool().start([job, batch, index] {
        M3UBatchResult result = batch->run(job->memory.get());
        job->recycle(batch);
        bool complete = false;
        {
            QMutexLocker lock(&job->mutex);
            job->results[index].emplace(std::move(result));
            --job->outstanding;
            job->runDone.wakeAll();
            if (job->finishing && job->outstanding == 0 && !job->completing) {
                job->completing = true;
                complete = true;
            } else if (!job->finishing) {
                job->joinReady(lock);
            }
        }
        if (complete)
            job->complete();
    });
}

void M3UStreamParser::finish(Completion done)
{
    if (m_finished)
        return;
    if (!m_headDone) {
        m_headDone = true;
        const std::string head = std::move(m_head);
        m_head.clear();
        if (head.size() >= 2 && (head.compare(0, 2, "\xFF\xFE") == 0 || head.compare(0, 2, "\xFE\xFF") == 0))
            m_sawEncodingProblem = true;
        feedBody(head.data(), qsizetype(head.size()));
    }
    m_finished = true;
    if (!m_carry.empty()) {
        qsizetype resume = 0;
        scanLines(m_carry.data(), qsizetype(m_carry.size()), m_carryScanned, true, resume);
        m_carry.clear();
        m_carry.shrink_to_fit();
    }
    // A pending "#EXTINF:" line without an address is dropped.
    m_hasPending = false;

    const std::shared_ptr<Job> job = m_job;
    bool small = false;
    {
        QMutexLocker lock(&job->mutex);
        small = job->results.empty();
    }
    if (small) {
        // One run: build it here, no thread hop.
        M3UBatchResult result = m_batch->run(job->memory.get());
        QMutexLocker lock(&job->mutex);
        job->results.emplace_back(std::move(result));
        m_batch.reset();
    } else {
        dispatchBatch();
    }

    bool complete = false;
    bool onPool = false;
    {
        QMutexLocker lock(&job->mutex);
        job->finishing = true;
        job->nextNumber = m_nextNumber;
        job->epgURL = m_epgURL;
        job->flags.sawContent = m_sawContent;
        job->flags.sawM3UMarker = m_sawMarker;
        job->flags.sawEncodingProblem = m_sawEncodingProblem;
        job->done = std::move(done);
        if (job->outstanding == 0 && !job->completing) {
            job->completing = true;
            complete = true;
            onPool = job->results.size() > 1;
        }
    }
    if (complete) {
        if (onPool)
            pool().start([job] { job->complete(); });
        else
            job->complete();
    }
}

M3UStreamParser::Outcome M3UStreamParser::finishAndWait()
{
    auto promise = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> future = promise->get_future();
    finish([promise](Outcome outcome) { promise->set_value(std::move(outcome)); });
    return future.get();
}
