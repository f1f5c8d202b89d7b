#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// One live TV channel. Compares and hashes by `id` alone. `id` is fixed once
// the record exists; integers are 64-bit.
struct Channel
{
    QString id;
    qint64 num = 0;
    QString name;
    QString streamType;
    std::optional<qint64> streamId;
    std::optional<QString> streamIcon;
    std::optional<QString> epgChannelId;
    std::optional<QString> added;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    std::optional<QString> containerExtension;
    std::optional<QString> customSid;
    std::optional<qint64> tvArchive;
    std::optional<QString> directSource;
    std::optional<qint64> tvArchiveDuration;
    std::optional<QString> streamURL;

    static Channel fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    // The bytes QJsonDocument writes (compact) for toJson(), written
    // directly: several times faster, for catalogue files and indexes.
    QByteArray toCompactJson() const;

    friend bool operator==(const Channel &a, const Channel &b) { return a.id == b.id; }
};

inline size_t qHash(const Channel &channel, size_t seed = 0) noexcept
{
    return qHash(channel.id, seed);
}

template<> struct std::hash<Channel>
{
    size_t operator()(const Channel &channel) const noexcept { return qHash(channel.id); }
};

// A lighter category record kept beside Channel for its JSON form. Note the
// field order: the name before the id. No equality, no hash.
struct ChannelCategory
{
    QString id;
    QString categoryName;
    QString categoryId;
    std::optional<qint64> parentId;

    static ChannelCategory fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
