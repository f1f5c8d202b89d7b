/*
 * Converts track selector tabs to and from their raw strings; the list of every tab drives the
 * reverse lookup.
 */
#include "TrackSelectorTab.h"

QString toRaw(TrackSelectorTab tab)
{
    switch (tab) {
    case TrackSelectorTab::audio:
        return QStringLiteral("audio");
    case TrackSelectorTab::subtitle:
        return QStringLiteral("subtitle");
    }
    return QString();
}

template<> std::optional<TrackSelectorTab> fromRaw<TrackSelectorTab>(QStringView raw)
{
    for (TrackSelectorTab tab : allTrackSelectorTabs()) {
        if (raw == toRaw(tab))
            return tab;
    }
    // Matching is exact and case-sensitive, so "Audio" or an empty string gives none.
    return std::nullopt;
}

const QList<TrackSelectorTab> &allTrackSelectorTabs()
{
    static const QList<TrackSelectorTab> tabs { TrackSelectorTab::audio, TrackSelectorTab::subtitle };
    return tabs;
}
