/*
 * Fills an EpisodePlayerServices with the program's shared instances: plain pointers to the
 * singleton coordinator, store, preferences, notification centre and system clock, and lambdas
 * that forward to the provider client, TMDB, the libvlc engine, the window and the localization
 * manager. Each lambda looks its singleton up when it is called, not when shared() runs, so the
 * engine it reaches is whichever one exists at that moment.
 */
#include "EpisodePlayerServices.h"

#include "app/playback/PlaybackClock.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/screens/player/PlayerWindowFullScreen.h"
#include "shared/metadata/TMDBService.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/Preferences.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/LocalizationManager.h"

EpisodePlayerServices EpisodePlayerServices::shared()
{
    EpisodePlayerServices services;
    services.coordinator = &PlaybackCoordinator::shared();
    services.storage = &StorageService::shared();
    services.preferences = &Preferences::shared();
    services.notifications = &NotificationCenter::shared();
    services.clock = &PlaybackClock::system();
    services.clientAddress = [](qint64 streamNumber, const Episode &episode) {
        // An empty container extension is passed on as none rather than as an empty string.
        const std::optional<QString> extension = episode.containerExtension.isEmpty()
            ? std::nullopt
            : std::optional<QString>(episode.containerExtension);
        return XtreamAPIService::shared().streamURL(
            streamNumber, QStringLiteral("series"), episode.streamURL, episode.customSid, extension);
    };
    // The series data sources read the same store as the player itself.
    services.seriesData.storage = &StorageService::shared();
    services.seriesData.fetchSeriesInfo
        = [](qint64 streamId) { return XtreamAPIService::shared().fetchSeriesInfo(streamId); };
    services.seriesData.findSeriesDetail
        = [](QString title, std::optional<QString> year, std::optional<qint64> id) {
              return TMDBService::shared().findSeriesDetail(std::move(title), std::move(year), id);
          };
    services.seriesData.fetchEpisodeDetail = [](qint64 seriesId, qint64 season, qint64 episode) {
        return TMDBService::shared().fetchEpisodeDetail(seriesId, season, episode);
    };
    services.stillURL = [](const QString &path) {
        // Episode stills use the large backdrop size and posters the small poster size.
        return TMDBService::shared().backdropURL(path, TMDBService::BackdropSize::large);
    };
    services.posterURL = [](const QString &path) {
        return TMDBService::shared().posterURL(path, TMDBService::PosterSize::small);
    };
    // endOfStream and vlc may give null before the engine has been made; clearEndOfStream checks
    // for that and then does nothing.
    services.endOfStream = []() -> QObject * { return VLCPlaybackService::sharedIfMade(); };
    services.clearEndOfStream = [] {
        if (VLCPlaybackService *vlc = VLCPlaybackService::sharedIfMade())
            vlc->clearPlaybackEnded();
    };
    services.vlc = [] { return VLCPlaybackService::sharedIfMade(); };
    services.toggleWindowFullScreen
        = [] { PlayerWindowFullScreen::toggleWindow(PlayerWindowFullScreen::targetWindow()); };
    services.language = [] { return LocalizationManager::shared().currentLanguage(); };
    return services;
}
