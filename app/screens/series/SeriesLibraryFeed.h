#pragma once

#include "shared/model/Category.h"
#include "shared/model/Series.h"
#include "shared/persistence/IndexQuerySort.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the series library screen reads from and asks of its catalogue (the
// series view model in paged-index mode): state, the listed pages as a
// model and as records, counts, the three operations and the favourites. `onChange` is
// called after any published change.
class SeriesLibraryFeed
{
public:
    virtual ~SeriesLibraryFeed() = default;

    virtual bool isLoading() const = 0;
    virtual std::optional<QString> errorMessage() const = 0;
    virtual QString loadingStatus() const = 0;
    virtual bool isLoadingNextPage() const = 0;
    virtual const QList<Series> &visibleSeries() const = 0;
    // One row per entry of `visibleSeries`, grown page by page.
    virtual QAbstractItemModel *visibleModel() = 0;
    virtual qint64 totalSeriesCount() const = 0;
    virtual QList<Category> categories() const = 0;
    // None: the query's total.
    virtual qint64 seriesCount(const std::optional<QString> &categoryId) const = 0;

    virtual void loadSeries() = 0;
    virtual void applyQuery(
        const std::optional<QString> &categoryId, const QString &searchText, SeriesQuerySort sort)
        = 0;
    virtual void loadMoreIfNeeded(const Series &series) = 0;

    // The active playlist's favourite series.
    virtual bool isFavorite(const Series &series) = 0;
    virtual void addFavorite(const Series &series) = 0;
    virtual void removeFavorite(const Series &series) = 0;

    std::function<void()> onChange;
};
