#pragma once

#include "shared/viewmodels/ChannelCatalogueKind.h"
#include "shared/viewmodels/LibraryCatalogueViewModel.h"

#include <QVariantMap>

// The channel list of the live TV and channel history screens: the active
// playlist's live channels and categories, loaded from the channel index,
// the catalogue files or a download, and served as pages of 240 channels
// for a query of category, search text and sort, with the counts per
// category that the category rail shows.
//
// For QML:
// - `visibleChannels`: the list model of the pages read so far (roles in
//   CatalogueRoles.h); `recentChannels`: up to 4 channels of the watch
//   history, newest first; both hold the same roles.
// - `categories`, `isLoading`, `errorMessage`/`hasError`,
//   `isLoadingFromCache`, `isLoadingNextPage`, `totalChannelCount`,
//   `channelCountByCategory` (category id -> count).
// - `loadChannels()`, `refresh()`, `applyQuery(categoryId, searchText,
//   sort)` (empty category id: all; sort: 0 position, 1 name ascending,
//   2 name descending), `loadMoreIfNeeded(channelId)` as a row comes on
//   screen, `channelCount(categoryId)` (empty: all).
class ChannelListViewModel : public LibraryCatalogueViewModel<ChannelCatalogueKind>
{
    Q_OBJECT
    Q_PROPERTY(LibraryListModel *visibleChannels READ visibleModel CONSTANT)
    Q_PROPERTY(LibraryListModel *recentChannels READ recentModel CONSTANT)
    Q_PROPERTY(qint64 totalChannelCount READ totalCount NOTIFY totalCountChanged)
    Q_PROPERTY(QVariantMap channelCountByCategory READ countByCategoryForView NOTIFY countByCategoryChanged)

public:
    using Base = LibraryCatalogueViewModel<ChannelCatalogueKind>;
    using Base::applyQuery;
    using Base::loadMoreIfNeeded;

    // How many watch-history channels `recentChannels` shows.
    static constexpr int recentChannelLimit = 4;

    explicit ChannelListViewModel(bool usePagedIndex = true,
        std::optional<QString> initialCategory = std::nullopt, QObject *parent = nullptr);
    ChannelListViewModel(LibraryContext context, bool usePagedIndex, std::optional<QString> initialCategory,
        QObject *parent = nullptr);

    // List mode: every channel; paged mode: empty.
    const QList<Channel> &channels() const { return m_channels; }
    const QList<Channel> &recentChannels() const { return m_recent.items(); }
    LibraryListModel *recentModel() { return &m_recent; }
    const QMap<QString, QList<Channel>> &categoryPreviewChannels() const { return previews(); }

    // Loads the active playlist's catalogue: index, catalogue files, download.
    Q_INVOKABLE void loadChannels();
    // Clears what is shown and downloads the live catalogue again.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void applyQuery(const QString &categoryId, const QString &searchText, int sort)
    {
        applyViewQuery(categoryId, searchText, sort);
    }
    Q_INVOKABLE void loadMoreIfNeeded(const QString &channelId) { loadMoreForRow(channelId); }
    // Paged mode: the count of a category within the current search (none:
    // the current query's total); list mode: counted from `channels`.
    qint64 channelCount(const std::optional<QString> &categoryId) const;
    Q_INVOKABLE qint64 channelCount(const QString &categoryId) const;

    // Recent channels looked up in `channels` / in the index.
    void refreshRecentChannels();
    void refreshRecentChannelsFromIndex();

signals:
    void channelsChanged();

protected:
    void applyList(
        ChannelCatalogueKind::ListCatalogue list, QList<Category> categories, bool fromCache) override;
    void clearListState() override;
    QList<Channel> listPreview(const QString &categoryId) const override;
    void firstPagePublished() override { refreshRecentChannelsFromIndex(); }
    bool rereadsEqualQueryWhenEmpty() const override { return true; }
    void resetForPlaylistChange() override;

private:
    // The ids of the first 4 channel entries of the watch history that have one.
    QStringList recentChannelIds() const;
    QCoro::Task<> readRecentFromIndex(QString file, QStringList ids);
    void setChannels(QList<Channel> channels);
    // Empties the catalogue state (a new playlist, a refresh).
    void clearCatalogue();

    QList<Channel> m_channels;
    RecordListModel<Channel> m_recent;
    quint64 m_recentGeneration = 0;
};
