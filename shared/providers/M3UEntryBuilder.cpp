/*
 * Gathers parsed playlist entries into compact runs, one for channels and one for films, and hands
 * series episodes to a series collector. add() scans one EXTINF line and its address, classifies
 * the entry, notes the first category of each kind per group, and appends the entry's UTF-8 bytes
 * to the matching text block with an Entry that indexes them. take() copies the blocks into the
 * builder's memory resource and returns them with the group, prefix and extension lists their
 * indices refer to. Decoded groups are cached per thread across builders, and each builder's
 * number tells a cached group whether this builder has already numbered it. Scratch buffers pass
 * from one builder to the next on the same thread, keeping their capacity.
 */
#include "shared/providers/M3UEntryBuilder.h"

#include "shared/providers/M3UExtinf.h"
#include "shared/providers/M3UHugeArena.h"
#include "shared/providers/M3USeriesCollector.h"
#include "shared/providers/M3UText.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString &uncategorizedId()
{
    return M3UCompactRecords::uncategorizedId();
}

// This is the kind's position in a group's noted flags.
int kindIndex(M3UContentType kind)
{
    switch (kind) {
    case M3UContentType::channel:
        return 0;
    case M3UContentType::movie:
        return 1;
    case M3UContentType::series:
        return 2;
    }
    return 0;
}

Category::CategoryType categoryType(M3UContentType kind)
{
    switch (kind) {
    case M3UContentType::channel:
        return Category::CategoryType::channel;
    case M3UContentType::movie:
        return Category::CategoryType::movie;
    case M3UContentType::series:
        return Category::CategoryType::series;
    }
    return Category::CategoryType::channel;
}

} // namespace

namespace {
// This holds the scratch of the last builder destroyed on this thread, and the next builder
// constructed on it takes that scratch.
thread_local std::optional<M3UEntryBuilder::Scratch> spareScratch;

// The most groups a thread keeps between runs (a thread then keeps little
// once the parse is over).
constexpr qsizetype kKnownGroupsBound = 8192;
// The counter is incremented before use, so each builder gets a distinct number.
std::atomic<quint64> builderCount { 0 };
}

QHash<QByteArray, M3UEntryBuilder::Group> &M3UEntryBuilder::knownGroups()
{
    thread_local QHash<QByteArray, Group> groups;
    return groups;
}

M3UEntryBuilder::M3UEntryBuilder(std::pmr::memory_resource *memory)
    : m_memory(memory)
    , m_number(++builderCount)
{
    // The cache is trimmed here, before this builder numbers any group.
    if (knownGroups().size() > kKnownGroupsBound)
        knownGroups().clear();
    if (spareScratch) {
        m_scratch = std::move(*spareScratch);
        spareScratch.reset();
    }
}

M3UEntryBuilder::~M3UEntryBuilder()
{
    // Clearing keeps the buffers' capacity for the next builder on this thread.
    m_scratch.channelText.clear();
    m_scratch.movieText.clear();
    m_scratch.channels.clear();
    m_scratch.movies.clear();
    // A series run that still holds data is replaced, so the next builder starts with an empty
    // one.
    if (!m_scratch.series.isEmpty())
        m_scratch.series = M3USeriesRun(); // (lines never taken)
    spareScratch = std::move(m_scratch);
}

M3UEntryBuilder::Group &M3UEntryBuilder::group(QByteArrayView bytes)
{
    // Look up without copying the bytes; copy them only for a new group.
    QHash<QByteArray, Group> &known = knownGroups();
    // fromRawData wraps the bytes without copying them, and the key inserted below is a real copy,
    // so the cache does not depend on the caller's buffer.
    const QByteArray probe = QByteArray::fromRawData(bytes.data(), bytes.size());
    auto it = known.find(probe);
    if (it == known.end()) {
        Group group;
        group.text = M3UText::decode(bytes);
        group.hint = M3UClassifier::groupHint(group.text);
        // A group whose text equals the uncategorized id adds no category.
        group.categorises = group.text != uncategorizedId();
        it = known.insert(QByteArray(bytes.data(), bytes.size()), group);
    }
    Group &group = it.value();
    // A group's index is only valid within one builder's run, so it is reassigned in the order
    // this builder first meets each group, starting from 0.
    if (group.builder != m_number) {
        // First met by this builder: numbered in its run, noted afresh.
        group.builder = m_number;
        // The flags are reset so that each builder lists each kind of a group once.
        std::fill(std::begin(group.noted), std::end(group.noted), false);
        group.index = qint32(m_groupTexts.size());
        m_groupTexts.append(group.text);
    }
    return group;
}

