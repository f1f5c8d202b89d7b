/*
 * Builds the series library on the generic catalogue engine and supplies its list-mode hooks. In
 * paged mode, counts and previews come from the engine's published state: totalCount,
 * countByCategory and visibleItems. In list mode they are computed from m_groups, which applyList
 * installs. When the catalogue yields nothing for a category, they fall back to m_categoryCache,
 * which holds lists fetched per category from the provider. downloadArrived starts those fetches
 * when no downloaded series names a category and the playlist is not M3U. Each fetch records
 * playlistEpoch() before awaiting. It drops its result if the view model was destroyed or the
 * playlist changed in the meantime.
 */
#include "shared/viewmodels/SeriesLibraryViewModel.h"

#include "shared/metadata/TMDBPersonDetail.h"
#include "shared/viewmodels/TitleGroupLookup.h"

// Uses the process-wide LibraryContext::shared() as its context.
SeriesLibraryViewModel::SeriesLibraryViewModel(
    bool usePagedIndex, std::optional<QString> initialCategory, QObject *parent)
    : SeriesLibraryViewModel(LibraryContext::shared(), usePagedIndex, std::move(initialCategory), parent)
{ }

SeriesLibraryViewModel::SeriesLibraryViewModel(
    LibraryContext context, bool usePagedIndex, std::optional<QString> initialCategory, QObject *parent)
    : Base(std::move(context), usePagedIndex, std::move(initialCategory), parent)
{ }

void SeriesLibraryViewModel::loadSeries()
{
    startLoad();
}

QList<Series> SeriesLibraryViewModel::seriesIn(const QString &categoryId) const
{
    QList<Series> found;
    // A linear scan in catalogue order. When a series has categoryIds, the category text is parsed
    // again for it.
    for (const Series &entry : m_groups.series) {
        if (SeriesGroups::belongsTo(entry, categoryId))
            found.append(entry);
    }
    return found;
}

qint64 SeriesLibraryViewModel::seriesCount(const std::optional<QString> &categoryId) const
{
    // Paged mode reads the engine's published numbers; an unknown category id counts 0.
    if (usesPagedIndex()) {
        if (!categoryId)
            return totalCount();
        return countByCategory().value(*categoryId, 0);
    }
    if (!categoryId)
        return m_groups.series.size();
    // Uses the same rule as seriesIn, so a count agrees with the preview list.
    const qint64 inCatalogue = std::count_if(m_groups.series.cbegin(), m_groups.series.cend(),
        [&](const Series &entry) { return SeriesGroups::belongsTo(entry, *categoryId); });
    // No match, for example when the catalogue names no categories, falls back to the fetched list
    // for that id. That list is empty if it was never fetched.
    if (inCatalogue > 0)
        return inCatalogue;
    return m_categoryCache.value(*categoryId).size();
}

qint64 SeriesLibraryViewModel::seriesCount(const QString &categoryId) const
{
    return seriesCount(optionalText(categoryId));
}

QList<Series> SeriesLibraryViewModel::previewSeries(const std::optional<QString> &categoryId) const
{
    // Paged mode ignores the category and returns the page currently shown.
    if (usesPagedIndex())
        return visibleItems();
    if (!categoryId)
        return m_groups.series;
    QList<Series> found = seriesIn(*categoryId);
    if (!found.isEmpty())
        return found;
    return m_categoryCache.value(*categoryId);
}

QCoro::Task<> SeriesLibraryViewModel::fetchSeriesForCategories(QList<Category> categories)
{
    // The coroutine can resume after the view model is gone, and the QPointer turns null then. The
    // !self test short-circuits before playlistEpoch() is called on a dead object.
    QPointer<QObject> self(this);
    const quint64 epoch = playlistEpoch();
    CatalogueProvider *provider = context().provider;
    // Categories are fetched one after another: each request is awaited before the next starts.
    for (const Category &category : categories) {
        std::optional<QList<Series>> fetched;
        // Any exception from one category's request is swallowed. fetched then stays empty,
        // nothing is cached for that id, and the loop moves on.
        try {
            QCoro::Task<QList<Series>> request = provider->fetchSeriesInCategory(category.categoryId);
            fetched = co_await request;
        } catch (...) {
            // skipped: the next category follows
        }
        // This check also runs after a failed request, so a stale loop stops before its next
        // request.
        if (!self || epoch != playlistEpoch())
            co_return; // another playlist's cache by now
        if (fetched)
            cacheSeries(category.categoryId, std::move(*fetched));
    }
}

