/*
 * Describes films to the shared library engine as a static trait: the record, index store and sort
 * types, the cached shape, the list-mode catalogue type, paging constants, and hooks for status
 * texts, cache, saving, fetching and list preparation.
 * LibraryCatalogueViewModel<MovieCatalogueKind> reads these members.
 */
#pragma once

#include "shared/model/Category.h"
#include "shared/model/Movie.h"
#include "shared/persistence/IndexQuerySort.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/providers/M3UPlaylistData.h"
#include "shared/viewmodels/LibraryLoadStep.h"
#include "shared/viewmodels/MovieGroups.h"
#include "shared/viewmodels/ErrorText.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stop_token>

// Forward declarations are enough because these types appear here only as references.
class CatalogueProvider;
class StorageService;
struct Playlist;

// What the shared library engine needs to know of films.
struct MovieCatalogueKind
{
    using Record = Movie;
    using Store = MovieIndexStore;
    using Sort = MovieQuerySort;

    // What loadCached returns: the film records and their categories as storage holds them.
    struct Cached
    {
        QList<Movie> items;
        QList<Category> categories;
    };
    using ListCatalogue = MovieGroups;

    static constexpr qint64 pageSize = 180;
    // The next page is read once a row within the last 36 visible rows comes on screen.
    static constexpr qsizetype nearEndWindow = 36;
    // Five sorts, matching the integers 0 to 4 that the views pass to applyQuery.
    static constexpr int sortCount = 5;
    static constexpr Sort defaultSort = Sort::recommended;
    // Films fill the hero row with candidates.
    static constexpr bool hasHeroCandidates = true;
    static QString indexFileName();
    // Words an index that does not open.
    static constexpr ErrorText::Context errorContext = ErrorText::Context::movieIndex;

    static std::optional<QString> status(LibraryLoadStep step, qint64 count, AppLanguage language);

    static std::optional<Cached> loadCached(StorageService &storage);
    static std::optional<QList<Category>> loadCachedCategories(StorageService &storage);
    static void save(StorageService &storage, const QList<Movie> &movies, const QList<Category> &categories,
        const Playlist &playlist, bool rebuildIndex);
    // Films first, then series and channels (their indexes always rebuilt).
    static void saveM3U(
        StorageService &storage, const M3UPlaylistData &data, const Playlist &playlist, bool rebuildOwnIndex);

    static QCoro::Task<QList<Movie>> fetchItems(CatalogueProvider &provider, std::stop_token stop);
    static QCoro::Task<QList<Category>> fetchCategories(CatalogueProvider &provider, std::stop_token stop);
    // The parsed records, made once: the playlist data keeps them for its save.
    static QList<Movie> m3uItems(M3UPlaylistData &data)
    {
        data.movies = data.movies.toList();
        return data.movies;
    }
    static const QList<Category> &m3uCategories(const M3UPlaylistData &data) { return data.movieCategories; }

    // Films enter the index unchanged.
    static QList<Movie> forIndex(QList<Movie> movies) { return movies; }
    // List mode groups the films through MovieGroups::build, off the main thread.
    static ListCatalogue prepareList(QList<Movie> movies) { return MovieGroups::build(std::move(movies)); }
};
