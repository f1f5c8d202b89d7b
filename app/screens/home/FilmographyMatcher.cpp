/*
 * Sorts a person's credits newest first, gathers the "movie" and "tv" credits into two
 * title-and-year batches, sends each batch to its index store in one read, and then walks the
 * sorted credits a second time to pair each credit with what its batch returned. The `lookup` list
 * joins the two passes: it holds each credit's position in its kind's batch, or -1 for a credit
 * that was never batched. A catalogue entry already claimed by a newer credit is skipped, so each
 * film or series is kept at most once.
 */
#include "FilmographyMatcher.h"

#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

#include <QSet>

#include <algorithm>
#include <exception>

namespace {

// Years compare as text, so "2021" > "2009" > "0" and an undated credit sorts after the dated
// ones.
QString yearKey(const TMDBPersonCredit &credit)
{
    return credit.year().value_or(QStringLiteral("0"));
}

// If the lookup throws a std::exception, a list of titles.size() empty entries takes its place, so
// every credit of that kind stays unmatched.
template<typename Titles, typename Lookup>
auto lookUpAll(const Titles &titles, Lookup &&lookup) -> decltype(lookup())
{
    try {
        return lookup();
    } catch (const std::exception &) {
        // A database that cannot be read costs its kind's credits only.
        return decltype(lookup())(titles.size());
    }
}

} // namespace

QList<TMDBPersonCredit> FilmographyMatcher::newestFirst(QList<TMDBPersonCredit> cast)
{
    // A stable sort keeps credits with the same year in their incoming order.
    std::stable_sort(cast.begin(), cast.end(),
        [](const TMDBPersonCredit &a, const TMDBPersonCredit &b) { return yearKey(a) > yearKey(b); });
    return cast;
}

FilmographyMatcher::Result FilmographyMatcher::match(const QList<TMDBPersonCredit> &cast,
    const std::optional<QString> &movieIndex, const std::optional<QString> &seriesIndex)
{
    // The credits of each kind are looked up together, each index read
    // once.
    const QList<TMDBPersonCredit> ordered = newestFirst(cast);
    QList<std::pair<QString, std::optional<QString>>> movieTitles;
    QList<std::pair<QString, std::optional<QString>>> seriesTitles;
    // Stays -1 for a credit without a media type, of another kind, or whose kind has no index; the
    // second pass skips those.
    QList<qsizetype> lookup(ordered.size(), -1); // the credit's place in its kind's list
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const TMDBPersonCredit &credit = ordered.at(i);
        if (!credit.mediaType)
            continue;
        if (*credit.mediaType == u"movie" && movieIndex) {
            lookup[i] = movieTitles.size();
            movieTitles.append({ credit.displayTitle(), credit.year() });
        } else if (*credit.mediaType == u"tv" && seriesIndex) {
            lookup[i] = seriesTitles.size();
            seriesTitles.append({ credit.displayTitle(), credit.year() });
        }
    }
    // An empty batch never opens its store.
    const QList<std::optional<Movie>> foundMovies = movieTitles.isEmpty()
        ? QList<std::optional<Movie>>()
        : lookUpAll(movieTitles, [&] { return MovieIndexStore(*movieIndex).findByTitles(movieTitles); });
    const QList<std::optional<Series>> foundSeries = seriesTitles.isEmpty()
        ? QList<std::optional<Series>>()
        : lookUpAll(seriesTitles, [&] { return SeriesIndexStore(*seriesIndex).findByTitles(seriesTitles); });

    Result result;
    // Movies are told apart by `id`, series by `streamId`; because the credits run newest first,
    // the newest credit of an entry wins, e.g. credits from 2020 and 2015 that both find id X keep
    // only the 2020 one.
    QSet<QString> takenMovies;
    QSet<qint64> takenSeries;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (lookup[i] < 0)
            continue;
        const TMDBPersonCredit &credit = ordered.at(i);
        // A credit with lookup >= 0 was batched as "movie" or "tv", so the else branch is always a
        // series.
        if (*credit.mediaType == u"movie") {
            const std::optional<Movie> &found = foundMovies.at(lookup[i]);
            if (found && !takenMovies.contains(found->id)) {
                takenMovies.insert(found->id);
                result.movies.append(MovieMatch { credit, *found });
            }
        } else {
            const std::optional<Series> &found = foundSeries.at(lookup[i]);
            if (found && !takenSeries.contains(found->streamId)) {
                takenSeries.insert(found->streamId);
                result.series.append(SeriesMatch { credit, *found });
            }
        }
    }
    return result;
}
