#pragma once

#include "shared/metadata/TMDBMovieDetail.h"
#include "shared/model/Movie.h"
#include "shared/persistence/AppSettings.h"
#include "shared/services/AppLanguage.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <optional>

class NotificationCenter;
class PlaybackClock;
class PlaybackCoordinator;
class Preferences;
class StorageService;
class VLCPlaybackService;

// What the film player works with: the shared coordinator and store, the
// preferences that carry the resume key, the provider's film information,
// the TMDB lookup, the window toolkit's full-screen notifications and toggle,
// and the clock of its timers. Tests build it over fakes.
struct MoviePlayerServices
{
    PlaybackCoordinator *coordinator = nullptr;
    StorageService *storage = nullptr;
    Preferences *preferences = nullptr;
    NotificationCenter *notifications = nullptr;
    PlaybackClock *clock = nullptr;
    // The provider's record of a film (its extension); may throw.
    std::function<QCoro::Task<Movie>(qint64 streamId)> fetchMovieInfo;
    // TMDB: by id when given, else the best match of title and year; may throw.
    std::function<QCoro::Task<std::optional<TMDBMovieDetail>>(
        QString title, std::optional<QString> year, std::optional<qint64> tmdbId)>
        findMovieDetail;
    // TMDB image addresses: backdrop "w1280", poster "w185".
    std::function<std::optional<QUrl>(const QString &path)> backdropURL;
    std::function<std::optional<QUrl>(const QString &path)> posterURL;
    // The libvlc engine, when it has been made (tracks, subtitle files).
    std::function<VLCPlaybackService *()> vlc;
    // Full screen of the application window (announced through
    // `notifications` when it happens).
    std::function<void()> toggleWindowFullScreen;
    // The interface language; its changes are announced through
    // `notifications` ("languageDidChange").
    std::function<AppLanguage()> language;

    // The program's shared instances.
    static MoviePlayerServices shared();
};
