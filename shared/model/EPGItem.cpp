#include "shared/model/EPGItem.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

unsigned daysInMonth(int year, int month)
{
    static constexpr unsigned lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month == 2 && (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)))
        return 29;
    return lengths[month - 1];
}

// Offset from UTC, in seconds, that the current zone has at an instant.
long offsetAt(time_t instant)
{
    struct tm parts;
    if (!localtime_r(&instant, &parts))
        return 0;
    return parts.tm_gmtoff;
}

// Per-thread memory of the zone offsets around recently seen local days.
// Each slot holds the offset in force shortly before a local day begins and
// shortly after it ends: when both agree, every wall time of that day has
// that offset (clock changes are months apart); when they differ, the day
// holds a change and each wall time is resolved on its own.
//
// The zone is the one the C library holds: its settings are re-read when the
// TZ variable changes, and at most once a second otherwise (so a change of
// the system zone is seen promptly while a guide of hundreds of thousands of
// entries costs a handful of zone look-ups).
class ZoneOffsets
{
public:
    long offsetForLocal(qint64 day, qint64 localSeconds)
    {
        refreshIfZoneChanged();
        Slot &slot = m_slots[size_t(day) % SlotCount];
        if (!slot.valid || slot.day != day) {
            const qint64 midnight = day * 86400;
            slot.day = day;
            slot.before = offsetAt(time_t(midnight - Margin));
            slot.after = offsetAt(time_t(midnight + 86400 + Margin));
            slot.valid = true;
        }
        if (slot.before == slot.after)
            return slot.before;
        // A clock change falls on this day. Prefer the offset in force
        // before it: that gives the first of two repeated wall times and
        // reads a skipped wall time as if the clock had not changed yet.
        if (offsetAt(time_t(localSeconds - slot.before)) == slot.before)
            return slot.before;
        if (offsetAt(time_t(localSeconds - slot.after)) == slot.after)
            return slot.after;
        return slot.before;
    }

private:
    static constexpr size_t SlotCount = 8;
    // Larger than any offset from UTC a zone has had.
    static constexpr qint64 Margin = 16 * 3600;

    struct Slot
    {
        bool valid = false;
        qint64 day = 0;
        long before = 0;
        long after = 0;
    };

    void refreshIfZoneChanged()
    {
        const char *tz = std::getenv("TZ");
        const bool tzSet = tz != nullptr;
        bool changed
            = !m_initialised || tzSet != m_tzSet || (tzSet && std::strcmp(tz, m_tz.constData()) != 0);
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        if (now.tv_sec != m_checkedAt)
            changed = true;
        if (!changed)
            return;
        m_initialised = true;
        m_tzSet = tzSet;
        m_tz = tzSet ? QByteArray(tz) : QByteArray();
        m_checkedAt = now.tv_sec;
        tzset();
        for (Slot &slot : m_slots)
            slot.valid = false;
    }

    Slot m_slots[SlotCount];
    bool m_initialised = false;
    bool m_tzSet = false;
    QByteArray m_tz;
    time_t m_checkedAt = 0;
};

thread_local ZoneOffsets zoneOffsets;

int twoDigits(const QChar *p, bool *ok)
{
    const char16_t a = p[0].unicode();
    const char16_t b = p[1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9') {
        *ok = false;
        return 0;
    }
    return (a - u'0') * 10 + (b - u'0');
}

} // namespace

double EPGItem::wallClockTimestamp(QStringView text)
{
    // yyyy-MM-dd HH:mm:ss, nothing more and nothing less.
    if (text.size() != 19)
        return 0;
    const QChar *p = text.data();
    if (p[4] != u'-' || p[7] != u'-' || p[10] != u' ' || p[13] != u':' || p[16] != u':')
        return 0;
    bool ok = true;
    const int year = twoDigits(p, &ok) * 100 + twoDigits(p + 2, &ok);
    const int month = twoDigits(p + 5, &ok);
    const int day = twoDigits(p + 8, &ok);
    const int hour = twoDigits(p + 11, &ok);
    const int minute = twoDigits(p + 14, &ok);
    const int second = twoDigits(p + 17, &ok);
    if (!ok || year < 1 || month < 1 || month > 12 || day < 1 || unsigned(day) > daysInMonth(year, month)
        || hour > 23 || minute > 59 || second > 59)
        return 0;
    const qint64 days = daysFromCivil(year, unsigned(month), unsigned(day));
    const qint64 local = days * 86400 + hour * 3600 + minute * 60 + second;
    return double(local - zoneOffsets.offsetForLocal(days, local));
}

