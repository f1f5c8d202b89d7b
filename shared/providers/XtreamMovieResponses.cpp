/*
 * Decodes elements of the provider's film list and its film-information answers into response
 * records, and converts both into catalogue Movie values. List elements are read forgivingly, so a
 * mistyped field is left unset and only a non-object fails. The information answer is strict: a
 * bad value in "info" or "movie_data" rejects the whole answer. namesFilm on either record tells a
 * real film from an empty answer before conversion, and conversion chooses between overlapping
 * fields (title over name, cover for a missing icon, release date over year) and fills defaults.
 */
#include "shared/providers/XtreamMovieResponses.h"

#include "shared/providers/XtreamFieldRules.h"
#include "shared/providers/XtreamLiveResponses.h"

using namespace XtreamFieldRules;

namespace {

// MovieResponse::decode compares the matcher's result with these enumerators, so their order must
// match kMovieKeys entry for entry.
enum MovieKey {
    kNum,
    kName,
    kTitle,
    kYear,
    kStreamType,
    kStreamId,
    kStreamIcon,
    kRating,
    kRating5based,
    kAdded,
    kCategoryId,
    kCategoryIds,
    kContainerExtension,
    kCustomSid,
    kDirectSource,
    kCover,
    kPlot,
    kCast,
    kDirector,
    kGenre,
    kReleaseDate,
    kDuration,
    kYoutubeTrailer,
    kBackdropPath,
};

constexpr std::string_view kMovieKeys[] = {
    "num",
    "name",
    "title",
    "year",
    "stream_type",
    "stream_id",
    "stream_icon",
    "rating",
    "rating_5based",
    "added",
    "category_id",
    "category_ids",
    "container_extension",
    "custom_sid",
    "direct_source",
    "cover",
    "plot",
    "cast",
    "director",
    "genre",
    "release_date",
    "duration",
    "youtube_trailer",
    "backdrop_path",
};

// A nested record's value that counts as absent: null, or an empty JSON
// list (what PHP writes for an empty map).
bool isEmptyNested(XtreamJsonValue v)
{
    // Example: "info": [] or "info": null counts as absent, while "info": {} is an object and
    // still goes through strict decoding.
    return v.isNull() || (v.isArray() && v.size() == 0);
}

} // namespace

// Same single pass as channel decoding, but with no identity check: an object with no usable field
// still decodes, so namesFilm is the test for an empty record. Repeated keys overwrite and unknown
// keys are ignored.
std::optional<MovieResponse> MovieResponse::decode(XtreamJsonValue value, XtreamTextPool *pool)
{
    if (!value.isObject())
        return std::nullopt;
    MovieResponse r;
    XtreamKeyMatcher keys(kMovieKeys);
    for (const auto &[key, v] : value.members()) {
        switch (keys.find(key)) {
        case kNum:
            r.num = forgivingInteger(v);
            break;
        case kName:
            r.name = forgivingText(v);
            break;
        case kTitle:
            r.title = forgivingText(v);
            break;
        case kYear:
            r.year = forgivingText(v, pool);
            break;
        case kStreamType:
            r.streamType = forgivingText(v, pool);
            break;
        case kStreamId:
            r.streamId = forgivingInteger(v);
            break;
        case kStreamIcon:
            r.streamIcon = forgivingText(v);
            break;
        case kRating:
            // Both ratings are read as lenient numbers and kept as doubles; toMovie turns only
            // `rating` into text.
            r.rating = lenientNumber(v);
            break;
        case kRating5based:
            r.rating5based = lenientNumber(v);
            break;
        case kAdded:
            r.added = forgivingText(v);
            break;
        case kCategoryId:
            // A bare number is the same id as its text, as for live streams.
            r.categoryId = v.isNumber() ? numberAsText(v, NumberOrder::IntegerFirst, pool) : forgivingText(v, pool);
            break;
        case kCategoryIds:
            // Lists have their own forgiving readers, so a value that is not a list leaves the
            // field unset.
            r.categoryIds = forgivingIntegerList(v);
            break;
        case kContainerExtension:
            r.containerExtension = forgivingText(v, pool);
            break;
        case kCustomSid:
            r.customSid = forgivingText(v, pool);
            break;
        case kDirectSource:
            r.directSource = forgivingText(v, pool);
            break;
        case kCover:
            r.cover = forgivingText(v);
            break;
        case kPlot:
            r.plot = forgivingText(v);
            break;
        case kCast:
            r.cast = forgivingText(v);
            break;
        case kDirector:
            r.director = forgivingText(v);
            break;
        case kGenre:
            r.genre = forgivingText(v, pool);
            break;
        case kReleaseDate:
            r.releaseDate = forgivingText(v, pool);
            break;
        case kDuration:
            r.duration = forgivingText(v, pool);
            break;
        case kYoutubeTrailer:
            r.youtubeTrailer = forgivingText(v);
            break;
        case kBackdropPath:
            r.backdropPath = forgivingTextList(v);
            break;
        default:
            break;
        }
    }
    return r;
}

