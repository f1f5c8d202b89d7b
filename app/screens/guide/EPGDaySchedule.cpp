/*
 * Turns one local calendar day into bounds in seconds since 1970, keeps and orders the programmes
 * overlapping it, finds the programme for each elapsed hour, and writes clock times. The
 * constructor works out the bounds and, when the zone's offset holds from a day before to a day
 * after, stores it so clockText can use plain arithmetic. The static helpers compare, step and
 * name days relative to a given now.
 */
#include "EPGDaySchedule.h"

#include "app/services/DateFormatting.h"
#include "shared/services/LocalizationManager.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 secondsPerDay = 24 * 60 * 60;
} // namespace

EPGDaySchedule::EPGDaySchedule(const QDateTime &selectedDate)
{
    // Any instant of the same local day gives the same bounds.
    const QDate day = selectedDate.toLocalTime().date();
    m_start = day.startOfDay();
    // The next day's first instant rather than 24 hours on, so a 23 or 25 hour day still ends at
    // the next midnight.
    m_end = day.addDays(1).startOfDay();
    m_startSeconds = double(m_start.toSecsSinceEpoch());
    m_endSeconds = double(m_end.toSecsSinceEpoch());
    // Without valid bounds no offset is stored, and clockText always takes the general path.
    if (!m_start.isValid() || !m_end.isValid())
        return;
    // Offsets change at most twice a year: the same offset at these four
    // instants means none changed in between.
    const int offset = m_start.offsetFromUtc();
    const auto offsetAt = [](qint64 seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).offsetFromUtc();
    };
    if (m_end.offsetFromUtc() == offset && offsetAt(m_start.toSecsSinceEpoch() - secondsPerDay) == offset
        && offsetAt(m_end.toSecsSinceEpoch() + secondsPerDay) == offset)
        m_steadyOffsetSeconds = offset;
}

QString EPGDaySchedule::clockText(double seconds) const
{
    static const QString format = QStringLiteral("HH:mm");
    // The arithmetic is used only inside the span whose offset was checked.
    if (m_steadyOffsetSeconds && seconds >= m_startSeconds - secondsPerDay
        && seconds <= m_endSeconds + secondsPerDay) {
        // Rounded to the millisecond first, as an entry's date is.
        constexpr qint64 msPerDay = secondsPerDay * 1000;
        // Example: 1000.0004 seconds and an offset of 10800 give 1000000 + 10800000 = 11800000 ms,
        // which is "03:16".
        const qint64 local = std::llround(seconds * 1000.0) + qint64(*m_steadyOffsetSeconds) * 1000;
        // The double modulo keeps a negative local time within the day: -3600000 becomes 82800000,
        // which is 23:00.
        const auto ofDay = int(((local % msPerDay) + msPerDay) % msPerDay);
        return QLocale().toString(QTime::fromMSecsSinceStartOfDay(ofDay), format);
    }
    // Any other instant goes through EPGItem::dateAt and formattedString.
    return formattedString(EPGItem::dateAt(seconds), format);
}

QList<EPGItem> EPGDaySchedule::programsForDay(const QList<EPGItem> &items) const
{
    const double start = m_startSeconds;
    const double end = m_endSeconds;
    QList<EPGItem> day;
    for (const EPGItem &item : items) {
        // The overlap is strict: a programme ending exactly at the day's start is left out.
        if (item.startTimestamp < end && item.endTimestamp > start)
            day.append(item);
    }
    // A stable sort keeps equal starts in their input order, which fixes which programme
    // programForHour finds first.
    std::stable_sort(day.begin(), day.end(),
        [](const EPGItem &a, const EPGItem &b) { return a.startTimestamp < b.startTimestamp; });
    return day;
}

std::optional<EPGItem> EPGDaySchedule::programForHour(const QList<EPGItem> &dayPrograms, int hour) const
{
    if (hour < 0 || hour >= hoursPerDay || !m_start.isValid())
        return std::nullopt;
    // Elapsed hours from the day's first instant: hour 3 covers start + 10800 to start + 14400
    // seconds.
    const double hourStart = m_startSeconds + hour * 3600.0;
    const double hourEnd = hourStart + 3600.0;
    for (const EPGItem &item : dayPrograms) {
        // When two programmes share an hour, the one listed first (the earlier start) fills the
        // cell.
        if (item.startTimestamp < hourEnd && item.endTimestamp > hourStart)
            return item;
    }
    return std::nullopt;
}

bool EPGDaySchedule::isCurrentHour(const QDateTime &selectedDate, const QDateTime &now, int hour)
{
    const QDateTime localNow = now.toLocalTime();
    return selectedDate.toLocalTime().date() == localNow.date() && localNow.time().hour() == hour;
}

double EPGDaySchedule::nowOffset(const QDateTime &now, double hourWidth)
{
    const QTime time = now.toLocalTime().time();
    // Seconds are ignored: 14:30 with hourWidth 200 gives 14.5 × 200 = 2900.
    return (time.hour() * 60 + time.minute()) / 60.0 * hourWidth;
}

QDateTime EPGDaySchedule::stepDay(const QDateTime &selectedDate, int days)
{
    // An invalid result leaves the selected date unchanged instead of returning an invalid one.
    const QDateTime stepped = selectedDate.toLocalTime().addDays(days);
    return stepped.isValid() ? stepped : selectedDate;
}

QString EPGDaySchedule::dayTitle(const QDateTime &selectedDate, const QDateTime &now, bool turkish)
{
    const QDate day = selectedDate.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    const AppLanguage language = turkish ? AppLanguage::turkish : AppLanguage::english;
    if (day == today)
        return LocalizationManager::text(LocalizedKey::today, language);
    if (day == today.addDays(1))
        return LocalizationManager::text(LocalizedKey::tomorrow, language);
    if (day == today.addDays(-1))
        return LocalizationManager::text(LocalizedKey::yesterday, language);
    // Any other day is written from `selectedDate` as passed.
    return formattedString(selectedDate, QStringLiteral("dd MMM"));
}
