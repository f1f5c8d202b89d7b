/*
 * Binds the generic library engine's hooks to live channels: the index file name, where cached
 * channels and categories are read from and saved to, which provider requests fetch them, and how
 * a full list is prepared for list mode. Each function is static and forwards to StorageService or
 * CatalogueProvider without keeping state of its own.
 */
#include "shared/viewmodels/ChannelCatalogueKind.h"

#include "shared/persistence/StorageService.h"
#include "shared/viewmodels/CatalogueProvider.h"

QString ChannelCatalogueKind::indexFileName()
{
    return QStringLiteral("channel_index.sqlite");
}

std::optional<QString> ChannelCatalogueKind::status(LibraryLoadStep, qint64, AppLanguage)
{
    return std::nullopt;
}

std::optional<ChannelCatalogueKind::Cached> ChannelCatalogueKind::loadCached(StorageService &storage)
{
    std::optional<StorageService::LiveCatalogue> cached = storage.loadCachedLiveData();
    if (!cached)
        return std::nullopt;
    // The channels and categories are moved out of the cached catalogue rather than copied.
    return Cached { std::move(cached->channels), std::move(cached->categories) };
}

std::optional<QList<Category>> ChannelCatalogueKind::loadCachedCategories(StorageService &storage)
{
    return storage.loadCachedLiveCategories();
}

void ChannelCatalogueKind::save(StorageService &storage, const QList<Channel> &channels,
    const QList<Category> &categories, const Playlist &playlist, bool rebuildIndex)
{
    storage.saveLiveData(channels, categories, playlist, rebuildIndex);
}

void ChannelCatalogueKind::saveM3U(
    StorageService &storage, const M3UPlaylistData &data, const Playlist &playlist, bool rebuildOwnIndex)
{
    // The channels go first with the caller's rebuild choice; the films and series carried in the
    // same M3U data are then saved with their indexes rebuilt.
    storage.saveLiveData(data.channels, data.channelCategories, playlist, rebuildOwnIndex);
    storage.saveMovieData(data.movies, data.movieCategories, playlist, true);
    storage.saveSeriesData(data.series, data.seriesCategories, playlist, true);
}

QCoro::Task<QList<Channel>> ChannelCatalogueKind::fetchItems(
    CatalogueProvider &provider, std::stop_token stop)
{
    return provider.fetchLiveStreams(std::move(stop));
}

QCoro::Task<QList<Category>> ChannelCatalogueKind::fetchCategories(
    CatalogueProvider &provider, std::stop_token stop)
{
    return provider.fetchLiveCategories(std::move(stop));
}

ChannelCatalogueKind::ListCatalogue ChannelCatalogueKind::prepareList(QList<Channel> channels)
{
    ListCatalogue list;
    list.countByCategory.reserve(64);
    for (const Channel &channel : std::as_const(channels)) {
        // Channels without a category id are skipped, so the counts can sum to less than the
        // channel total.
        if (channel.categoryId)
            ++list.countByCategory[*channel.categoryId];
    }
    // Moved in only after counting, since the loop reads the list it would otherwise have given
    // away.
    list.channels = std::move(channels);
    return list;
}
