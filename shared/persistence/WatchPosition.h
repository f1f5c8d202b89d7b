#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// Where playback of one item stood. Kept per playlist in one dictionary
// whose keys are "movie_<streamId>", "episode_<series>_<season>_<episode>"
// or "channel_<streamId or id>"; `id` repeats the key.
struct WatchPosition
{
    QString id;
    double position = 0; // seconds
    std::optional<double> duration; // seconds, when known
    QDateTime updatedAt;

    // False when the position or the duration is infinite or not a number
    // (such a record cannot be written as JSON).
    bool hasFiniteTimes() const;

    static WatchPosition fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
