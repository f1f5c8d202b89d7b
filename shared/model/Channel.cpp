/*
 * Converts Channel and ChannelCategory records to and from JSON. Channel::fromJson requires id,
 * num, name and streamType, reads every other key as optional, and then passes the record to
 * TextBounds::bound. Channel's keys are listed once, in writeChannelFields. Both toJson, which
 * builds a QJsonObject, and toCompactJson, which writes bytes through JsonBytesWriter, use that
 * list, so the two forms carry the same keys. ChannelCategory is read and written separately.
 */
#include "shared/model/Channel.h"

#include "shared/model/JsonBytesWriter.h"
#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/model/TextBounds.h"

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
    TextBounds::bound(c);
    return c;
}

namespace {

// The fields of a Channel, for either writer.
template<typename Writer> void writeChannelFields(const Channel &channel, Writer &w)
{
    // The order of these calls does not set the order of keys in the output: JsonBytesWriter::take
    // sorts its entries by key bytes, as QJsonObject keeps them.
    w.put("id"_L1, channel.id)
        .put("num"_L1, channel.num)
        .put("name"_L1, channel.name)
        .put("streamType"_L1, channel.streamType)
        .putOptional("streamId"_L1, channel.streamId)
        .putOptional("streamIcon"_L1, channel.streamIcon)
        .putOptional("epgChannelId"_L1, channel.epgChannelId)
        .putOptional("added"_L1, channel.added)
        .putOptional("categoryId"_L1, channel.categoryId)
        .putOptional("categoryName"_L1, channel.categoryName)
        .putOptional("containerExtension"_L1, channel.containerExtension)
        .putOptional("customSid"_L1, channel.customSid)
        .putOptional("tvArchive"_L1, channel.tvArchive)
        .putOptional("directSource"_L1, channel.directSource)
        .putOptional("tvArchiveDuration"_L1, channel.tvArchiveDuration)
        .putOptional("streamURL"_L1, channel.streamURL);
}

} // namespace

QJsonObject Channel::toJson() const
{
    JsonWriter w;
    writeChannelFields(*this, w);
    return w.take();
}

QByteArray Channel::toCompactJson() const
{
    // JsonBytesWriter::write hands its writer to the lambda, which fills it with the same fields
    // toJson writes.
    return JsonBytesWriter::write([this](JsonBytesWriter &w) { writeChannelFields(*this, w); });
}

ChannelCategory ChannelCategory::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    ChannelCategory c;
    c.id = r.requiredString("id"_L1);
    c.categoryName = r.requiredString("categoryName"_L1);
    c.categoryId = r.requiredString("categoryId"_L1);
    c.parentId = r.optionalInt("parentId"_L1);
    // Unlike Channel::fromJson, this does not pass the record through TextBounds::bound.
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
