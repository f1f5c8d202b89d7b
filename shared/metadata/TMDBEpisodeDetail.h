/*
 * Holds one decoded series episode, with its id and numbers always set and its text, dates and
 * ratings optional.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One episode of a series (never cached).
struct TMDBEpisodeDetail
{
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> overview;
    // Stays 0 only in a default-built value, since fromJson requires both numbers.
    qint64 episodeNumber = 0;
    qint64 seasonNumber = 0;
    std::optional<QString> airDate;
    std::optional<QString> stillPath;
    std::optional<double> voteAverage;
    std::optional<qint64> voteCount;
    std::optional<qint64> runtime; // minutes

    static TMDBEpisodeDetail fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
