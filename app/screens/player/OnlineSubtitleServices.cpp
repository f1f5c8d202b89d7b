/*
 * Binds each member of the sheet's services to a call on a client. over() captures its clients by
 * reference, so the returned struct works only while those clients live; shared() passes the
 * program's singletons.
 */
#include "OnlineSubtitleServices.h"

#include "shared/metadata/OpenSubtitlesService.h"
#include "shared/metadata/TMDBService.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/Analytics.h"
#include "shared/services/AnalyticsEvent.h"
#include "shared/services/LocalizationManager.h"

OnlineSubtitleServices OnlineSubtitleServices::over(OpenSubtitlesService &subtitles, TMDBService &tmdb,
    StorageService &storage, Analytics &analytics, LocalizationManager &localization)
{
    OnlineSubtitleServices services;
    services.isConfigured = [&subtitles] { return subtitles.isConfigured(); };
    // The settings are loaded at every call, so a language stored after the services were built is
    // seen.
    services.preferredLanguage = [&storage] { return storage.loadSettings().preferredSubtitleLanguage; };
    services.searchMovies = [&tmdb](QString title, std::optional<QString> year) {
        return tmdb.searchMovies(std::move(title), std::move(year));
    };
    services.searchSeries = [&tmdb](QString title) { return tmdb.searchSeries(std::move(title)); };
    // Season and episode are handed on as given; the sheet sets them only for an episode.
    services.searchByTMDBId = [&subtitles](qint64 id, QStringList languages, std::optional<int> season,
                                  std::optional<int> episode) {
        return subtitles.searchByTMDBId(id, std::move(languages), season, episode);
    };
    services.searchByQuery = [&subtitles](QString query, QStringList languages, std::optional<int> year,
                                 std::optional<int> season, std::optional<int> episode) {
        return subtitles.searchByQuery(std::move(query), std::move(languages), year, season, episode);
    };
    // The format is handed on unchanged to downloadSubtitle.
    services.download = [&subtitles](qint64 fileId, QString format) {
        return subtitles.downloadSubtitle(fileId, std::move(format));
    };
    // Only whether the search found anything is sent.
    services.reportSearch
        = [&analytics](bool found) { analytics.track(AnalyticsEvent::subtitleSearch(found)); };
    services.text = [&localization](LocalizedKey key) { return localization.string(key); };
    return services;
}

OnlineSubtitleServices OnlineSubtitleServices::shared()
{
    return over(OpenSubtitlesService::shared(), TMDBService::shared(), StorageService::shared(),
        Analytics::shared(), LocalizationManager::shared());
}
