#pragma once

#include "shared/model/RawValue.h"

#include <QString>

// What a playback request plays. The raw value is also its JSON form.
enum class ContentKind {
    liveChannel, // "liveChannel"
    movie, // "movie"
    episode, // "episode"
};

QString toRaw(ContentKind kind);
template<> std::optional<ContentKind> fromRaw<ContentKind>(QStringView raw);
