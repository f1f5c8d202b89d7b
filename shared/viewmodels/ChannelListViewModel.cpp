/*
 * Specialises the shared catalogue engine for live channels, adding list-mode state and a
 * recent-channels model. In list mode every channel is kept in m_channels, and counts and previews
 * are derived from it. In paged mode m_channels stays empty and counts come from the engine, so
 * recent channels are read from the channel index on a background runner. A generation counter,
 * bumped whenever the recent list is rebuilt or cleared, lets a late index read see that it is
 * stale and drop its result.
 */
#include "shared/viewmodels/ChannelListViewModel.h"

#include "shared/persistence/ChannelIndexStore.h"

ChannelListViewModel::ChannelListViewModel(
    bool usePagedIndex, std::optional<QString> initialCategory, QObject *parent)
    : ChannelListViewModel(LibraryContext::shared(), usePagedIndex, std::move(initialCategory), parent)
{ }

ChannelListViewModel::ChannelListViewModel(
    LibraryContext context, bool usePagedIndex, std::optional<QString> initialCategory, QObject *parent)
    : Base(std::move(context), usePagedIndex, std::move(initialCategory), parent)
{
    // In paged mode `channels` is empty, so the recent channels are looked up
    // in the index there; a lookup in the empty list would only empty them.
    connect(this->context().storage, &StorageService::changed, this, [this] {
        if (usesPagedIndex() && m_channels.isEmpty())
            refreshRecentChannelsFromIndex();
        else
            refreshRecentChannels();
    });
}

void ChannelListViewModel::loadChannels()
{
    startLoad();
}

void ChannelListViewModel::refresh()
{
    // Without an active playlist there is nothing to download, so only the loading flag is
    // dropped.
    if (!context().storage->getCurrentPlaylist()) {
        setLoading(false);
        return;
    }
    // The shown catalogue and any preview reads are cleared before the download starts, so nothing
    // of the old data stays on screen while it runs.
    clearCatalogue();
    clearPreviewLoads();
    setLoading(true);
    setLoadingFromCache(false);
    setErrorMessage(std::nullopt);
    startDownload();
}

qint64 ChannelListViewModel::channelCount(const std::optional<QString> &categoryId) const
{
    if (usesPagedIndex()) {
        if (!categoryId)
            return totalCount();
        // A category missing from the counts reads as 0.
        return countByCategory().value(*categoryId, 0);
    }
    if (!categoryId)
        return m_channels.size();
    return std::count_if(m_channels.cbegin(), m_channels.cend(),
        [&](const Channel &channel) { return channel.categoryId == *categoryId; });
}

qint64 ChannelListViewModel::channelCount(const QString &categoryId) const
{
    return channelCount(optionalText(categoryId));
}

QStringList ChannelListViewModel::recentChannelIds() const
{
    // Until the history is in memory (the store's change signal follows).
    if (!context().storage->isPersonalDataLoaded()) {
        context().storage->loadPersonalDataInBackground();
        return {};
    }
    QStringList ids;
    int taken = 0;
    for (const WatchHistoryItem &item : context().storage->getWatchHistory()) {
        if (item.itemType != WatchHistoryItem::ItemType::channel)
            continue;
        // Every channel entry counts toward the limit, including one without an item id, so fewer
        // than four ids can come back.
        if (++taken > recentChannelLimit)
            break;
        if (item.itemId)
            ids.append(*item.itemId);
    }
    return ids;
}

void ChannelListViewModel::refreshRecentChannels()
{
    QList<Channel> recent;
    for (const QString &id : recentChannelIds()) {
        // Linear lookup per id; ids not found in the list are skipped and the history's order is
        // kept.
        const auto found = std::find_if(
            m_channels.cbegin(), m_channels.cend(), [&](const Channel &channel) { return channel.id == id; });
        if (found != m_channels.cend())
            recent.append(*found);
    }
    // Bumping the generation makes any index read still in flight discard its result instead of
    // overwriting this list.
    ++m_recentGeneration;
    m_recent.reset(std::move(recent));
}

void ChannelListViewModel::refreshRecentChannelsFromIndex()
{
    const std::optional<QString> directory = context().storage->cacheDirectory();
    // Bumped before the early return too, so an older read cannot refill the list emptied below.
    ++m_recentGeneration;
    if (!directory) {
        m_recent.reset({});
        return;
    }
    QCoro::Task<> read = readRecentFromIndex(
        QDir(*directory).filePath(ChannelCatalogueKind::indexFileName()), recentChannelIds());
    Q_UNUSED(read);
}

QCoro::Task<> ChannelListViewModel::readRecentFromIndex(QString file, QStringList ids)
{
    QPointer<QObject> self(this);
    const quint64 generation = m_recentGeneration;
    QCoro::Task<QList<Channel>> read = context().runner.run(BackgroundRunner::Priority::utility, [file, ids] {
        try {
            // Any failure opening or reading the index yields an empty recent list.
            return ChannelIndexStore(file).fetchChannels(ids);
        } catch (...) {
            return QList<Channel>();
        }
    });
    QList<Channel> channels = co_await read;
    // Drops the result if the view model is gone or a newer rebuild or clear has bumped the
    // generation.
    if (!self || generation != m_recentGeneration)
        co_return;
    m_recent.reset(std::move(channels));
}

void ChannelListViewModel::applyList(
    ChannelCatalogueKind::ListCatalogue list, QList<Category> categories, bool fromCache)
{
    setChannels(list.channels);
    setVisible(list.channels);
    setTotalCount(list.channels.size());
    setCountByCategory(std::move(list.countByCategory));
    setCategories(std::move(categories));
    // Runs after setChannels because the recent lookup searches m_channels.
    refreshRecentChannels();
    setLoading(false);
    setLoadingFromCache(fromCache);
    setErrorMessage(std::nullopt);
}

void ChannelListViewModel::clearListState()
{
    setChannels({});
}

QList<Channel> ChannelListViewModel::listPreview(const QString &categoryId) const
{
    // The uncategorized sentinel id selects channels with no category id at all.
    const bool uncategorized = categoryId == ChannelIndexStore::uncategorizedCategoryId;
    QList<Channel> rows;
    for (const Channel &channel : m_channels) {
        if (uncategorized ? !channel.categoryId.has_value() : channel.categoryId == categoryId)
            rows.append(channel);
    }
    return rows;
}

void ChannelListViewModel::resetForPlaylistChange()
{
    clearCatalogue();
    setErrorMessage(std::nullopt);
    loadChannels();
}

void ChannelListViewModel::setChannels(QList<Channel> channels)
{
    // Avoids a needless channelsChanged when an empty list is replaced by an empty list.
    if (channels.isEmpty() && m_channels.isEmpty())
        return;
    m_channels = std::move(channels);
    emit channelsChanged();
}

void ChannelListViewModel::clearCatalogue()
{
    setChannels({});
    setVisible({});
    setTotalCount(0);
    setCountByCategory({});
    clearPreviews();
    setCategories({});
    // Invalidates a recent read still running for the previous catalogue before the model is
    // emptied.
    ++m_recentGeneration;
    m_recent.reset({});
}
