/*
 * Interns texts into 256 mutex-guarded shards and gives each new text a number from one atomic
 * counter shared by the whole pool. Each shard is an open-addressing table over entries whose
 * characters are copied into growing blocks of its own. intern() and indexOf() both go through
 * find(), which locks the shard picked by the hash's top byte, probes its table and, on a miss,
 * stores the text, numbers it and adds a slot. The take functions return every text by its number
 * in one of three forms. They then clear each shard, restart the counter and draw a new serial, so
 * numbers from before a take never match the emptied pool.
 */
#include "shared/providers/XMLTVTextPool.h"

#include "shared/providers/M3UParallel.h"

#include <QMutexLocker>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
// Process-wide counter, so that each pool, and each renumbering of one pool, gets a serial that no
// other has had; the first serial handed out is 1.
std::atomic<quint64> poolSerials { 0 };
}

XMLTVTextPool::XMLTVTextPool()
{
    // Gives the new pool its first serial.
    renumber();
}

void XMLTVTextPool::renumber()
{
    // fetch_add returns the old count, so the serial is that count plus one; the release store
    // pairs with the acquire load in serial().
    m_serial.store(poolSerials.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_release);
}

template<typename Read> auto XMLTVTextPool::find(QStringView text, Read &&read)
{
    // Lookup and insertion both run under the shard's lock, and `read` is called before the lock
    // is released, so no other thread can grow the shard's vectors while `read` looks at the
    // entry.
    const size_t hash = qHash(text);
    // The shard takes the high bits, the slot the low ones.
    Shard &shard = m_shards[(hash >> 56) % shardCount];
    QMutexLocker lock(&shard.mutex);
    // The first text a shard meets builds its 64-slot table here.
    if (shard.table.empty())
        grow(shard);
    // The table size is a power of two, so the mask takes the low bits: with 64 slots the mask is
    // 63.
    size_t mask = shard.table.size() - 1;
    size_t at = hash & mask;
    // Linear probing, wrapping at the end. The loop always reaches a free slot because the table
    // is kept at most half full.
    for (;; at = (at + 1) & mask) {
        const Shard::Slot &slot = shard.table[at];
        if (slot.position == 0)
            break;
        // The stored hash is compared first, so most mismatches never read characters.
        if (slot.hash == hash && QStringView(slot.data, slot.size) == text)
            return read(shard, shard.texts[slot.position - 1]);
    }
    // Miss: copy the text into the shard's blocks and take the next number from the counter shared
    // by all shards.
    Text made = store(shard, text);
    made.index = m_next.fetch_add(1, std::memory_order_relaxed);
    shard.texts.push_back(made);
    // After the push, the entry count may pass half the table. Growing rehashes every slot, so the
    // probe position found earlier is stale and is searched again in the new table. With 64 slots,
    // 32 texts still fit (64 is not over 64), but the 33rd doubles the table to 128.
    if (2 * shard.texts.size() > shard.table.size()) {
        grow(shard);
        mask = shard.table.size() - 1;
        at = hash & mask;
        while (shard.table[at].position != 0)
            at = (at + 1) & mask;
    }
    // position is the entry's index plus one, so 0 keeps meaning a free slot.
    shard.table[at] = Shard::Slot { hash, reinterpret_cast<const QChar *>(made.data), made.size,
        quint32(shard.texts.size()) };
    return read(shard, shard.texts.back());
}

XMLTVTextPool::Text XMLTVTextPool::store(Shard &shard, QStringView text)
{
    // Texts are packed into the shard's last block. When a text does not fit, a new block gets the
    // larger of the next block size and the text's size, and the next size doubles up to the cap.
    // Block sizes run 1024, 2048, ... 32768 and then stay there; a 40000-character text gets a
    // block of exactly its size.
    const qsizetype size = text.size();
    Q_ASSERT(size < std::numeric_limits<quint32>::max());
    // The free end of the old block is left unused. Earlier texts keep their place: moving a
    // QString inside the vector keeps its buffer.
    if (shard.room < size || shard.blocks.empty()) {
        const qsizetype chars = std::max(shard.nextBlockChars, size);
        shard.nextBlockChars = std::min(shard.nextBlockChars * 2, largestBlockChars);
        // Uninitialized, because each text's characters are written by copy_n before anything
        // reads them.
        QString block(chars, Qt::Uninitialized);
        shard.cursor = reinterpret_cast<char16_t *>(block.data());
        shard.room = chars;
        shard.blocks.push_back(std::move(block));
    }
    Text made;
    made.data = shard.cursor;
    made.size = quint32(size);
    // The block just written to is always the last one; shared() uses this index to find the
    // buffer it references.
    made.block = quint32(shard.blocks.size() - 1);
    std::copy_n(text.utf16(), size, shard.cursor);
    shard.cursor += size;
    shard.room -= size;
    return made;
}

QString XMLTVTextPool::shared(const Shard &shard, const Text &text)
{
    // An empty text gets a plain empty string and touches no block.
    if (text.size == 0)
        return QString(u""_s);
    // One more reference to the block, seen from the text's place. The
    // block stays shared while the pool holds it, so a string that changes
    // detaches rather than write into the pool's free end.
    QString::DataPointer part = shard.blocks[text.block].data_ptr();
    part.setBegin(const_cast<char16_t *>(text.data));
    part.size = text.size;
    return QString(std::move(part));
}

