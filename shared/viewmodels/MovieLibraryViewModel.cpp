/*
 * Film view model over the shared catalogue engine. List-mode state lives in m_groups: applyList
 * fills it from a built MovieGroups and then pushes the categories, counts, visible rows, total
 * and flags through the base setters. A playlist change clears all of it and starts a new load.
 */
#include "shared/viewmodels/MovieLibraryViewModel.h"

#include "shared/metadata/TMDBPersonDetail.h"
#include "shared/viewmodels/TitleGroupLookup.h"

MovieLibraryViewModel::MovieLibraryViewModel(
    bool usePagedIndex, std::optional<QString> initialCategory, QObject *parent)
    : MovieLibraryViewModel(LibraryContext::shared(), usePagedIndex, std::move(initialCategory), parent)
{ }

MovieLibraryViewModel::MovieLibraryViewModel(
    LibraryContext context, bool usePagedIndex, std::optional<QString> initialCategory, QObject *parent)
    : Base(std::move(context), usePagedIndex, std::move(initialCategory), parent)
{ }

void MovieLibraryViewModel::loadMovies()
{
    startLoad();
}

QList<Movie> MovieLibraryViewModel::movies(const QString &categoryId) const
{
    QList<Movie> found;
    // A linear scan keeps catalogue order and duplicates; an entry without a category never equals
    // any given id.
    for (const Movie &movie : m_groups.movies) {
        if (movie.categoryId == categoryId)
            found.append(movie);
    }
    return found;
}

std::optional<Movie> MovieLibraryViewModel::findMovie(
    const QString &title, const std::optional<QString> &year) const
{
    return TitleGroupLookup::find<MovieIndexStore>(title, year, m_groups.byNormalizedTitle,
        usesPagedIndex() ? context().storage->movieIndexURL() : std::nullopt);
}

std::optional<Movie> MovieLibraryViewModel::libraryMovie(const TMDBPersonCredit &credit) const
{
    if (credit.mediaType != QStringLiteral("movie"))
        return std::nullopt;
    return findMovie(credit.displayTitle(), credit.year());
}

void MovieLibraryViewModel::applyList(MovieGroups list, QList<Category> categories, bool fromCache)
{
    // Copied before the groups are moved into m_groups, because the visible rows and the total
    // need it afterwards.
    const QList<Movie> all = list.movies;
    setGroups(std::move(list));
    setCategories(std::move(categories));
    setCountByCategory(m_groups.countByCategory);
    setVisible(all);
    setTotalCount(all.size());
    setLoading(false);
    setLoadingFromCache(fromCache);
    setErrorMessage(std::nullopt);
    setLoadingStatus(QString());
}

void MovieLibraryViewModel::clearListState()
{
    setGroups({});
}

void MovieLibraryViewModel::resetForPlaylistChange()
{
    setGroups({});
    setVisible({});
    setTotalCount(0);
    clearPreviews();
    clearHero();
    setCategories({});
    setCountByCategory({});
    setErrorMessage(std::nullopt);
    setLoadingStatus(QString());
    loadMovies();
}

void MovieLibraryViewModel::setGroups(MovieGroups groups)
{
    // Going from empty to empty emits no catalogueChanged.
    if (groups.movies.isEmpty() && m_groups.movies.isEmpty())
        return;
    m_groups = std::move(groups);
    emit catalogueChanged();
}
