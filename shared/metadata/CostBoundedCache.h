#pragma once

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <iterator>
#include <list>
#include <optional>

// A map from text keys to values bounded by a number of entries and a total
// cost; the least recently used entries go first when a bound is passed. An
// entry costlier than the whole bound is not kept. Safe for use from any
// thread. Values are handed out by copy, so they should be cheap to copy
// (implicitly shared Qt types).
template<typename Value> class CostBoundedCache
{
public:
    CostBoundedCache(qsizetype countLimit, qint64 costLimit)
        : m_countLimit(countLimit)
        , m_costLimit(costLimit)
    { }

    // The value stored for `key`; a hit makes the entry the most recent.
    std::optional<Value> value(const QString &key)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            return std::nullopt;
        m_entries.splice(m_entries.begin(), m_entries, *it);
        return (*it)->value;
    }

    bool contains(const QString &key) const
    {
        QMutexLocker lock(&m_mutex);
        return m_index.contains(key);
    }

    // Stores or replaces the entry of `key`, then evicts to the bounds.
    void insert(const QString &key, const Value &value, qint64 cost)
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_index.constFind(key); it != m_index.constEnd())
            removeLocked(*it);
        if (cost < 0)
            cost = 0;
        if (cost > m_costLimit || m_countLimit <= 0)
            return;
        m_entries.push_front(Entry { key, value, cost });
        m_index.insert(key, m_entries.begin());
        m_totalCost += cost;
        while (
            !m_entries.empty() && (qsizetype(m_entries.size()) > m_countLimit || m_totalCost > m_costLimit))
            removeLocked(std::prev(m_entries.end()));
    }

    void remove(const QString &key)
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_index.constFind(key); it != m_index.constEnd())
            removeLocked(*it);
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_entries.clear();
        m_index.clear();
        m_totalCost = 0;
    }

    qsizetype count() const
    {
        QMutexLocker lock(&m_mutex);
        return qsizetype(m_entries.size());
    }

    qint64 totalCost() const
    {
        QMutexLocker lock(&m_mutex);
        return m_totalCost;
    }

    qsizetype countLimit() const { return m_countLimit; }
    qint64 costLimit() const { return m_costLimit; }

private:
    struct Entry
    {
        QString key;
        Value value;
        qint64 cost;
    };

    void removeLocked(typename std::list<Entry>::iterator it)
    {
        m_totalCost -= it->cost;
        m_index.remove(it->key);
        m_entries.erase(it);
    }

    const qsizetype m_countLimit;
    const qint64 m_costLimit;
    mutable QMutex m_mutex;
    std::list<Entry> m_entries; // most recent first
    QHash<QString, typename std::list<Entry>::iterator> m_index;
    qint64 m_totalCost = 0;
};
