#pragma once

#include "shared/model/RawValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One entry of a playlist's watch history. `id` is the entry's identity (the
// players use the item's resume-position key: "movie_<streamId>",
// "episode_<series>_<season>_<episode>"); a newer entry replaces one of the
// same id. Dates are written as ISO-8601 text in whole seconds.
struct WatchHistoryItem
{
    enum class ItemType {
        channel, // "channel"
        movie, // "movie"
        series, // "series"
    };

    QString id;
    ItemType itemType = ItemType::movie;
    QString title;
    QDateTime watchedAt;
    double duration = 0; // playback position reached, seconds
    std::optional<double> totalDuration;
    std::optional<QString> imageURL;
    std::optional<QString> itemId;

    // False when the duration or the total duration is infinite or not a
    // number (such an entry cannot be written as JSON).
    bool hasFiniteTimes() const;

    static WatchHistoryItem fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

QString toRaw(WatchHistoryItem::ItemType type);
template<> std::optional<WatchHistoryItem::ItemType> fromRaw<WatchHistoryItem::ItemType>(QStringView raw);