QCoro::Task<> SeriesLibraryViewModel::fetchSeriesForCategory(QString categoryId)
{
    QPointer<QObject> self(this);
    const quint64 epoch = playlistEpoch();
    QCoro::Task<QList<Series>> request = context().provider->fetchSeriesInCategory(categoryId);
    // There is no try here, so a provider error reaches whoever awaits this task, and nothing is
    // cached.
    QList<Series> fetched = co_await request;
    if (self && epoch == playlistEpoch())
        cacheSeries(categoryId, std::move(fetched));
}

void SeriesLibraryViewModel::cacheSeries(const QString &categoryId, QList<Series> series)
{
    // insert replaces any list already cached for the id.
    m_categoryCache.insert(categoryId, std::move(series));
}

std::optional<Series> SeriesLibraryViewModel::findSeries(
    const QString &title, const std::optional<QString> &year) const
{
    // The index file is consulted only in paged mode. List mode searches byNormalizedTitle alone.
    return TitleGroupLookup::find<SeriesIndexStore>(title, year, m_groups.byNormalizedTitle,
        usesPagedIndex() ? context().storage->seriesIndexURL() : std::nullopt);
}

std::optional<Series> SeriesLibraryViewModel::librarySeries(const TMDBPersonCredit &credit) const
{
    // Only TMDB credits of media type "tv" can name a series.
    if (credit.mediaType != QStringLiteral("tv"))
        return std::nullopt;
    return findSeries(credit.displayTitle(), credit.year());
}

void SeriesLibraryViewModel::applyList(SeriesGroups list, QList<Category> categories, bool fromCache)
{
    // The copies are taken before list is moved into setGroups. QList and QHash copies share their
    // data implicitly.
    const QList<Series> all = list.series;
    const QHash<QString, qint64> counts = list.countByCategory;
    setGroups(std::move(list));
    setVisible(all);
    setTotalCount(all.size());
    setCountByCategory(counts);
    setCategories(std::move(categories));
    setLoading(false);
    setLoadingFromCache(fromCache);
    setErrorMessage(std::nullopt);
    setLoadingStatus(QString());
}

void SeriesLibraryViewModel::clearListState()
{
    setGroups({});
}

void SeriesLibraryViewModel::downloadArrived(const QList<Series> &series, const QList<Category> &categories)
{
    // If any series carries a category, counts and previews can come from the catalogue itself, so
    // no per-category fetch runs. M3U playlists skip the fetches too. An absent playlist is judged
    // by a default-constructed Playlist.
    const bool placed = std::any_of(series.cbegin(), series.cend(),
        [](const Series &entry) { return entry.categoryId.has_value() || entry.categoryIds.has_value(); });
    if (placed || context().storage->currentPlaylist().value_or(Playlist()).playlistType == PlaylistType::m3u)
        return;
    // The task is not awaited. Its own self and epoch checks guard everything it writes.
    QCoro::Task<> fill = fetchSeriesForCategories(categories);
    Q_UNUSED(fill);
}

void SeriesLibraryViewModel::resetForPlaylistChange()
{
    setGroups({});
    setVisible({});
    setTotalCount(0);
    setCountByCategory({});
    clearPreviews();
    clearHero();
    setCategories({});
    m_categoryCache.clear();
    setErrorMessage(std::nullopt);
    setLoadingStatus(QString());
    loadHeroCandidates();
    loadSeries();
}

void SeriesLibraryViewModel::setGroups(SeriesGroups groups)
{
    // catalogueChanged is skipped only when the old and new catalogues are both empty, as on
    // repeated resets. Replacing a filled catalogue with an empty one still emits it.
    if (groups.series.isEmpty() && m_groups.series.isEmpty())
        return;
    m_groups = std::move(groups);
    emit catalogueChanged();
}