// Only presence is tested, so a stream id of 0 or an empty name or title text still counts.
bool MovieResponse::namesFilm() const
{
    return streamId || name || title;
}

// Copies the record and converts the copy, leaving this one unchanged.
Movie MovieResponse::toMovie() const &
{
    return MovieResponse(*this).toMovie();
}

Movie MovieResponse::toMovie() &&
{
    Movie result;
    std::move(*this).toMovie(result);
    return result;
}

// Moves texts out of this record, which must not be read afterwards.
void MovieResponse::toMovie(Movie &target, XtreamTextPool *pool) &&
{
    Movie &m = target;
    // Example: stream id 1234 gives id "1234"; with none, each conversion makes a new UUID while
    // streamId below becomes 0.
    m.id = streamId ? QString::number(*streamId) : xtreamFreshIdentifier();
    m.num = num.value_or(0);
    // Title wins over name; with neither, the name is an empty text.
    m.name = title ? std::move(*title) : (name ? std::move(*name) : QString());
    // A missing stream type falls back to "movie".
    m.streamType = streamType ? std::move(*streamType) : QStringLiteral("movie");
    m.streamId = streamId.value_or(0);
    // The cover is copied, not moved, because it is moved into m.cover further down; moving it
    // here would leave that field empty.
    m.streamIcon = streamIcon ? std::move(streamIcon) : cover;
    if (rating)
        m.rating = pool ? pool->number(*rating) : XtreamJsonText::doubleToText(*rating);
    // Copied as read; it is not derived from `rating` here, unlike VodInfoResponse::toMovie.
    m.rating5based = rating5based;
    m.added = std::move(added);
    m.categoryId = std::move(categoryId);
    m.categoryIds = std::move(categoryIds);
    m.containerExtension = std::move(containerExtension);
    m.customSid = std::move(customSid);
    m.directSource = std::move(directSource);
    m.plot = std::move(plot);
    m.cast = std::move(cast);
    m.director = std::move(director);
    m.genre = std::move(genre);
    // The release date falls back to the year, so a film with only "year": "2019" gets that text
    // as its release date.
    m.releaseDate = releaseDate ? std::move(releaseDate) : std::move(year);
    m.duration = std::move(duration);
    m.youtubeTrailer = std::move(youtubeTrailer);
    m.cover = std::move(cover);
    m.backdropPath = std::move(backdropPath);
}

// ---------------------------------------------------------------------------

std::optional<VodInfoData> VodInfoData::decode(XtreamJsonValue value)
{
    if (!value.isObject())
        return std::nullopt;
    VodInfoData r;
    // Each listed key is strict but accepts a number or a text, so "year": 2019 and "year": "2019"
    // both decode; any other kind rejects the info object and, through VodInfoResponse::decode,
    // the whole answer. Unknown keys are skipped.
    for (const auto &[key, v] : value.members()) {
        bool ok = true;
        if (key == "name")
            ok = strictTextOrNumber(v, r.name);
        else if (key == "title")
            ok = strictTextOrNumber(v, r.title);
        else if (key == "year")
            ok = strictTextOrNumber(v, r.year);
        else if (key == "o_name")
            ok = strictTextOrNumber(v, r.oName);
        else if (key == "cover_big")
            ok = strictTextOrNumber(v, r.coverBig);
        else if (key == "movie_image")
            ok = strictTextOrNumber(v, r.movieImage);
        else if (key == "plot")
            ok = strictTextOrNumber(v, r.plot);
        else if (key == "cast")
            ok = strictTextOrNumber(v, r.cast);
        else if (key == "director")
            ok = strictTextOrNumber(v, r.director);
        else if (key == "genre")
            ok = strictTextOrNumber(v, r.genre);
        else if (key == "release_date")
            ok = strictTextOrNumber(v, r.releaseDate);
        else if (key == "duration")
            ok = strictTextOrNumber(v, r.duration);
        else if (key == "duration_secs")
            ok = strictIntegerOrText(v, r.durationSecs);
        else if (key == "rating")
            ok = strictNumberOrText(v, r.rating);
        else if (key == "youtube_trailer")
            ok = strictTextOrNumber(v, r.youtubeTrailer);
        else if (key == "backdrop_path")
            ok = strictTextList(v, r.backdropPath);
        else if (key == "tmdb_id")
            ok = strictTextOrNumber(v, r.tmdbId);
        if (!ok)
            return std::nullopt;
    }
    return r;
}

