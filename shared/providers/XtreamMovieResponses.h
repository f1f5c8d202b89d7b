#pragma once

#include "shared/model/Movie.h"
#include "shared/providers/XtreamJson.h"

class XtreamTextPool;

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Response records of the provider's film answers: the film list
// ("get_vod_streams") and the film information ("get_vod_info").

// One film of the list. Every field is forgiving, except the two ratings,
// which are lenient numbers. Fails only when the value is not an object.
struct MovieResponse
{
    std::optional<std::int64_t> num;
    std::optional<QString> name;
    std::optional<QString> title;
    std::optional<QString> year;
    std::optional<QString> streamType;
    std::optional<std::int64_t> streamId;
    std::optional<QString> streamIcon;
    std::optional<double> rating;
    std::optional<double> rating5based;
    std::optional<QString> added;
    std::optional<QString> categoryId;
    std::optional<QList<qint64>> categoryIds;
    std::optional<QString> containerExtension;
    std::optional<QString> customSid;
    std::optional<QString> directSource;
    std::optional<QString> cover;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releaseDate;
    std::optional<QString> duration;
    std::optional<QString> youtubeTrailer;
    std::optional<QStringList> backdropPath;

    // `pool`, when given, shares short repeated texts between the records
    // of one answer.
    static std::optional<MovieResponse> decode(XtreamJsonValue value, XtreamTextPool *pool = nullptr);

    // True when the record names a film: a stream id, a name or a title.
    bool namesFilm() const;

    // The catalogue record: `id` is the stream id as text, else a fresh UUID;
    // the title wins over the name; the cover stands in for a missing icon;
    // the rating is written as text ("7.0", "7.25").
    Movie toMovie() const &;
    Movie toMovie() &&;
    // The same, written into `target` (a default Movie).
    void toMovie(Movie &target, XtreamTextPool *pool = nullptr) &&;
};

// The "info" object of the film information. Every field is strict, with
// numbers and texts standing in for each other (strict, number or text).
struct VodInfoData
{
    std::optional<QString> name;
    std::optional<QString> title;
    std::optional<QString> year;
    std::optional<QString> oName;
    std::optional<QString> coverBig;
    std::optional<QString> movieImage;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releaseDate;
    std::optional<QString> duration;
    std::optional<std::int64_t> durationSecs;
    std::optional<double> rating;
    std::optional<QString> youtubeTrailer;
    std::optional<QStringList> backdropPath;
    std::optional<QString> tmdbId;

    static std::optional<VodInfoData> decode(XtreamJsonValue value);
};

// The "movie_data" object of the film information. Every field is strict,
// with numbers and texts standing in for each other.
struct VodMovieData
{
    std::optional<std::int64_t> streamId;
    std::optional<QString> name;
    std::optional<QString> added;
    std::optional<QString> categoryId;
    std::optional<QString> containerExtension;
    std::optional<QString> customSid;
    std::optional<QString> directSource;

    static std::optional<VodMovieData> decode(XtreamJsonValue value);
};

// The whole film-information answer. "info" and "movie_data" are strict
// nested records; null, or the empty list that PHP panels write for an empty
// map, leaves a part absent.
struct VodInfoResponse
{
    std::optional<VodInfoData> info;
    std::optional<VodMovieData> movieData;

    static std::optional<VodInfoResponse> decode(XtreamJsonValue value);

    // True when the answer names a film: a stream id in the movie data, or a
    // name or title in either part. Panels answer an unknown film with empty
    // parts.
    bool namesFilm() const;

    // The catalogue record: `id` and `streamId` from the movie data (0 when
    // absent), the name from the info's title, else its name, else the movie
    // data's name; the rating as text and halved as the five-point rating;
    // the TMDB id read from its text as a whole number.
    Movie toMovie() const;
};
