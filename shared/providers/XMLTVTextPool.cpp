#include "shared/providers/XMLTVTextPool.h"

#include "shared/providers/M3UParallel.h"

#include <QMutexLocker>

#include <algorithm>
#include <limits>

template<typename Read> auto XMLTVTextPool::find(QStringView text, Read &&read)
{
    const size_t hash = qHash(text);
    // The shard takes the high bits, the slot the low ones.
    Shard &shard = m_shards[(hash >> 58) % shardCount];
    QMutexLocker lock(&shard.mutex);
    if (shard.table.empty())
        grow(shard);
    size_t mask = shard.table.size() - 1;
    size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
        const Shard::Slot &slot = shard.table[at];
        if (slot.position == 0)
            break;
        if (slot.hash == hash && QStringView(slot.data, slot.size) == text)
            return read(shard.texts[slot.position - 1]);
    }
    shard.texts.push_back(Text { text.toString(), m_next.fetch_add(1, std::memory_order_relaxed) });
    if (2 * shard.texts.size() > shard.table.size()) {
        grow(shard);
        mask = shard.table.size() - 1;
        at = hash & mask;
        while (shard.table[at].position != 0)
            at = (at + 1) & mask;
    }
    const QString &made = shard.texts.back().text;
    shard.table[at]
        = Shard::Slot { hash, made.constData(), quint32(made.size()), quint32(shard.texts.size()) };
    return read(shard.texts.back());
}

void XMLTVTextPool::grow(Shard &shard)
{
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
    return find(text, [](const Text &found) { return found.text; });
}

quint32 XMLTVTextPool::indexOf(QStringView text)
{
    return find(text, [](const Text &found) { return found.index; });
}

qsizetype XMLTVTextPool::size() const
{
    qsizetype total = 0;
    for (const Shard &shard : m_shards) {
        QMutexLocker lock(&shard.mutex);
        total += qsizetype(shard.texts.size());
    }
    return total;
}

QList<QString> XMLTVTextPool::takeTexts()
{
    QList<QString> texts(qsizetype(m_next.load()));
    for (Shard &shard : m_shards) {
        for (Text &text : shard.texts)
            texts[text.index] = std::move(text.text);
        shard.texts = {};
        shard.table = {};
    }
    m_next = 0;
    return texts;
}

XMLTVTextPool::Flat XMLTVTextPool::takeFlat(QThreadPool *threads)
{
    Flat flat;
    const qsizetype count = qsizetype(m_next.load());
    // Each text's size at its number, then the starts as running sums.
    QList<quint32> &starts = flat.starts;
    starts.resize(count + 1);
    quint32 *start = starts.data();
    M3UParallel::forEach(threads, int(shardCount), [&](int at) {
        for (const Text &text : m_shards[size_t(at)].texts)
            start[text.index] = quint32(text.text.size());
    });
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
            std::copy_n(text.text.utf16(), text.text.size(), data + start[text.index]);
        shard.texts = {};
        shard.table = {};
    });
    m_next = 0;
    return flat;
}
