#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One film of a provider's catalogue. Compares and hashes by `id` alone.
// `id` is fixed once the record exists; integers are 64-bit.
struct Movie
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
    std::optional<QString> streamURL;

    static Movie fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    // The bytes QJsonDocument writes (compact) for toJson(), written
    // directly: several times faster, for catalogue files and indexes.
    QByteArray toCompactJson() const;

    friend bool operator==(const Movie &a, const Movie &b) { return a.id == b.id; }
};

inline size_t qHash(const Movie &movie, size_t seed = 0) noexcept
{
    return qHash(movie.id, seed);
}

template<> struct std::hash<Movie>
{
    size_t operator()(const Movie &movie) const noexcept { return qHash(movie.id); }
};
