#pragma once

#include "shared/metadata/TMDBPersonDetail.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

#include <QList>
#include <QString>

#include <optional>

// Finds the films and series of the playlist in which a person acts: each
// acting credit, newest first, is looked up by title and year in the film
// or series index database; the first catalogue entry found for a film or
// series is kept with its credit. Blocking (database reads): run it off the
// main thread.
class FilmographyMatcher
{
public:
    struct MovieMatch
    {
        TMDBPersonCredit credit;
        Movie movie;
    };
    struct SeriesMatch
    {
        TMDBPersonCredit credit;
        Series series;
    };
    struct Result
    {
        QList<MovieMatch> movies;
        QList<SeriesMatch> series;
    };

    FilmographyMatcher() = delete;

    // The credits newest first by year text ("0" for a credit without one,
    // so undated credits come last); equal years keep their order.
    static QList<TMDBPersonCredit> newestFirst(QList<TMDBPersonCredit> cast);

    // "movie" credits are looked up in the film index, "tv" credits in the
    // series index (exact, case-sensitive media types; others skipped), each
    // index read once for all its credits. A missing index skips its kind,
    // an index that cannot be read costs its kind's credits, a stored record
    // that no longer decodes costs its credit alone.
    static Result match(const QList<TMDBPersonCredit> &cast, const std::optional<QString> &movieIndex,
        const std::optional<QString> &seriesIndex);
};
