/*
 * Converts watch-history entries to and from JSON objects and maps the item type to its text form.
 * fromJson reads each field through JsonReader: the identity, type, title, date and position are
 * required and the rest may be absent. It then bounds the title's length. toJson writes the same
 * keys through JsonWriter and leaves out absent optionals.
 */
#include "shared/persistence/WatchHistoryItem.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/model/TextBounds.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString toRaw(WatchHistoryItem::ItemType type)
{
    switch (type) {
    case WatchHistoryItem::ItemType::channel:
        return u"channel"_s;
    case WatchHistoryItem::ItemType::movie:
        return u"movie"_s;
    case WatchHistoryItem::ItemType::series:
        return u"series"_s;
    }
    // Reached only for a value outside the three enumerators, which gives empty text.
    return {};
}

template<> std::optional<WatchHistoryItem::ItemType> fromRaw<WatchHistoryItem::ItemType>(QStringView raw)
{
    if (raw == u"channel")
        return WatchHistoryItem::ItemType::channel;
    if (raw == u"movie")
        return WatchHistoryItem::ItemType::movie;
    if (raw == u"series")
        return WatchHistoryItem::ItemType::series;
    // Matching is exact and case-sensitive, so "Movie" gives nullopt.
    return std::nullopt;
}

bool WatchHistoryItem::hasFiniteTimes() const
{
    // An absent total duration passes; only a present one must be finite.
    return std::isfinite(duration) && (!totalDuration || std::isfinite(*totalDuration));
}

WatchHistoryItem WatchHistoryItem::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    WatchHistoryItem item;
    item.id = r.requiredString("id"_L1);
    item.itemType = r.requiredEnum<ItemType>("itemType"_L1);
    item.title = r.requiredString("title"_L1);
    item.watchedAt = r.requiredDate("watchedAt"_L1);
    item.duration = r.requiredDouble("duration"_L1);
    item.totalDuration = r.optionalDouble("totalDuration"_L1);
    item.imageURL = r.optionalString("imageURL"_L1);
    item.itemId = r.optionalString("itemId"_L1);
    // Only the title is bounded; the ids and the image URL are kept as read.
    TextBounds::bound(item.title, TextBounds::nameLength);
    return item;
}

QJsonObject WatchHistoryItem::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id)
        .put("itemType"_L1, itemType)
        .put("title"_L1, title)
        .put("watchedAt"_L1, watchedAt)
        .put("duration"_L1, duration)
        .putOptional("totalDuration"_L1, totalDuration)
        .putOptional("imageURL"_L1, imageURL)
        .putOptional("itemId"_L1, itemId);
    return w.take();
}
