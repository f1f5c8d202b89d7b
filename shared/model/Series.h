#pragma once

#include "shared/model/Season.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One series of a provider's catalogue, with its seasons once they are known.
// The fields of Movie in the same order, with `lastModified` after `added`,
// no `streamURL`, and `seasons` last. Compares and hashes by `id` alone.
struct Series
{
    QString id;
    qint64 num = 0;
    QString name;
    QString streamType;
    qint64 streamId = 0;
    std::optional<QString> streamIcon;
    std::optional<QString> rating;
    std::optional<double> rating5based;
    std::optional<QString> added;
    std::optional<QString> lastModified;
    std::optional<QString> categoryId;
    std::optional<QList<qint64>> categoryIds;
    std::optional<QString> containerExtension;
    std::optional<QString> customSid;
    std::optional<QString> directSource;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releaseDate;
    std::optional<QString> duration;
    std::optional<QString> youtubeTrailer;
    std::optional<QString> cover;
    std::optional<QStringList> backdropPath;
    std::optional<qint64> tmdbId;
    std::optional<QList<Season>> seasons;

    static Series fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    // The bytes QJsonDocument writes (compact) for toJson(), written
    // directly: several times faster, for catalogue files and indexes.
    QByteArray toCompactJson() const;

    friend bool operator==(const Series &a, const Series &b) { return a.id == b.id; }
};

inline size_t qHash(const Series &series, size_t seed = 0) noexcept
{
    return qHash(series.id, seed);
}

template<> struct std::hash<Series>
{
    size_t operator()(const Series &series) const noexcept { return qHash(series.id); }
};