namespace {

// The UTF-8 bytes decoded into `buffer` (its memory reused from entry to
// entry); the same text as M3UText::decode.
QStringView decodeInto(QString &buffer, QByteArrayView bytes)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    // ASCII needs exactly one UTF-16 unit per byte, and any other text is decoded again below.
    buffer.resize(size);
    char16_t *out = reinterpret_cast<char16_t *>(buffer.data());
    qsizetype i = 0;
#if defined(__SSE2__)
    // ASCII is widened sixteen bytes at a time.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        // A byte with its high bit set stops the wide loop, and the byte loop then falls back to a
        // full decode.
        if (_mm_movemask_epi8(v) != 0)
            break;
        // The unpack steps widen the 16 bytes into 16-bit units with a zero high byte, written as
        // two groups of eight.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < size; ++i) {
        if (in[i] >= 0x80) {
            // Any non-ASCII byte makes the whole text decode in full, replacing the buffer.
            buffer = M3UText::decode(bytes);
            return buffer;
        }
        out[i] = in[i];
    }
    // The view stays valid only until the next decode into the same buffer.
    return buffer;
}

quint32 append(std::string &text, QByteArrayView bytes)
{
    text.append(bytes.data(), size_t(bytes.size()));
    return quint32(bytes.size());
}

} // namespace

void M3UEntryBuilder::add(qint64 number, QByteArrayView extinf, QByteArrayView address)
{
    const M3UExtinf::Fields fields = M3UExtinf::scan(extinf);

    // The name is kept as the bytes it was decoded from.
    QByteArrayView nameBytes = !fields.title.isEmpty() ? fields.title : fields.tvgName;
    QByteArray madeName;
    if (nameBytes.isEmpty()) {
        madeName = "Stream " + QByteArray::number(number);
        nameBytes = madeName;
    }
    const QStringView name = decodeInto(m_nameBuffer, nameBytes);

    Group *entryGroup = fields.groupTitle.isEmpty() ? nullptr : &group(fields.groupTitle);
    const QStringView url = decodeInto(m_urlBuffer, address);
    const M3UContentType kind = M3UClassifier::detectContentType(
        entryGroup ? entryGroup->hint : M3UClassifier::GroupHint::none, name, url);

    // A category is appended once per group and kind within this builder.
    if (entryGroup && entryGroup->categorises && !entryGroup->noted[kindIndex(kind)]) {
        entryGroup->noted[kindIndex(kind)] = true;
        m_categories.append({ categoryType(kind), entryGroup->text });
    }

    const auto record = [&](std::string &text, std::vector<M3UCompactRecords::Entry> &entries) {
        M3UCompactRecords::Entry entry;
        entry.number = number;
        // The name, the address after its prefix and the logo follow one another from this offset,
        // in the order texts() reads them.
        entry.textOffset = quint32(text.size());
        entry.nameSize = append(text, nameBytes);
        QByteArrayView url = address;
        // sharedPrefix shortens the view to the part after the prefix only when a prefix index is
        // returned.
        entry.urlPrefix = sharedPrefix(url);
        entry.urlSize = append(text, url);
        if (QByteArrayView logo = fields.tvgLogo; !logo.isEmpty()) {
            entry.logoPrefix = sharedPrefix(logo);
            entry.logoSize = append(text, logo);
        }
        entry.group = entryGroup ? entryGroup->index : -1;
        entries.push_back(entry);
        // The entry's address is returned so the caller can fill its kind-specific field before
        // any further push_back.
        return &entries.back();
    };

    switch (kind) {
    case M3UContentType::channel: {
        M3UCompactRecords::Entry *entry = record(m_scratch.channelText, m_scratch.channels);
        // The guide id goes last, after the logo, and a size of 0 means none.
        entry->tvgIdSize = append(m_scratch.channelText, fields.tvgId);
        break;
    }
    case M3UContentType::movie: {
        M3UCompactRecords::Entry *entry = record(m_scratch.movieText, m_scratch.movies);
        // Each distinct extension is stored once, and the entry keeps its index.
        if (std::optional<QString> extension = M3UClassifier::fileExtension(url)) {
            auto known = m_extensionIndex.constFind(*extension);
            if (known == m_extensionIndex.constEnd()) {
                known = m_extensionIndex.insert(*extension, qint32(m_extensions.size()));
                m_extensions.append(std::move(*extension));
            }
            entry->extension = known.value();
        }
        break;
    }
    case M3UContentType::series: {
        // The name holds no unpaired surrogate (it was decoded from UTF-8),
        // so the show is a slice of it.
        const std::optional<M3UClassifier::EpisodeSpan> split = M3UClassifier::findSeriesEpisode(name);
        // Without a split, the whole name is the show.
        const QStringView show = split ? name.sliced(split->showStart, split->showLength) : name;
        std::optional<QStringView> logo;
        if (!fields.tvgLogo.isEmpty())
            logo = decodeInto(m_logoBuffer, fields.tvgLogo);
        m_scratch.series.add(show, nameBytes, address, logo,
            entryGroup ? entryGroup->text : uncategorizedId(),
            split ? std::optional<M3USeriesRun::Numbers>({ split->season, split->episode }) : std::nullopt);
        break;
    }
    }
}

