#pragma once

#include "shared/viewmodels/LibraryCatalogueViewModel.h"
#include "shared/viewmodels/MovieCatalogueKind.h"

#include <QVariantMap>

struct TMDBPersonCredit;

// The film library of the film library and film history screens: the
// active playlist's films, loaded from the film index, the catalogue file
// or a download (with Turkish status texts), and served as pages of 180
// films for a query of category, search text and sort, with the counts per
// category; the newest films for the hero row; category previews; and the
// lookup of a catalogue film by title and year.
//
// For QML:
// - `visibleMovies`, `heroCandidateMovies`: list models (roles in
//   CatalogueRoles.h).
// - `categories`, `isLoading`, `loadingStatus`, `errorMessage`/`hasError`,
//   `isLoadingFromCache`, `isLoadingNextPage`, `totalMovieCount`,
//   `movieCountByCategory` (category id -> count).
// - `loadMovies()`, `refresh()`, `applyQuery(categoryId, searchText, sort)`
//   (empty category id: all; sort: 0 recommended, 1 newest, 2 rating
//   descending, 3 rating ascending, 4 name A-Z), `loadMoreIfNeeded(movieId)`
//   as a row comes on screen (the next page is read within the last 36).
class MovieLibraryViewModel : public LibraryCatalogueViewModel<MovieCatalogueKind>
{
    Q_OBJECT
    Q_PROPERTY(LibraryListModel *visibleMovies READ visibleModel CONSTANT)
    Q_PROPERTY(LibraryListModel *heroCandidateMovies READ heroModel CONSTANT)
    Q_PROPERTY(qint64 totalMovieCount READ totalCount NOTIFY totalCountChanged)
    Q_PROPERTY(QVariantMap movieCountByCategory READ countByCategoryForView NOTIFY countByCategoryChanged)

public:
    using Base = LibraryCatalogueViewModel<MovieCatalogueKind>;
    using Base::applyQuery;
    using Base::loadMoreIfNeeded;

    explicit MovieLibraryViewModel(bool usePagedIndex = true,
        std::optional<QString> initialCategory = std::nullopt, QObject *parent = nullptr);
    MovieLibraryViewModel(LibraryContext context, bool usePagedIndex, std::optional<QString> initialCategory,
        QObject *parent = nullptr);

    // List mode (empty in paged mode): every entry as loaded, the first of
    // each id, all entries by id, the unique films by title key.
    const QList<Movie> &movies() const { return m_groups.movies; }
    const QList<Movie> &uniqueMovies() const { return m_groups.uniqueMovies; }
    const QHash<QString, QList<Movie>> &moviesByIdGroups() const { return m_groups.groupsById; }
    const QHash<QString, QList<Movie>> &moviesByNormalizedTitle() const { return m_groups.byNormalizedTitle; }
    const QMap<QString, QList<Movie>> &categoryPreviewMovies() const { return previews(); }

    Q_INVOKABLE void loadMovies();
    // Downloads again; what is shown stays until the download publishes.
    Q_INVOKABLE void refresh() { refreshKeepingShown(); }
    Q_INVOKABLE void applyQuery(const QString &categoryId, const QString &searchText, int sort)
    {
        applyViewQuery(categoryId, searchText, sort);
    }
    Q_INVOKABLE void loadMoreIfNeeded(const QString &movieId) { loadMoreForRow(movieId); }

    // The films of `movies` in a category, in catalogue order.
    QList<Movie> movies(const QString &categoryId) const;
    // The catalogue film a title (and a four-digit year) names: the title
    // groups first, then the film index in paged mode. Reads the index on
    // the calling thread.
    std::optional<Movie> findMovie(const QString &title, const std::optional<QString> &year) const;
    // `findMovie` for a film credit of a TMDB person; none for other credits.
    std::optional<Movie> libraryMovie(const TMDBPersonCredit &credit) const;

protected:
    void applyList(MovieGroups list, QList<Category> categories, bool fromCache) override;
    void clearListState() override;
    QList<Movie> listPreview(const QString &categoryId) const override { return movies(categoryId); }
    void firstPagePublished() override { loadHeroCandidates(); }
    void resetForPlaylistChange() override;

private:
    void setGroups(MovieGroups groups);

    MovieGroups m_groups;
};
