/*
 * Converts Series to and from JSON, with keys equal to the field names. fromJson reads five
 * required keys, reads the rest as optionals, nests seasons through Season's own reader, and then
 * shortens long texts with TextBounds. toJson builds a QJsonObject, and toCompactJson writes bytes
 * directly. Both writers share one template that lists the keys, so the two outputs keep the same
 * key set and order.
 */
#include "shared/model/Series.h"

#include "shared/model/JsonBytesWriter.h"
#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/model/TextBounds.h"

using namespace Qt::StringLiterals;

// A missing optional key leaves its field as none. The reader decides what happens when a required
// key is absent.
Series Series::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    Series s;
    s.id = r.requiredString("id"_L1);
    s.num = r.requiredInt("num"_L1);
    s.name = r.requiredString("name"_L1);
    s.streamType = r.requiredString("streamType"_L1);
    s.streamId = r.requiredInt("streamId"_L1);
    s.streamIcon = r.optionalString("streamIcon"_L1);
    s.rating = r.optionalString("rating"_L1);
    s.rating5based = r.optionalDouble("rating5based"_L1);
    s.added = r.optionalString("added"_L1);
    s.lastModified = r.optionalString("lastModified"_L1);
    s.categoryId = r.optionalString("categoryId"_L1);
    s.categoryIds = r.optionalIntList("categoryIds"_L1);
    s.containerExtension = r.optionalString("containerExtension"_L1);
    s.customSid = r.optionalString("customSid"_L1);
    s.directSource = r.optionalString("directSource"_L1);
    s.plot = r.optionalString("plot"_L1);
    s.cast = r.optionalString("cast"_L1);
    s.director = r.optionalString("director"_L1);
    s.genre = r.optionalString("genre"_L1);
    s.releaseDate = r.optionalString("releaseDate"_L1);
    s.duration = r.optionalString("duration"_L1);
    s.youtubeTrailer = r.optionalString("youtubeTrailer"_L1);
    s.cover = r.optionalString("cover"_L1);
    s.backdropPath = r.optionalStringList("backdropPath"_L1);
    s.tmdbId = r.optionalInt("tmdbId"_L1);
    // The seasons come from a nested list, each read through Season::fromJson, and a missing key
    // leaves none.
    s.seasons = r.optionalRecordList<Season>("seasons"_L1);
    // bound(Series) shortens only the series' own name, genre, director, cast and plot. Season and
    // episode texts are not touched by this call.
    TextBounds::bound(s);
    return s;
}

namespace {

// The fields of a Series, for either writer.
template<typename Writer> void writeSeriesFields(const Series &series, Writer &w)
{
    // The same key order as Movie, with lastModified after added and seasons last. A field added
    // to Series must also be added to fromJson, or it will not round-trip.
    w.put("id"_L1, series.id)
        .put("num"_L1, series.num)
        .put("name"_L1, series.name)
        .put("streamType"_L1, series.streamType)
        .put("streamId"_L1, series.streamId)
        .putOptional("streamIcon"_L1, series.streamIcon)
        .putOptional("rating"_L1, series.rating)
        .putOptional("rating5based"_L1, series.rating5based)
        .putOptional("added"_L1, series.added)
        .putOptional("lastModified"_L1, series.lastModified)
        .putOptional("categoryId"_L1, series.categoryId)
        .putOptional("categoryIds"_L1, series.categoryIds)
        .putOptional("containerExtension"_L1, series.containerExtension)
        .putOptional("customSid"_L1, series.customSid)
        .putOptional("directSource"_L1, series.directSource)
        .putOptional("plot"_L1, series.plot)
        .putOptional("cast"_L1, series.cast)
        .putOptional("director"_L1, series.director)
        .putOptional("genre"_L1, series.genre)
        .putOptional("releaseDate"_L1, series.releaseDate)
        .putOptional("duration"_L1, series.duration)
        .putOptional("youtubeTrailer"_L1, series.youtubeTrailer)
        .putOptional("cover"_L1, series.cover)
        .putOptional("backdropPath"_L1, series.backdropPath)
        .putOptional("tmdbId"_L1, series.tmdbId)
        .putOptional("seasons"_L1, series.seasons);
}

} // namespace

// The writer collects the fields and take() hands over the object.
QJsonObject Series::toJson() const
{
    JsonWriter w;
    writeSeriesFields(*this, w);
    return w.take();
}

// The lambda fills the byte writer from the shared field list, and write returns the bytes.
QByteArray Series::toCompactJson() const
{
    return JsonBytesWriter::write([this](JsonBytesWriter &w) { writeSeriesFields(*this, w); });
}
