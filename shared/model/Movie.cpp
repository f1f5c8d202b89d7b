#include "shared/model/Movie.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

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
    return m;
}

QJsonObject Movie::toJson() const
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
        .putOptional("streamURL"_L1, streamURL);
    return w.take();
}
