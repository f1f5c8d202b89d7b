#pragma once

#include "AppLanguage.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

#include <QString>

#include <optional>

// The short texts that cards and tiles show for a film or series: release
// year, season count and badge, the one-line summary and the rating label.
// Pure apart from the language: the overloads without one read the shared
// localisation manager's current language at each call, nothing is cached.
namespace TitleSummary {

// The first four user-perceived characters of the release date (the whole
// value when shorter); none when the date is absent or empty.
std::optional<QString> releaseYear(const Movie &movie);
std::optional<QString> releaseYear(const Series &series);

// "<n> sezon" / "<n> seasons" for the loaded seasons; none without any.
std::optional<QString> seasonCountText(const Series &series, AppLanguage language);
std::optional<QString> seasonCountText(const Series &series);
// "<n> SEZON" / "<n> SEASONS", or "DİZİ" / "SERIES" without seasons.
QString seasonBadgeText(const Series &series, AppLanguage language);
QString seasonBadgeText(const Series &series);

// Year, genre and duration joined by " · "; "Film" / "Movie" when none.
QString metaLine(const Movie &movie, AppLanguage language);
QString metaLine(const Movie &movie);
// Year, genre and season count joined by " - "; "Dizi" / "Series" when none.
QString metaLine(const Series &series, AppLanguage language);
QString metaLine(const Series &series);

// The rating label: the symbol "star.fill" beside the rating rounded to one
// decimal with a point, whatever the locale ("7.0", "3.1").
struct RatingStarLabel
{
    QString symbol;
    QString text;
};
RatingStarLabel ratingStarLabel(double rating);

} // namespace TitleSummary
