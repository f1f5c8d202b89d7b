#include "shared/providers/XMLTVTextPool.h"

#include <QMutexLocker>

QString XMLTVTextPool::intern(QStringView text)
{
    const size_t hash = qHash(text);
    // The table's own bucket comes from the low bits: the shard takes high
    // ones.
    Shard &shard = m_shards[(hash >> 24) % shardCount];
    QMutexLocker lock(&shard.mutex);
    const auto it = shard.texts.constFind(text);
    if (it != shard.texts.constEnd())
        return it.value();
    QString owned = text.toString();
    shard.texts.insert(QStringView(owned), owned);
    return owned;
}

qsizetype XMLTVTextPool::size() const
{
    qsizetype total = 0;
    for (const Shard &shard : m_shards) {
        QMutexLocker lock(&shard.mutex);
        total += shard.texts.size();
    }
    return total;
}