std::optional<VodMovieData> VodMovieData::decode(XtreamJsonValue value)
{
    if (!value.isObject())
        return std::nullopt;
    VodMovieData r;
    // Same rule as the info object; stream_id may arrive as an integer or as its text.
    for (const auto &[key, v] : value.members()) {
        bool ok = true;
        if (key == "stream_id")
            ok = strictIntegerOrText(v, r.streamId);
        else if (key == "name")
            ok = strictTextOrNumber(v, r.name);
        else if (key == "added")
            ok = strictTextOrNumber(v, r.added);
        else if (key == "category_id")
            ok = strictTextOrNumber(v, r.categoryId);
        else if (key == "container_extension")
            ok = strictTextOrNumber(v, r.containerExtension);
        else if (key == "custom_sid")
            ok = strictTextOrNumber(v, r.customSid);
        else if (key == "direct_source")
            ok = strictTextOrNumber(v, r.directSource);
        if (!ok)
            return std::nullopt;
    }
    return r;
}

// A missing, null or empty-list part stays absent; anything else must decode, or the whole answer
// fails. An answer with neither key decodes to a record with both parts absent.
std::optional<VodInfoResponse> VodInfoResponse::decode(XtreamJsonValue value)
{
    if (!value.isObject())
        return std::nullopt;
    VodInfoResponse r;
    const XtreamJsonValue info = value.member("info");
    if (info.isPresent() && !isEmptyNested(info)) {
        r.info = VodInfoData::decode(info);
        if (!r.info)
            return std::nullopt;
    }
    const XtreamJsonValue movieData = value.member("movie_data");
    if (movieData.isPresent() && !isEmptyNested(movieData)) {
        r.movieData = VodMovieData::decode(movieData);
        if (!r.movieData)
            return std::nullopt;
    }
    return r;
}

bool VodInfoResponse::namesFilm() const
{
    // Example: an unknown film answered with "info": {} and "movie_data": [] gives an info with no
    // name or title and no movie data, so this is false.
    return (movieData && (movieData->streamId || movieData->name)) || (info && (info->name || info->title));
}

Movie VodInfoResponse::toMovie() const
{
    // Empty records stand in for absent parts so each field read below takes one path; they are
    // only read, never written.
    static const VodInfoData noInfo;
    static const VodMovieData noData;
    const VodInfoData &i = info ? *info : noInfo;
    const VodMovieData &d = movieData ? *movieData : noData;

    Movie m;
    // Without movie data both id and streamId are 0, not a fresh UUID as in
    // MovieResponse::toMovie.
    m.id = QString::number(d.streamId.value_or(0));
    m.num = 0;
    // The info's title wins, then its name, then the movie data's name, then an empty text.
    m.name = i.title ? *i.title : (i.name ? *i.name : d.name.value_or(QString()));
    m.streamType = QStringLiteral("movie");
    m.streamId = d.streamId.value_or(0);
    // coverBig wins over movieImage; the chosen text also becomes the cover below.
    m.streamIcon = i.coverBig ? i.coverBig : i.movieImage;
    if (i.rating) {
        m.rating = XtreamJsonText::doubleToText(*i.rating);
        // Example: a rating of 7.5 gives the five-point rating 3.75; with no rating both stay
        // unset.
        m.rating5based = *i.rating * 0.5;
    }
    m.added = d.added;
    m.categoryId = d.categoryId;
    m.containerExtension = d.containerExtension;
    m.customSid = d.customSid;
    m.directSource = d.directSource;
    m.plot = i.plot;
    m.cast = i.cast;
    m.director = i.director;
    m.genre = i.genre;
    m.releaseDate = i.releaseDate ? i.releaseDate : i.year;
    m.duration = i.duration;
    m.youtubeTrailer = i.youtubeTrailer;
    m.backdropPath = i.backdropPath;
    // Assigned after streamIcon so both hold the same picture.
    m.cover = m.streamIcon;
    if (i.tmdbId)
        m.tmdbId = wholeNumber(*i.tmdbId);
    return m;
}
