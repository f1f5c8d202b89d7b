#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringView>

#include <array>

// One copy of each text that the programmes of a guide repeat (titles,
// descriptions, times), shared by the parsers that read the pieces of one
// document on several threads: a title met in a thousand programmes is held
// once. Texts are never removed; the pool ends with the document's parse
// (the programmes keep their shared copies).
//
// Thread-safe.
class XMLTVTextPool
{
public:
    XMLTVTextPool() = default;
    XMLTVTextPool(const XMLTVTextPool &) = delete;
    XMLTVTextPool &operator=(const XMLTVTextPool &) = delete;

    // The pooled copy of `text` (made on its first call): equal texts give
    // copies that share one buffer.
    QString intern(QStringView text);

    // The number of different texts held.
    qsizetype size() const;

private:
    static constexpr size_t shardCount = 64;
    struct Shard
    {
        mutable QMutex mutex;
        QHash<QStringView, QString> texts; // keys view their values
    };
    std::array<Shard, shardCount> m_shards;
};
