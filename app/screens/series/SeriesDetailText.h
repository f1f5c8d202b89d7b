#pragma once

#include "shared/model/Episode.h"
#include "shared/model/Season.h"
#include "shared/services/AppLanguage.h"

#include <QString>

#include <optional>

// The texts of the series page and its cards, each for a given language.
namespace SeriesDetailText {

// A TMDB status as shown: "Returning Series", "Ended" and "Canceled" in the
// interface language, any other text unchanged (exact comparison).
QString seriesStatusText(const QString &status, AppLanguage language);

// "2021-03-05" (or "2021-03-05T10:00:00.000Z") as "5 March 2021" /
// "5 Mart 2021"; a text in neither form comes back unchanged.
QString longDateText(const QString &text, AppLanguage language);

// The episode's title without a leading "<show> - S01E02 - " part, else
// the trimmed title, else "Episode 7" / "7. Bölüm".
QString episodeDisplayTitle(const Episode &episode, AppLanguage language);

// A number with at least two digits: 1 -> "01", 105 -> "105".
QString twoDigits(qint64 number);

// "S01 · E05" (the picture's badge).
QString episodeBadge(qint64 seasonNumber, qint64 episodeNumber);
// "S01 · E05 · 45:10" (the card's label); the duration only when present
// and not empty.
QString episodeLabel(qint64 seasonNumber, const Episode &episode);
// "Season 2 · Episode 5 · 45 min" / "2. Sezon · 5. Bölüm · 45 min".
QString positionLine(qint64 seasonNumber, const Episode &episode, AppLanguage language);

// The duration the provider gave, when present and not empty.
std::optional<QString> episodeDuration(const Episode &episode);

// "%.1f" with a point whatever the locale.
QString ratingText(double rating);

} // namespace SeriesDetailText
