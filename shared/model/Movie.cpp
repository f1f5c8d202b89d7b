/*
 * Converts Movie to and from JSON, with keys equal to the field names. fromJson reads five
 * required keys and the rest through the optional readers, then shortens long texts with
 * TextBounds. toJson builds a QJsonObject, and toCompactJson writes bytes directly. Both writers
 * go through one shared template that lists the keys, so the two outputs carry the same keys in
 * the same order.
 */
#include "shared/model/Movie.h"

#include "shared/model/JsonBytesWriter.h"
#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/model/TextBounds.h"

using namespace Qt::StringLiterals;

// A missing optional key leaves its field as none rather than failing. What a missing required key
// does is decided by JsonReader.
Movie Movie::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    Movie m;
    m.id = r.requiredString("id"_L1);
    m.num = r.requiredInt("num"_L1);
    m.name = r.requiredString("name"_L1);
    m.streamType = r.requiredString("streamType"_L1);
    m.streamId = r.requiredInt("streamId"_L1);
    m.streamIcon = r.optionalString("streamIcon"_L1);
    m.rating = r.optionalString("rating"_L1);
    m.rating5based = r.optionalDouble("rating5based"_L1);
    m.added = r.optionalString("added"_L1);
    m.categoryId = r.optionalString("categoryId"_L1);
    m.categoryIds = r.optionalIntList("categoryIds"_L1);
    m.containerExtension = r.optionalString("containerExtension"_L1);
    m.customSid = r.optionalString("customSid"_L1);
    m.directSource = r.optionalString("directSource"_L1);
    m.plot = r.optionalString("plot"_L1);
    m.cast = r.optionalString("cast"_L1);
    m.director = r.optionalString("director"_L1);
    m.genre = r.optionalString("genre"_L1);
    m.releaseDate = r.optionalString("releaseDate"_L1);
    m.duration = r.optionalString("duration"_L1);
    m.youtubeTrailer = r.optionalString("youtubeTrailer"_L1);
    m.cover = r.optionalString("cover"_L1);
    m.backdropPath = r.optionalStringList("backdropPath"_L1);
    m.tmdbId = r.optionalInt("tmdbId"_L1);
    m.streamURL = r.optionalString("streamURL"_L1);
    // Bounding runs after every field is read, so each Movie leaving fromJson has name, genre,
    // director, cast and plot within the TextBounds limits. The id, the URLs and the other texts
    // are left as read.
    TextBounds::bound(m);
    return m;
}

namespace {

// The fields of a Movie, for either writer.
template<typename Writer> void writeMovieFields(const Movie &movie, Writer &w)
{
    // The five required fields always go through put, and every optional member goes through
    // putOptional. A field added to Movie has to be added both here and in fromJson, or it will
    // not round-trip.
    w.put("id"_L1, movie.id)
        .put("num"_L1, movie.num)
        .put("name"_L1, movie.name)
        .put("streamType"_L1, movie.streamType)
        .put("streamId"_L1, movie.streamId)
        .putOptional("streamIcon"_L1, movie.streamIcon)
        .putOptional("rating"_L1, movie.rating)
        .putOptional("rating5based"_L1, movie.rating5based)
        .putOptional("added"_L1, movie.added)
        .putOptional("categoryId"_L1, movie.categoryId)
        .putOptional("categoryIds"_L1, movie.categoryIds)
        .putOptional("containerExtension"_L1, movie.containerExtension)
        .putOptional("customSid"_L1, movie.customSid)
        .putOptional("directSource"_L1, movie.directSource)
        .putOptional("plot"_L1, movie.plot)
        .putOptional("cast"_L1, movie.cast)
        .putOptional("director"_L1, movie.director)
        .putOptional("genre"_L1, movie.genre)
        .putOptional("releaseDate"_L1, movie.releaseDate)
        .putOptional("duration"_L1, movie.duration)
        .putOptional("youtubeTrailer"_L1, movie.youtubeTrailer)
        .putOptional("cover"_L1, movie.cover)
        .putOptional("backdropPath"_L1, movie.backdropPath)
        .putOptional("tmdbId"_L1, movie.tmdbId)
        .putOptional("streamURL"_L1, movie.streamURL);
}

} // namespace

// The writer collects the fields and take() hands over the finished object.
QJsonObject Movie::toJson() const
{
    JsonWriter w;
    writeMovieFields(*this, w);
    return w.take();
}

// The lambda fills the byte writer through the same field list as toJson, and write returns the
// collected bytes.
QByteArray Movie::toCompactJson() const
{
    return JsonBytesWriter::write([this](JsonBytesWriter &w) { writeMovieFields(*this, w); });
}
