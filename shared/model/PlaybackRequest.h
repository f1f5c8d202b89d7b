#pragma once

#include "shared/model/ContentKind.h"

#include <QString>

#include <optional>

// What an engine is asked to play. Compared by value; never persisted.
struct PlaybackRequest
{
    // The channel's id, the film's stream id in decimal, or the episode's id.
    QString id;
    QString title;
    QString streamURL;
    ContentKind contentKind = ContentKind::liveChannel;
    // Seconds from the start; none plays from the beginning.
    std::optional<double> startPosition;

    friend bool operator==(const PlaybackRequest &a, const PlaybackRequest &b) = default;
};
