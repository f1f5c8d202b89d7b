#pragma once

#include "shared/model/RawValue.h"

#include <QList>

// The tabs of a player's track selector, in their order.
enum class TrackSelectorTab {
    audio, // "audio"
    subtitle, // "subtitle"
};

QString toRaw(TrackSelectorTab tab);
template<> std::optional<TrackSelectorTab> fromRaw<TrackSelectorTab>(QStringView raw);

// Every tab in order.
const QList<TrackSelectorTab> &allTrackSelectorTabs();
