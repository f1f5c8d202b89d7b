#pragma once

#include "shared/metadata/OpenSubtitlesRecords.h"
#include "shared/metadata/TMDBSearchResponse.h"
#include "shared/services/LocalizedKey.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class Analytics;
class LocalizationManager;
class OpenSubtitlesService;
class StorageService;
class TMDBService;

// What the online subtitle sheet asks of the outside: the stored subtitle
// language, the TMDB searches, the subtitle service and the usage event.
// Every member is set; tests replace them with fakes whose answers they
// release in the order they choose.
struct OnlineSubtitleServices
{
    using Entries = QList<OpenSubtitles::SubtitleEntry>;

    std::function<bool()> isConfigured;
    // The stored preferred subtitle language, as stored.
    std::function<std::optional<QString>()> preferredLanguage;
    std::function<QCoro::Task<QList<TMDBSearchResult>>(QString title, std::optional<QString> year)>
        searchMovies;
    std::function<QCoro::Task<QList<TMDBSearchResult>>(QString title)> searchSeries;
    std::function<QCoro::Task<Entries>(
        qint64 tmdbId, QStringList languages, std::optional<int> season, std::optional<int> episode)>
        searchByTMDBId;
    std::function<QCoro::Task<Entries>(QString query, QStringList languages, std::optional<int> year,
        std::optional<int> season, std::optional<int> episode)>
        searchByQuery;
    // Writes the file into the temporary directory and gives its address.
    std::function<QCoro::Task<QUrl>(qint64 fileId, QString format)> download;
    // "subtitle_search" with whether anything was found.
    std::function<void(bool found)> reportSearch;
    // An interface text in the current language.
    std::function<QString(LocalizedKey key)> text;

    // Over the given clients; the settings come from `storage` at each use.
    static OnlineSubtitleServices over(OpenSubtitlesService &subtitles, TMDBService &tmdb,
        StorageService &storage, Analytics &analytics, LocalizationManager &localization);
    // Over the program's shared clients.
    static OnlineSubtitleServices shared();
};
