/*
 * Builds, edits and serialises one personal list. Films and series share one id path through idsOf
 * and channels have their own. add never appends an item already held, and strip removes every
 * copy. The JSON form writes every field and reads each one back as required. Dates go through two
 * helpers as fractional seconds from 2001-01-01 UTC, and encode and decode wrap the per-list
 * objects in one compact array.
 */
#include "MacUserList.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/model/TextBounds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Seconds from 1970-01-01 to 2001-01-01, both UTC.
constexpr double referenceDateOffset = 978307200.0;

double referenceSeconds(const QDateTime &date)
{
    // Example: 2001-01-01 00:00:01.5 UTC is 978307201500 ms, and 978307201.5 minus the offset
    // gives 1.5.
    return double(date.toMSecsSinceEpoch()) / 1000.0 - referenceDateOffset;
}

QDateTime fromReferenceSeconds(double seconds)
{
    // The value is rounded to the nearest millisecond and always comes back in UTC, whatever zone
    // the stored date had. For example, 1.5 gives 978307201500 ms.
    return QDateTime::fromMSecsSinceEpoch(
        qint64(std::llround((seconds + referenceDateOffset) * 1000.0)), Qt::UTC);
}

// Every kind other than movie maps to seriesIds, so add and strip deal with channels before
// calling this.
QList<qint64> &idsOf(MacUserList &list, MacListContentRef::Kind kind)
{
    return kind == MacListContentRef::Kind::movie ? list.movieIds : list.seriesIds;
}

} // namespace

MacUserList MacUserList::makeNew(const QDateTime &now)
{
    MacUserList list;
    list.id = QUuid::createUuid();
    list.icon = QString::fromLatin1(defaultIcon);
    list.accentHex = QString::fromLatin1(defaultAccentHex);
    list.createdAt = now;
    list.updatedAt = now;
    return list;
}

QString MacUserList::bounded(const QString &text, qsizetype length)
{
    return TextBounds::cut(text, length);
}

bool MacUserList::contains(const MacListContentRef &item) const
{
    switch (item.kind) {
    case MacListContentRef::Kind::movie:
        return movieIds.contains(item.streamId);
    case MacListContentRef::Kind::series:
        return seriesIds.contains(item.streamId);
    case MacListContentRef::Kind::channel:
        return channelIds.contains(item.channelId);
    }
    // Reached only for a kind value outside the listed cases.
    return false;
}

void MacUserList::add(const MacListContentRef &item)
{
    if (contains(item))
        return;
    if (item.kind == MacListContentRef::Kind::channel)
        channelIds.append(item.channelId);
    else
        idsOf(*this, item.kind).append(item.streamId);
}

void MacUserList::strip(const MacListContentRef &item)
{
    // Neither add nor strip touches updatedAt.
    if (item.kind == MacListContentRef::Kind::channel)
        channelIds.removeAll(item.channelId);
    else
        idsOf(*this, item.kind).removeAll(item.streamId);
}

QJsonObject MacUserList::toJson() const
{
    // JsonWriter keeps dates to whole seconds; the stored form wants the
    // fractions, so the dates go in as numbers.
    JsonWriter writer;
    writer.put("id"_L1, id)
        .put("name"_L1, name)
        .put("note"_L1, note)
        .put("icon"_L1, icon)
        .put("accentHex"_L1, accentHex)
        .put("movieIds"_L1, movieIds)
        .put("seriesIds"_L1, seriesIds)
        .put("channelIds"_L1, channelIds)
        .put("createdAt"_L1, referenceSeconds(createdAt))
        .put("updatedAt"_L1, referenceSeconds(updatedAt));
    return writer.take();
}

MacUserList MacUserList::fromJson(const QJsonObject &object)
{
    const JsonReader reader(object);
    MacUserList list;
    // A missing or mistyped key throws. Name and note are read at full length and cut only when
    // shown.
    list.id = reader.requiredUuid("id"_L1);
    list.name = reader.requiredString("name"_L1);
    list.note = reader.requiredString("note"_L1);
    list.icon = reader.requiredString("icon"_L1);
    list.accentHex = reader.requiredString("accentHex"_L1);
    list.movieIds = reader.requiredIntList("movieIds"_L1);
    list.seriesIds = reader.requiredIntList("seriesIds"_L1);
    list.channelIds = reader.requiredStringList("channelIds"_L1);
    list.createdAt = fromReferenceSeconds(reader.requiredDouble("createdAt"_L1));
    list.updatedAt = fromReferenceSeconds(reader.requiredDouble("updatedAt"_L1));
    return list;
}

QByteArray MacUserList::encode(const QList<MacUserList> &lists)
{
    QJsonArray array;
    for (const MacUserList &list : lists)
        array.append(list.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<MacUserList> MacUserList::decode(const QByteArray &bytes)
{
    // An empty array decodes to no lists; one bad element fails the whole value.
    return JsonReader::decodeArrayBytes<MacUserList>(bytes);
}
