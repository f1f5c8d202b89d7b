#include "shared/model/Channel.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

Channel Channel::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    Channel c;
    c.id = r.requiredString("id"_L1);
    c.num = r.requiredInt("num"_L1);
    c.name = r.requiredString("name"_L1);
    c.streamType = r.requiredString("streamType"_L1);
    c.streamId = r.optionalInt("streamId"_L1);
    c.streamIcon = r.optionalString("streamIcon"_L1);
    c.epgChannelId = r.optionalString("epgChannelId"_L1);
    c.added = r.optionalString("added"_L1);
    c.categoryId = r.optionalString("categoryId"_L1);
    c.categoryName = r.optionalString("categoryName"_L1);
    c.containerExtension = r.optionalString("containerExtension"_L1);
    c.customSid = r.optionalString("customSid"_L1);
    c.tvArchive = r.optionalInt("tvArchive"_L1);
    c.directSource = r.optionalString("directSource"_L1);
    c.tvArchiveDuration = r.optionalInt("tvArchiveDuration"_L1);
    c.streamURL = r.optionalString("streamURL"_L1);
    return c;
}

QJsonObject Channel::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id)
        .put("num"_L1, num)
        .put("name"_L1, name)
        .put("streamType"_L1, streamType)
        .putOptional("streamId"_L1, streamId)
        .putOptional("streamIcon"_L1, streamIcon)
        .putOptional("epgChannelId"_L1, epgChannelId)
        .putOptional("added"_L1, added)
        .putOptional("categoryId"_L1, categoryId)
        .putOptional("categoryName"_L1, categoryName)
        .putOptional("containerExtension"_L1, containerExtension)
        .putOptional("customSid"_L1, customSid)
        .putOptional("tvArchive"_L1, tvArchive)
        .putOptional("directSource"_L1, directSource)
        .putOptional("tvArchiveDuration"_L1, tvArchiveDuration)
        .putOptional("streamURL"_L1, streamURL);
    return w.take();
}

ChannelCategory ChannelCategory::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    ChannelCategory c;
    c.id = r.requiredString("id"_L1);
    c.categoryName = r.requiredString("categoryName"_L1);
    c.categoryId = r.requiredString("categoryId"_L1);
    c.parentId = r.optionalInt("parentId"_L1);
    return c;
}

QJsonObject ChannelCategory::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id)
        .put("categoryName"_L1, categoryName)
        .put("categoryId"_L1, categoryId)
        .putOptional("parentId"_L1, parentId);
    return w.take();
}
