#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <list>
#include <optional>

// The memory layer of the image cache: which addresses have a verified copy
// on disk, by cache key, with the file's path and a cost (the file's size in
// bytes). Bounded by a number of entries and a total cost; the least recently
// used entries go first when a bound is passed. An entry costlier than the
// whole bound is not kept. Safe for use from any thread.
//
// The decoded pixels themselves are held by the view layer (Qt Quick keeps
// decoded images by file address and size), so this layer stays free of
// any image type.
class ImageCacheMemory
{
public:
    ImageCacheMemory(qsizetype countLimit, qint64 costLimit);

    // The path stored for `key`; a hit makes the entry the most recent.
    std::optional<QString> value(const QString &key);
    bool contains(const QString &key) const;
    // Stores or replaces the entry of `key`, then evicts to the bounds.
    void insert(const QString &key, const QString &path, qint64 cost);
    void remove(const QString &key);
    void clear();

    qsizetype count() const;
    qint64 totalCost() const;
    qsizetype countLimit() const { return m_countLimit; }
    qint64 costLimit() const { return m_costLimit; }

private:
    struct Entry
    {
        QString key;
        QString path;
        qint64 cost;
    };
    void removeLocked(std::list<Entry>::iterator it);

    const qsizetype m_countLimit;
    const qint64 m_costLimit;
    mutable QMutex m_mutex;
    std::list<Entry> m_entries; // most recent first
    QHash<QString, std::list<Entry>::iterator> m_index;
    qint64 m_totalCost = 0;
};
