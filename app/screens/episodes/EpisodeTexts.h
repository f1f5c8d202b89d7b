#pragma once

#include "shared/metadata/TMDBSeriesDetail.h"
#include "shared/model/Episode.h"
#include "shared/model/Series.h"
#include "shared/services/AppLanguage.h"

#include <QList>
#include <QString>

#include <optional>

// The texts the episode player shows for its episode and series: titles
// built from season and episode numbers, the series facts (TMDB first, the
// provider's record otherwise), the cast and the side panel's small texts.
class EpisodeTexts
{
public:
    struct CastEntry
    {
        QString name;
        std::optional<QString> role;
    };

    // "Season 2 Episode 5" / "Sezon 2 Bölüm 5".
    static QString baseTitle(qint64 season, qint64 episode, AppLanguage language);
    // The base title, with ": " and TMDB's episode name when it has a real
    // one (not a generic "7. Bölüm").
    static QString displayTitle(
        qint64 season, qint64 episode, const std::optional<QString> &tmdbName, AppLanguage language);
    static bool isPlaceholderName(const QString &name);
    // A listed episode's title: its own, else "Episode 7".
    static QString rowTitle(const Episode &episode, AppLanguage language);
    // "07"; three digits stay three.
    static QString rowNumber(qint64 num);
    // Upper-case first letters of the first two words ("AB").
    static QString castInitials(const QString &name);
    // "3 seasons · 24 episodes"; empty when either count is unknown.
    static QString countsText(const std::optional<TMDBSeriesDetail> &tmdb, bool turkish);
    // The watch-history title: "Name - Season 2 Episode 5".
    static QString historyTitle(
        const QString &seriesName, qint64 season, qint64 episode, AppLanguage language);

    static QString seriesName(const Series &series, const std::optional<TMDBSeriesDetail> &tmdb);
    static std::optional<QString> description(
        const Series &series, const std::optional<TMDBSeriesDetail> &tmdb);
    static std::optional<QString> genreText(
        const Series &series, const std::optional<TMDBSeriesDetail> &tmdb);
    // On a 0 to 10 scale.
    static std::optional<double> rating(const Series &series, const std::optional<TMDBSeriesDetail> &tmdb);
    // Five TMDB cast members with their roles, else every name of the
    // provider's cast text without roles.
    static QList<CastEntry> cast(const Series &series, const std::optional<TMDBSeriesDetail> &tmdb);
    // The year of the first air date; none without TMDB details.
    static std::optional<QString> year(const std::optional<TMDBSeriesDetail> &tmdb);
    // The similar series (else the recommendations when no similar page
    // came), at most four.
    static QList<TMDBSearchResult> similar(const std::optional<TMDBSeriesDetail> &tmdb);
};
