/*
 * Builds the list-mode film groups in two passes: the first goes over every entry by id and
 * category, the second over the first entry of each id by normalized title.
 */
#include "shared/viewmodels/MovieGroups.h"

#include "shared/model/TitleNormalization.h"

MovieGroups MovieGroups::build(QList<Movie> movies)
{
    MovieGroups groups;
    groups.countByCategory.reserve(64);
    for (const Movie &movie : std::as_const(movies)) {
        auto group = groups.groupsById.find(movie.id);
        if (group == groups.groupsById.end()) {
            groups.groupsById.insert(movie.id, { movie });
            groups.uniqueMovies.append(movie);
        } else {
            group->append(movie);
        }
        if (movie.categoryId)
            ++groups.countByCategory[*movie.categoryId];
    }
    // Only unique films are grouped by title, so an id appears at most once under any title key.
    for (const Movie &movie : std::as_const(groups.uniqueMovies)) {
        const QString key = normalizeTitle(movie.name);
        if (!key.isEmpty())
            groups.byNormalizedTitle[key].append(movie);
    }
    groups.movies = std::move(movies);
    return groups;
}
