/*
 * Converts EpisodeInfo and Episode records to and from JSON objects. Every EpisodeInfo key is
 * optional. Episode requires id, num, title and containerExtension, and reads its nested info
 * object as an optional EpisodeInfo record. Each fromJson passes its result to TextBounds::bound
 * before returning it. Each toJson writes the same keys with JsonWriter, using putOptional for
 * every optional field.
 */
#include "shared/model/Episode.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/model/TextBounds.h"

using namespace Qt::StringLiterals;

EpisodeInfo EpisodeInfo::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    EpisodeInfo i;
    i.tmdbId = r.optionalInt("tmdbId"_L1);
    i.releasedate = r.optionalString("releasedate"_L1);
    i.plot = r.optionalString("plot"_L1);
    i.duration = r.optionalString("duration"_L1);
    i.videoQuality = r.optionalString("videoQuality"_L1);
    i.audio = r.optionalString("audio"_L1);
    i.audioChannels = r.optionalString("audioChannels"_L1);
    i.rating = r.optionalString("rating"_L1);
    // The one floating-point field here; tmdbId is read as an integer.
    i.rating5based = r.optionalDouble("rating5based"_L1);
    TextBounds::bound(i);
    return i;
}

QJsonObject EpisodeInfo::toJson() const
{
    JsonWriter w;
    w.putOptional("tmdbId"_L1, tmdbId)
        .putOptional("releasedate"_L1, releasedate)
        .putOptional("plot"_L1, plot)
        .putOptional("duration"_L1, duration)
        .putOptional("videoQuality"_L1, videoQuality)
        .putOptional("audio"_L1, audio)
        .putOptional("audioChannels"_L1, audioChannels)
        .putOptional("rating"_L1, rating)
        .putOptional("rating5based"_L1, rating5based);
    return w.take();
}

Episode Episode::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    Episode e;
    e.id = r.requiredString("id"_L1);
    e.num = r.requiredInt("num"_L1);
    e.title = r.requiredString("title"_L1);
    e.containerExtension = r.requiredString("containerExtension"_L1);
    // The optional record is converted into a HeapOptional, so an episode without info holds only
    // a null pointer.
    e.info = r.optionalRecord<EpisodeInfo>("info"_L1);
    e.customSid = r.optionalString("customSid"_L1);
    e.added = r.optionalString("added"_L1);
    e.season = r.optionalInt("season"_L1);
    e.cover = r.optionalString("cover"_L1);
    e.streamURL = r.optionalString("streamURL"_L1);
    TextBounds::bound(e);
    return e;
}

QJsonObject Episode::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id)
        .put("num"_L1, num)
        .put("title"_L1, title)
        .put("containerExtension"_L1, containerExtension)
        .putOptional("info"_L1, info.toOptional())
        .putOptional("customSid"_L1, customSid)
        .putOptional("added"_L1, added)
        .putOptional("season"_L1, season)
        .putOptional("cover"_L1, cover)
        .putOptional("streamURL"_L1, streamURL);
    return w.take();
}
