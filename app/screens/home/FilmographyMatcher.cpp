#include "FilmographyMatcher.h"

#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

#include <QSet>

#include <algorithm>
#include <exception>

namespace {

QString yearKey(const TMDBPersonCredit &credit)
{
    return credit.year().value_or(QStringLiteral("0"));
}

template<typename Lookup> auto lookUp(Lookup &&lookup) -> decltype(lookup())
{
    try {
        return lookup();
    } catch (const std::exception &) {
        // A database that cannot be read costs this credit only.
        return std::nullopt;
    }
}

} // namespace

QList<TMDBPersonCredit> FilmographyMatcher::newestFirst(QList<TMDBPersonCredit> cast)
{
    std::stable_sort(cast.begin(), cast.end(),
        [](const TMDBPersonCredit &a, const TMDBPersonCredit &b) { return yearKey(a) > yearKey(b); });
    return cast;
}

FilmographyMatcher::Result FilmographyMatcher::match(const QList<TMDBPersonCredit> &cast,
    const std::optional<QString> &movieIndex, const std::optional<QString> &seriesIndex)
{
    std::optional<MovieIndexStore> movies;
    std::optional<SeriesIndexStore> series;
    if (movieIndex)
        movies.emplace(*movieIndex);
    if (seriesIndex)
        series.emplace(*seriesIndex);

    Result result;
    QSet<QString> takenMovies;
    QSet<qint64> takenSeries;
    for (const TMDBPersonCredit &credit : newestFirst(cast)) {
        if (!credit.mediaType)
            continue;
        if (*credit.mediaType == u"movie" && movies) {
            const std::optional<Movie> found
                = lookUp([&] { return movies->findByTitle(credit.displayTitle(), credit.year()); });
            if (found && !takenMovies.contains(found->id)) {
                takenMovies.insert(found->id);
                result.movies.append(MovieMatch { credit, *found });
            }
        } else if (*credit.mediaType == u"tv" && series) {
            const std::optional<Series> found
                = lookUp([&] { return series->findByTitle(credit.displayTitle(), credit.year()); });
            if (found && !takenSeries.contains(found->streamId)) {
                takenSeries.insert(found->streamId);
                result.series.append(SeriesMatch { credit, *found });
            }
        }
    }
    return result;
}