EPGItem::EPGItem(QString id, QString title, QString start, QString end, std::optional<QString> description,
    QString epgId, QString channelId, std::optional<bool> hasArchive, std::optional<bool> nowPlaying)
    : id(std::move(id))
    , title(std::move(title))
    , start(std::move(start))
    , end(std::move(end))
    , description(std::move(description))
    , epgId(std::move(epgId))
    , channelId(std::move(channelId))
    , startTimestamp(wallClockTimestamp(this->start))
    , endTimestamp(wallClockTimestamp(this->end))
    , hasArchive(hasArchive)
    , nowPlaying(nowPlaying)
{ }

// Decoded entries carry whatever number was stored; one that names no
// representable moment (not finite, or beyond the range of dates) gives an
// invalid date instead of an undefined conversion.
QDateTime EPGItem::dateAt(double seconds)
{
    constexpr double limitSeconds = 9.0e15 / 1000.0;
    if (!std::isfinite(seconds) || std::fabs(seconds) > limitSeconds)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

QDateTime EPGItem::startDate() const
{
    return dateAt(startTimestamp);
}

QDateTime EPGItem::endDate() const
{
    return dateAt(endTimestamp);
}

EPGItem EPGItem::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    EPGItem e;
    e.id = r.requiredString("id"_L1);
    e.title = r.requiredString("title"_L1);
    e.start = r.requiredString("start"_L1);
    e.end = r.requiredString("end"_L1);
    e.description = r.optionalString("description"_L1);
    e.epgId = r.requiredString("epgId"_L1);
    e.channelId = r.requiredString("channelId"_L1);
    e.startTimestamp = r.requiredDouble("startTimestamp"_L1);
    e.endTimestamp = r.requiredDouble("endTimestamp"_L1);
    e.hasArchive = r.optionalBool("hasArchive"_L1);
    e.nowPlaying = r.optionalBool("nowPlaying"_L1);
    return e;
}

QJsonObject EPGItem::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id)
        .put("title"_L1, title)
        .put("start"_L1, start)
        .put("end"_L1, end)
        .putOptional("description"_L1, description)
        .put("epgId"_L1, epgId)
        .put("channelId"_L1, channelId)
        .put("startTimestamp"_L1, startTimestamp)
        .put("endTimestamp"_L1, endTimestamp)
        .putOptional("hasArchive"_L1, hasArchive)
        .putOptional("nowPlaying"_L1, nowPlaying);
    return w.take();
}

EPGListings EPGListings::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    const QJsonObject listings = r.requiredObject("epgListings"_L1);
    EPGListings result;
    for (auto it = listings.constBegin(); it != listings.constEnd(); ++it) {
        try {
            const QJsonValue value = it.value();
            if (value.isNull())
                throw JsonDecodeError(JsonDecodeError::Kind::valueNotFound, QString());
            if (!value.isArray())
                throw JsonDecodeError(JsonDecodeError::Kind::typeMismatch, QString(), u"expected an array"_s);
            result.epgListings.insert(it.key(), JsonReader::decodeArray<EPGItem>(value.toArray()));
        } catch (JsonDecodeError &error) {
            error.prependPath(it.key());
            error.prependPath(u"epgListings"_s);
            throw;
        }
    }
    return result;
}

QJsonObject EPGListings::toJson() const
{
    QJsonObject listings;
    for (auto it = epgListings.constBegin(); it != epgListings.constEnd(); ++it)
        listings.insert(it.key(), JsonWriter::encodeArray(it.value()));
    JsonWriter w;
    w.put("epgListings"_L1, listings);
    return w.take();
}
