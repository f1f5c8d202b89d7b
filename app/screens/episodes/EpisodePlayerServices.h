#pragma once

#include "EpisodeSeriesData.h"
#include "EpisodeStreamAddress.h"
#include "shared/services/AppLanguage.h"

#include <QUrl>

#include <functional>
#include <optional>

class NotificationCenter;
class PlaybackClock;
class PlaybackCoordinator;
class Preferences;
class StorageService;
class VLCPlaybackService;

// What the episode player works with: the shared coordinator and store, the
// preferences that carry the resume hand-over, the provider client's
// address rules, the series data sources, the libvlc engine's end of
// stream, the window's full-screen toggle and announcements, the
// interface language and the clock of its timers. Tests build it over
// fakes.
struct EpisodePlayerServices
{
    PlaybackCoordinator *coordinator = nullptr;
    StorageService *storage = nullptr;
    Preferences *preferences = nullptr;
    NotificationCenter *notifications = nullptr;
    PlaybackClock *clock = nullptr;
    EpisodeStreamAddress::ClientAddress clientAddress;
    EpisodeSeriesData::Sources seriesData;
    // TMDB image addresses: episode stills "w1280", posters "w185".
    std::function<std::optional<QUrl>(const QString &path)> stillURL;
    std::function<std::optional<QUrl>(const QString &path)> posterURL;
    // The object whose bool property "playbackEnded" (with its notify
    // signal) tells that the libvlc engine's stream ended; none until that
    // engine exists. clearEndOfStream() sets it back to false.
    std::function<QObject *()> endOfStream;
    std::function<void()> clearEndOfStream;
    // The libvlc engine when it has been made (tracks, subtitle files).
    std::function<VLCPlaybackService *()> vlc;
    // Full screen of the application window, announced through
    // `notifications` when it happens.
    std::function<void()> toggleWindowFullScreen;
    std::function<AppLanguage()> language;

    // The program's shared instances.
    static EpisodePlayerServices shared();
};
