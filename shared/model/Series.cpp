#include "shared/model/Series.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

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
    s.seasons = r.optionalRecordList<Season>("seasons"_L1);
    return s;
}

QJsonObject Series::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id)
        .put("num"_L1, num)
        .put("name"_L1, name)
        .put("streamType"_L1, streamType)
        .put("streamId"_L1, streamId)
        .putOptional("streamIcon"_L1, streamIcon)
        .putOptional("rating"_L1, rating)
        .putOptional("rating5based"_L1, rating5based)
        .putOptional("added"_L1, added)
        .putOptional("lastModified"_L1, lastModified)
        .putOptional("categoryId"_L1, categoryId)
        .putOptional("categoryIds"_L1, categoryIds)
        .putOptional("containerExtension"_L1, containerExtension)
        .putOptional("customSid"_L1, customSid)
        .putOptional("directSource"_L1, directSource)
        .putOptional("plot"_L1, plot)
        .putOptional("cast"_L1, cast)
        .putOptional("director"_L1, director)
        .putOptional("genre"_L1, genre)
        .putOptional("releaseDate"_L1, releaseDate)
        .putOptional("duration"_L1, duration)
        .putOptional("youtubeTrailer"_L1, youtubeTrailer)
        .putOptional("cover"_L1, cover)
        .putOptional("backdropPath"_L1, backdropPath)
        .putOptional("tmdbId"_L1, tmdbId)
        .putOptional("seasons"_L1, seasons);
    return w.take();
}
