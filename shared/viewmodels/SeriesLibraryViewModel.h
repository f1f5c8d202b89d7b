#pragma once

#include "shared/viewmodels/LibraryCatalogueViewModel.h"
#include "shared/viewmodels/SeriesCatalogueKind.h"

#include <QVariantMap>

struct TMDBPersonCredit;

// The series library of the series library and series history screens: the
// active playlist's series, loaded from the series index, the catalogue
// files or a download (with Turkish status texts), and served as pages of
// 180 series for a query of category, search text and sort, with the
// counts per category; in list mode the whole catalogue once per stream id,
// grouped by title key and counted per category (also by `categoryIds`),
// completed by lists fetched one category at a time from the provider when
// the catalogue names no categories; previews, the newest series and the
// lookup of a catalogue series by title and year.
//
// For QML:
// - `visibleSeries`, `heroCandidateSeries`: list models (roles in
//   CatalogueRoles.h).
// - `categories`, `isLoading`, `loadingStatus`, `errorMessage`/`hasError`,
//   `isLoadingFromCache`, `isLoadingNextPage`, `totalSeriesCount`,
//   `seriesCountByCategory` (category id -> count).
// - `loadSeries()`, `refresh()`, `applyQuery(categoryId, searchText, sort)`
//   (sorts as the film library's), `loadMoreIfNeeded(seriesId)`,
//   `seriesCount(categoryId)` (empty: all).
class SeriesLibraryViewModel : public LibraryCatalogueViewModel<SeriesCatalogueKind>
{
    Q_OBJECT
    Q_PROPERTY(LibraryListModel *visibleSeries READ visibleModel CONSTANT)
    Q_PROPERTY(LibraryListModel *heroCandidateSeries READ heroModel CONSTANT)
    Q_PROPERTY(qint64 totalSeriesCount READ totalCount NOTIFY totalCountChanged)
    Q_PROPERTY(QVariantMap seriesCountByCategory READ countByCategoryForView NOTIFY countByCategoryChanged)

public:
    using Base = LibraryCatalogueViewModel<SeriesCatalogueKind>;
    using Base::applyQuery;
    using Base::loadMoreIfNeeded;

    explicit SeriesLibraryViewModel(bool usePagedIndex = true,
        std::optional<QString> initialCategory = std::nullopt, QObject *parent = nullptr);
    SeriesLibraryViewModel(LibraryContext context, bool usePagedIndex, std::optional<QString> initialCategory,
        QObject *parent = nullptr);

    // List mode (empty in paged mode): one series per stream id, and by title key.
    const QList<Series> &series() const { return m_groups.series; }
    const QHash<QString, QList<Series>> &seriesByNormalizedTitle() const
    {
        return m_groups.byNormalizedTitle;
    }
    const QMap<QString, QList<Series>> &categoryPreviewSeries() const { return previews(); }
    // Series fetched per category from the provider (list mode reads it).
    const QHash<QString, QList<Series>> &categorySeriesCache() const { return m_categoryCache; }

    Q_INVOKABLE void loadSeries();
    // Downloads again; what is shown stays until the download publishes.
    Q_INVOKABLE void refresh() { refreshKeepingShown(); }
    Q_INVOKABLE void applyQuery(const QString &categoryId, const QString &searchText, int sort)
    {
        applyViewQuery(categoryId, searchText, sort);
    }
    Q_INVOKABLE void loadMoreIfNeeded(const QString &seriesId) { loadMoreForRow(seriesId); }

    // Paged mode: the published counts (none: the current query's total);
    // list mode: counted in `series`, else the category cache's list.
    qint64 seriesCount(const std::optional<QString> &categoryId) const;
    Q_INVOKABLE qint64 seriesCount(const QString &categoryId) const;
    // Paged mode: `visibleSeries`; list mode: the series of a category (all
    // for none), else the category cache's list.
    QList<Series> previewSeries(const std::optional<QString> &categoryId) const;

    // Fetches the series of each category from the provider, one request
    // at a time; a failed request is skipped.
    QCoro::Task<> fetchSeriesForCategories(QList<Category> categories);
    // Fetches one category's series into the cache; throws the provider's error.
    QCoro::Task<> fetchSeriesForCategory(QString categoryId);
    void cacheSeries(const QString &categoryId, QList<Series> series);

    std::optional<Series> findSeries(const QString &title, const std::optional<QString> &year) const;
    std::optional<Series> librarySeries(const TMDBPersonCredit &credit) const;

protected:
    void applyList(SeriesGroups list, QList<Category> categories, bool fromCache) override;
    void clearListState() override;
    QList<Series> listPreview(const QString &categoryId) const override { return previewSeries(categoryId); }
    void downloadArrived(const QList<Series> &series, const QList<Category> &categories) override;
    void resetForPlaylistChange() override;

private:
    void setGroups(SeriesGroups groups);
    QList<Series> seriesIn(const QString &categoryId) const;

    SeriesGroups m_groups;
    QHash<QString, QList<Series>> m_categoryCache;
};
