/*
 * Keeps a least-recently-used map from key to file path, bounded by an entry count and a total
 * cost. m_entries runs from most to least recent, and m_index holds each key's list node, so
 * lookup, reordering and removal need no search. Public methods lock m_mutex, and removeLocked
 * expects the caller to hold it.
 */
#include "ImageCacheMemory.h"

#include <QMutexLocker>

ImageCacheMemory::ImageCacheMemory(qsizetype countLimit, qint64 costLimit)
    : m_countLimit(countLimit)
    , m_costLimit(costLimit)
{ }

std::optional<QString> ImageCacheMemory::value(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        return std::nullopt;
    // Moving the hit to the front with splice keeps every iterator stored in m_index valid.
    m_entries.splice(m_entries.begin(), m_entries, *it);
    return (*it)->path;
}

bool ImageCacheMemory::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_index.contains(key);
}

void ImageCacheMemory::insert(const QString &key, const QString &path, qint64 cost)
{
    QMutexLocker lock(&m_mutex);
    if (const auto it = m_index.constFind(key); it != m_index.constEnd())
        removeLocked(*it);
    if (cost < 0)
        cost = 0;
    if (cost > m_costLimit || m_countLimit <= 0)
        return;
    m_entries.push_front(Entry { key, path, cost });
    m_index.insert(key, m_entries.begin());
    m_totalCost += cost;
    // Evicts from the tail; the new front entry always survives, since on its own it fits both
    // limits checked above.
    while (!m_entries.empty() && (qsizetype(m_entries.size()) > m_countLimit || m_totalCost > m_costLimit))
        removeLocked(std::prev(m_entries.end()));
}

void ImageCacheMemory::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    if (const auto it = m_index.constFind(key); it != m_index.constEnd())
        removeLocked(*it);
}

void ImageCacheMemory::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_index.clear();
    m_totalCost = 0;
}

qsizetype ImageCacheMemory::count() const
{
    QMutexLocker lock(&m_mutex);
    return qsizetype(m_entries.size());
}

qint64 ImageCacheMemory::totalCost() const
{
    QMutexLocker lock(&m_mutex);
    return m_totalCost;
}

void ImageCacheMemory::removeLocked(std::list<Entry>::iterator it)
{
    m_totalCost -= it->cost;
    m_index.remove(it->key);
    m_entries.erase(it);
}
