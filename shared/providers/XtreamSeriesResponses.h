#pragma once

#include "shared/model/Episode.h"
#include "shared/model/Season.h"
#include "shared/model/Series.h"
#include "shared/providers/XtreamJson.h"

class XtreamTextPool;

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>

// Response records of the provider's series answers: the series list
// ("get_series") and the series information ("get_series_info").

// One series of the list. Forgiving, with a rating read as number-as-text
// (double first: 8 -> "8.0"), a lenient five-point rating and the TMDB id
// from "tmdb" as a trimmed lenient integer.
struct SeriesResponse
{
    std::optional<std::int64_t> num;
    std::optional<QString> name;
    std::optional<QString> title;
    std::optional<QString> year;
    std::optional<QString> streamType;
    std::optional<std::int64_t> seriesId;
    std::optional<QString> cover;
    std::optional<QString> rating;
    std::optional<double> rating5based;
    std::optional<QString> added;
    std::optional<QString> lastModified;
    std::optional<QString> categoryId;
    std::optional<QList<qint64>> categoryIds;
    std::optional<QString> containerExtension;
    std::optional<QString> customSid;
    std::optional<QString> directSource;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releaseDate;
    std::optional<QString> youtubeTrailer;
    std::optional<QStringList> backdropPath;
    std::optional<std::int64_t> tmdbId;

    // `pool`, when given, shares short repeated texts between the records
    // of one answer.
    static std::optional<SeriesResponse> decode(XtreamJsonValue value, XtreamTextPool *pool = nullptr);

    // The catalogue record without seasons: `id` is the series id as text,
    // else a fresh UUID; the name wins over the title.
    Series toSeries() const &;
    Series toSeries() &&;
    // The same, written into `target` (a default Series).
    void toSeries(Series &target, XtreamTextPool *pool = nullptr) &&;
};

// The details of one episode. Forgiving, with a lenient (untrimmed) TMDB id,
// a rating read as number-as-text (integer first: 8 -> "8") and a lenient
// five-point rating.
struct EpisodeInfoResponse
{
    std::optional<std::int64_t> tmdbId;
    std::optional<QString> releasedate;
    std::optional<QString> plot;
    std::optional<QString> duration;
    std::optional<QString> videoQuality;
    std::optional<QString> audio;
    std::optional<QString> audioChannels;
    std::optional<QString> rating;
    std::optional<double> rating5based;

    static std::optional<EpisodeInfoResponse> decode(XtreamJsonValue value);
};

// One episode. Strict (numbers and texts standing in for each other: a
// numeric "id" is its text, a "season" text its number), except the episode
// number ("episode_num", else
// "num", each a lenient untrimmed integer, stored in both `episodeNum` and
// `num`); an empty JSON list in place of "info" reads as no details.
struct EpisodeResponse
{
    std::optional<QString> id;
    std::optional<std::int64_t> episodeNum;
    std::optional<std::int64_t> num;
    std::optional<QString> title;
    std::optional<QString> containerExtension;
    std::optional<EpisodeInfoResponse> info;
    std::optional<QString> customSid;
    std::optional<QString> added;
    std::optional<std::int64_t> season;
    std::optional<QString> cover;

    static std::optional<EpisodeResponse> decode(XtreamJsonValue value);

    // The catalogue episode at position `index` (from 0) of its ordered
    // season; `fallbackSeason` is the season when the episode names none and
    // its season came from a dictionary key.
    Episode toEpisode(qsizetype index, std::optional<std::int64_t> fallbackSeason) const;
};

// The series details of the information answer. Its keys are the field
// names in camelCase. Strict, with numbers and texts standing in for each
// other ("tmdbId": "123" is 123); a number under "rating" is taken as its
// text double first (8 -> "8.0").
struct SeriesInfo
{
    std::optional<std::int64_t> tmdbId;
    std::optional<QString> name;
    std::optional<QString> cover;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releasedate;
    std::optional<QString> rating;
    std::optional<double> rating5based;
    std::optional<QString> duration;
    std::optional<QString> youtubeTrailer;
    std::optional<QStringList> backdropPath;

    static std::optional<SeriesInfo> decode(XtreamJsonValue value);
};

// The whole series-information answer.
//
// "episodes" comes as an object of lists keyed by season, or as one list.
// An episode that does not decode is skipped (the others stay); in the
// object form a member that is not a list is skipped.
struct SeriesInfoResponse
{
    using SeasonLists = QList<std::pair<QString, QList<EpisodeResponse>>>;

    std::optional<SeriesInfo> info;
    // Every episode, member after member in the object form.
    std::optional<QList<EpisodeResponse>> episodes;
    // The object form: season key as sent, with its episodes, in answer order.
    std::optional<SeasonLists> episodesDict;

    static std::optional<SeriesInfoResponse> decode(XtreamJsonValue value);

    // The series with its seasons ("Sezon " and the number), each with its
    // episodes ordered by number. Keys that spell the same number ("1",
    // "01") make one season, without duplicate episodes.
    Series toSeries(qint64 seriesId) const;
};
