/*
 * Describes series to the shared library engine, which SeriesLibraryViewModel.h instantiates as
 * LibraryCatalogueViewModel<SeriesCatalogueKind>. It gives the record, index-store and sort types,
 * the paging constants and the shape of a cached catalogue. Its static hooks cover status text,
 * storage, provider fetches and M3U data. The last two hooks feed both modes of the engine:
 * forIndex deduplicates series before they are indexed, and prepareList builds the grouped
 * SeriesGroups that list mode holds.
 */
#pragma once

#include "shared/model/Category.h"
#include "shared/model/Series.h"
#include "shared/persistence/IndexQuerySort.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/providers/M3UPlaylistData.h"
#include "shared/viewmodels/LibraryLoadStep.h"
#include "shared/viewmodels/SeriesGroups.h"
#include "shared/viewmodels/ErrorText.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stop_token>

class CatalogueProvider;
class StorageService;
struct Playlist;

// What the shared library engine needs to know of series.
struct SeriesCatalogueKind
{
    using Record = Series;
    using Store = SeriesIndexStore;
    using Sort = SeriesQuerySort;

    // What loadCached returns: the cached series and their categories, taken from the storage
    // record.
    struct Cached
    {
        QList<Series> items;
        QList<Category> categories;
    };
    using ListCatalogue = SeriesGroups;

    // Series per page in paged mode; this matches the 180 quoted by the view model's
    // documentation.
    static constexpr qint64 pageSize = 180;
    static constexpr qsizetype nearEndWindow = 36;
    static constexpr int sortCount = 5;
    static constexpr Sort defaultSort = Sort::recommended;
    static constexpr bool hasHeroCandidates = true;
    static QString indexFileName();
    // Words an index that does not open.
    static constexpr ErrorText::Context errorContext = ErrorText::Context::seriesIndex;

    static std::optional<QString> status(LibraryLoadStep step, qint64 count, AppLanguage language);

    static std::optional<Cached> loadCached(StorageService &storage);
    static std::optional<QList<Category>> loadCachedCategories(StorageService &storage);
    static void save(StorageService &storage, const QList<Series> &series, const QList<Category> &categories,
        const Playlist &playlist, bool rebuildIndex);
    // Series first, then films and channels (their indexes always rebuilt).
    static void saveM3U(
        StorageService &storage, const M3UPlaylistData &data, const Playlist &playlist, bool rebuildOwnIndex);

    static QCoro::Task<QList<Series>> fetchItems(CatalogueProvider &provider, std::stop_token stop);
    static QCoro::Task<QList<Category>> fetchCategories(CatalogueProvider &provider, std::stop_token stop);
    // The parsed records, made once: the playlist data keeps them for its save.
    static QList<Series> m3uItems(M3UPlaylistData &data)
    {
        data.series = data.series.toList();
        return data.series;
    }
    static const QList<Category> &m3uCategories(const M3UPlaylistData &data) { return data.seriesCategories; }

    // One entry per stream id.
    static QList<Series> forIndex(const QList<Series> &series) { return SeriesGroups::deduplicate(series); }
    // Takes its argument by value, so the engine can move a freshly loaded list in.
    // SeriesGroups::build then deduplicates, groups and counts it.
    static ListCatalogue prepareList(QList<Series> series) { return SeriesGroups::build(series); }
};
