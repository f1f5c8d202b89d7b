/*
 * Each hook of the series catalogue kind either returns a fixed value or passes its call straight
 * to the storage service or the catalogue provider. The hooks cover the index file name, the
 * load-status texts, reading and saving the cached series catalogue, saving a whole M3U playlist,
 * and fetching series and categories. None of these functions keeps state.
 */
#include "shared/viewmodels/SeriesCatalogueKind.h"

#include "shared/persistence/StorageService.h"
#include "shared/viewmodels/CatalogueProvider.h"

QString SeriesCatalogueKind::indexFileName()
{
    return QStringLiteral("series_index.sqlite");
}

std::optional<QString> SeriesCatalogueKind::status(LibraryLoadStep step, qint64 count, AppLanguage language)
{
    // A static constexpr table, so it is built once. text() picks the wording for the step, the
    // count and the language.
    static constexpr LibraryStatusTexts texts { LocalizedKey::seriesIndexReading, LocalizedKey::seriesIndexRefreshing,
        LocalizedKey::seriesPreparing, LocalizedKey::seriesIndexBuilding, LocalizedKey::seriesDownloading,
        LocalizedKey::seriesUnit };
    return texts.text(step, count, language);
}

std::optional<SeriesCatalogueKind::Cached> SeriesCatalogueKind::loadCached(StorageService &storage)
{
    std::optional<StorageService::SeriesCatalogue> cached = storage.loadCachedSeriesData();
    if (!cached)
        return std::nullopt;
    // The lists are moved out of the loaded record rather than copied. A missing cache returns
    // nullopt.
    return Cached { std::move(cached->series), std::move(cached->categories) };
}

std::optional<QList<Category>> SeriesCatalogueKind::loadCachedCategories(StorageService &storage)
{
    return storage.loadCachedSeriesCategories();
}

void SeriesCatalogueKind::save(StorageService &storage, const QList<Series> &series,
    const QList<Category> &categories, const Playlist &playlist, bool rebuildIndex)
{
    storage.saveSeriesData(series, categories, playlist, rebuildIndex);
}

void SeriesCatalogueKind::saveM3U(
    StorageService &storage, const M3UPlaylistData &data, const Playlist &playlist, bool rebuildOwnIndex)
{
    // One parse of an M3U playlist yields all three sections, so one call stores them together.
    // Only the series save follows the caller's rebuild flag.
    storage.saveSeriesData(data.series, data.seriesCategories, playlist, rebuildOwnIndex);
    storage.saveMovieData(data.movies, data.movieCategories, playlist, true);
    storage.saveLiveData(data.channels, data.channelCategories, playlist, true);
}

QCoro::Task<QList<Series>> SeriesCatalogueKind::fetchItems(CatalogueProvider &provider, std::stop_token stop)
{
    return provider.fetchSeries(std::move(stop));
}

QCoro::Task<QList<Category>> SeriesCatalogueKind::fetchCategories(
    CatalogueProvider &provider, std::stop_token stop)
{
    return provider.fetchSeriesCategories(std::move(stop));
}