qint32 M3UEntryBuilder::sharedPrefix(QByteArrayView &bytes)
{
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash < 0)
        return -1;
    const QByteArrayView head = bytes.first(slash + 1);
    const QByteArray probe = QByteArray::fromRawData(head.data(), head.size());
    auto it = m_prefixIndex.constFind(probe);
    if (it == m_prefixIndex.constEnd()) {
        // Addresses that share nothing keep their whole text.
        if (m_prefixes.size() >= kMaxPrefixes)
            return -1;
        it = m_prefixIndex.insert(head.toByteArray(), qint32(m_prefixes.size()));
        m_prefixes.append(it.key());
    }
    // The caller's view is narrowed only when a prefix index is returned.
    bytes = bytes.sliced(slash + 1);
    return it.value();
}

namespace {

qsizetype sharedTextBytes(const QList<QString> &texts)
{
    qsizetype bytes = 0;
    for (const QString &text : texts)
        bytes += 32 + 2 * text.size();
    return bytes;
}

} // namespace

M3UBatchResult M3UEntryBuilder::take()
{
    M3UBatchResult result;
    // The shared lists are counted in both the channel and the film totals, because each run holds
    // its own copy of them.
    qsizetype shared = sharedTextBytes(m_groupTexts) + sharedTextBytes(m_extensions);
    for (const QByteArray &prefix : std::as_const(m_prefixes))
        shared += 32 + prefix.size();
    const auto run = [&](std::string &text, std::vector<M3UCompactRecords::Entry> &entries,
                         M3UCompactRecords::Run &out, qsizetype &bytes) {
        // The texts and entries are copied into m_memory so the runs outlive the scratch, and
        // clearing the scratch keeps its capacity.
        out.text = m3uPlacedCopy(m_memory, text.data(), text.size());
        out.entries = m3uPlacedCopy(m_memory, entries.data(), entries.size());
        out.count = qsizetype(entries.size());
        // Both runs get the same group and prefix lists, because an entry's indices refer to the
        // builder's lists.
        out.groups = m_groupTexts;
        out.prefixes = m_prefixes;
        bytes = qsizetype(text.size() + entries.size() * sizeof(M3UCompactRecords::Entry)) + shared;
        text.clear();
        entries.clear();
    };
    run(m_scratch.channelText, m_scratch.channels, result.channels, result.channelBytes);
    run(m_scratch.movieText, m_scratch.movies, result.movies, result.movieBytes);
    // Only films use extensions.
    result.movies.extensions = m_extensions;
    result.series = m_scratch.series.take(m_memory);
    // exchange leaves m_categories empty after taking it.
    result.categories = std::exchange(m_categories, {});
    return result;
}
