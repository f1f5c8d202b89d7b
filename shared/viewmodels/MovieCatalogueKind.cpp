/*
 * Gives the shared library engine the film side: it names the film index file, turns load steps
 * into film status texts, and forwards cache reads, saves and downloads to StorageService and
 * CatalogueProvider. Every function is static and keeps no state.
 */
#include "shared/viewmodels/MovieCatalogueKind.h"

#include "shared/persistence/StorageService.h"
#include "shared/viewmodels/CatalogueProvider.h"

QString MovieCatalogueKind::indexFileName()
{
    return QStringLiteral("movie_index.sqlite");
}

std::optional<QString> MovieCatalogueKind::status(LibraryLoadStep step, qint64 count, AppLanguage language)
{
    // A constant table of film keys, five step texts and a unit key, from which LibraryStatusTexts
    // picks the text for step, count and language.
    static constexpr LibraryStatusTexts texts { LocalizedKey::movieIndexReading, LocalizedKey::movieIndexRefreshing,
        LocalizedKey::moviesPreparing, LocalizedKey::movieIndexBuilding, LocalizedKey::moviesDownloading,
        LocalizedKey::movieUnit };
    return texts.text(step, count, language);
}

std::optional<MovieCatalogueKind::Cached> MovieCatalogueKind::loadCached(StorageService &storage)
{
    std::optional<StorageService::MovieCatalogue> cached = storage.loadCachedMovieData();
    // No cached data gives none; otherwise both lists are moved out of the storage result into
    // Cached.
    if (!cached)
        return std::nullopt;
    return Cached { std::move(cached->movies), std::move(cached->categories) };
}

std::optional<QList<Category>> MovieCatalogueKind::loadCachedCategories(StorageService &storage)
{
    return storage.loadCachedMovieCategories();
}

void MovieCatalogueKind::save(StorageService &storage, const QList<Movie> &movies,
    const QList<Category> &categories, const Playlist &playlist, bool rebuildIndex)
{
    storage.saveMovieData(movies, categories, playlist, rebuildIndex);
}

void MovieCatalogueKind::saveM3U(
    StorageService &storage, const M3UPlaylistData &data, const Playlist &playlist, bool rebuildOwnIndex)
{
    // Films follow the caller's rebuild flag, while the series and channels of the same parsed
    // playlist are saved with their indexes rebuilt.
    storage.saveMovieData(data.movies, data.movieCategories, playlist, rebuildOwnIndex);
    storage.saveSeriesData(data.series, data.seriesCategories, playlist, true);
    storage.saveLiveData(data.channels, data.channelCategories, playlist, true);
}

QCoro::Task<QList<Movie>> MovieCatalogueKind::fetchItems(CatalogueProvider &provider, std::stop_token stop)
{
    // The stop token is passed on, so the provider can stop the download.
    return provider.fetchMovies(std::move(stop));
}

QCoro::Task<QList<Category>> MovieCatalogueKind::fetchCategories(
    CatalogueProvider &provider, std::stop_token stop)
{
    return provider.fetchMovieCategories(std::move(stop));
}
