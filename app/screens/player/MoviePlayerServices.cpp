/*
 * Fills the film player's services from the program's singletons. The pointers are taken once,
 * while each function member looks its singleton up again at every call. TMDB images are asked for
 * at the large backdrop size and the small poster size.
 */
#include "MoviePlayerServices.h"

#include "PlayerWindowFullScreen.h"
#include "app/playback/PlaybackClock.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "shared/metadata/TMDBService.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/Preferences.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/LocalizationManager.h"

MoviePlayerServices MoviePlayerServices::shared()
{
    MoviePlayerServices services;
    services.coordinator = &PlaybackCoordinator::shared();
    services.storage = &StorageService::shared();
    services.preferences = &Preferences::shared();
    services.notifications = &NotificationCenter::shared();
    services.clock = &PlaybackClock::system();
    services.fetchMovieInfo
        = [](qint64 streamId) { return XtreamAPIService::shared().fetchMovieInfo(streamId); };
    // Title and year are moved into the TMDB call; the id, when given, is handed on as it is.
    services.findMovieDetail = [](QString title, std::optional<QString> year, std::optional<qint64> id) {
        return TMDBService::shared().findMovieDetail(std::move(title), std::move(year), id);
    };
    services.backdropURL = [](const QString &path) {
        return TMDBService::shared().backdropURL(path, TMDBService::BackdropSize::large);
    };
    services.posterURL = [](const QString &path) {
        return TMDBService::shared().posterURL(path, TMDBService::PosterSize::small);
    };
    // Asked at each call, so an engine made after these services were built is still found.
    services.vlc = [] { return VLCPlaybackService::sharedIfMade(); };
    services.toggleWindowFullScreen
        = [] { PlayerWindowFullScreen::toggleWindow(PlayerWindowFullScreen::targetWindow()); };
    services.language = [] { return LocalizationManager::shared().currentLanguage(); };
    return services;
}