void XMLTVTextPool::clear(Shard &shard)
{
    // Each container is replaced by an empty one, which frees its memory instead of only emptying
    // it. Strings made by shared() keep their blocks alive through their own references. cursor
    // null and room 0 make store() start a new block.
    shard.texts = {};
    shard.table = {};
    shard.blocks = {};
    shard.cursor = nullptr;
    shard.room = 0;
    shard.nextBlockChars = firstBlockChars;
}

void XMLTVTextPool::grow(Shard &shard)
{
    // Doubles the table (to 64 at the least) and reinserts each used slot at its hash's home in
    // the new table. Entries in `texts` do not move, so the slots' positions stay valid.
    std::vector<Shard::Slot> table(std::max<size_t>(64, shard.table.size() * 2));
    const size_t mask = table.size() - 1;
    for (const Shard::Slot &slot : shard.table) {
        if (slot.position == 0)
            continue;
        size_t at = slot.hash & mask;
        while (table[at].position != 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    shard.table = std::move(table);
}

QString XMLTVTextPool::intern(QStringView text)
{
    // Both public lookups share find(); only what they read from the entry differs, here a string
    // that shares the text's block.
    return find(text, [](const Shard &shard, const Text &found) { return shared(shard, found); });
}

quint32 XMLTVTextPool::indexOf(QStringView text)
{
    return find(text, [](const Shard &, const Text &found) { return found.index; });
}

qsizetype XMLTVTextPool::size() const
{
    qsizetype total = 0;
    for (const Shard &shard : m_shards) {
        // The shards are locked one at a time, so while other threads insert, the total can mix
        // counts taken at different moments.
        QMutexLocker lock(&shard.mutex);
        total += qsizetype(shard.texts.size());
    }
    return total;
}

QList<QString> XMLTVTextPool::takeTexts()
{
    // The list is sized by the counter, and each text is written at its own number, so the result
    // is in number order whichever shard held a text. No shard lock is taken here.
    QList<QString> texts(qsizetype(m_next.load()));
    for (Shard &shard : m_shards) {
        for (const Text &text : shard.texts)
            texts[text.index] = shared(shard, text);
        // Each string made above holds its own reference to its block, so the strings outlive the
        // clearing.
        clear(shard);
    }
    // Numbering restarts at 0, and the new serial tells readers that their old numbers no longer
    // apply.
    m_next = 0;
    renumber();
    return texts;
}

XMLTVTextPool::Flat XMLTVTextPool::takeFlat(QThreadPool *threads)
{
    Flat flat;
    // Two parallel passes over the shards with a serial step between them. The first pass writes
    // each text's size at its number, and a running sum turns the sizes into starts. The second
    // pass copies each text to its start. Sizes 3, 0, 5 become starts 0, 3, 3 with a final 8.
    const qsizetype count = qsizetype(m_next.load());
    // Each text's size at its number, then the starts as running sums.
    QList<quint32> &starts = flat.starts;
    starts.resize(count + 1);
    quint32 *start = starts.data();
    // Each task writes only the slots of its own shard's texts; numbers are unique, so no two
    // tasks write the same slot.
    M3UParallel::forEach(threads, int(shardCount), [&](int at) {
        for (const Text &text : m_shards[size_t(at)].texts)
            start[text.index] = text.size;
    });
    // The sum is kept in 64 bits and narrowed only when it is stored.
    quint64 total = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 size = start[i];
        start[i] = quint32(total);
        total += size;
    }
    Q_ASSERT(total < std::numeric_limits<quint32>::max());
    start[count] = quint32(total);
    flat.data.resize(qsizetype(total));
    char16_t *data = reinterpret_cast<char16_t *>(flat.data.data());
    // Each shard's texts are copied to their places and freed on one thread.
    M3UParallel::forEach(threads, int(shardCount), [&](int at) {
        Shard &shard = m_shards[size_t(at)];
        for (const Text &text : shard.texts)
            std::copy_n(text.data, text.size, data + start[text.index]);
        // Clearing inside the task frees each shard's blocks on the thread that copied from them.
        clear(shard);
    });
    m_next = 0;
    renumber();
    return flat;
}

XMLTVTextPool::Blocks XMLTVTextPool::takeBlocks()
{
    // Hands over the blocks themselves together with views into them. Each view points into a
    // QString's buffer, which moves with the QString into taken.blocks, so the views stay valid
    // for as long as taken.blocks lives.
    Blocks taken;
    taken.texts.resize(qsizetype(m_next.load()));
    QStringView *texts = taken.texts.data();
    qsizetype blockCount = 0;
    for (const Shard &shard : m_shards)
        blockCount += qsizetype(shard.blocks.size());
    // Reserved up front so the appends below do not reallocate the list.
    taken.blocks.reserve(blockCount);
    for (Shard &shard : m_shards) {
        for (const Text &text : shard.texts)
            texts[text.index] = QStringView(text.data, qsizetype(text.size));
        for (QString &block : shard.blocks)
            taken.blocks.append(std::move(block));
        clear(shard);
    }
    m_next = 0;
    renumber();
    return taken;
}
