#pragma once

#include "shared/model/HeapOptional.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Descriptive details of an episode. Every field is optional; the key of
// `releasedate` is all lower case.
struct EpisodeInfo
{
    std::optional<qint64> tmdbId;
    std::optional<QString> releasedate;
    std::optional<QString> plot;
    std::optional<QString> duration;
    std::optional<QString> videoQuality;
    std::optional<QString> audio;
    std::optional<QString> audioChannels;
    std::optional<QString> rating;
    std::optional<double> rating5based;

    static EpisodeInfo fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

// One playable episode, identified in lists by `id` (fixed once the record
// exists). No equality, no hash.
struct Episode
{
    QString id;
    qint64 num = 0;
    QString title;
    QString containerExtension;
    HeapOptional<EpisodeInfo> info;
    std::optional<QString> customSid;
    std::optional<QString> added;
    std::optional<qint64> season;
    std::optional<QString> cover;
    std::optional<QString> streamURL;

    static Episode fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
