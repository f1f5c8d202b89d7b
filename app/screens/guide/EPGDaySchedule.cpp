#include "EPGDaySchedule.h"

#include "app/services/DateFormatting.h"

#include <algorithm>

EPGDaySchedule::EPGDaySchedule(const QDateTime &selectedDate)
{
    const QDate day = selectedDate.toLocalTime().date();
    m_start = day.startOfDay();
    m_end = day.addDays(1).startOfDay();
    m_startSeconds = double(m_start.toSecsSinceEpoch());
    m_endSeconds = double(m_end.toSecsSinceEpoch());
}

QList<EPGItem> EPGDaySchedule::programsForDay(const QList<EPGItem> &items) const
{
    const double start = m_startSeconds;
    const double end = m_endSeconds;
    QList<EPGItem> day;
    for (const EPGItem &item : items) {
        if (item.startTimestamp < end && item.endTimestamp > start)
            day.append(item);
    }
    std::stable_sort(day.begin(), day.end(),
        [](const EPGItem &a, const EPGItem &b) { return a.startTimestamp < b.startTimestamp; });
    return day;
}

std::optional<EPGItem> EPGDaySchedule::programForHour(const QList<EPGItem> &dayPrograms, int hour) const
{
    if (hour < 0 || hour >= hoursPerDay || !m_start.isValid())
        return std::nullopt;
    const double hourStart = m_startSeconds + hour * 3600.0;
    const double hourEnd = hourStart + 3600.0;
    for (const EPGItem &item : dayPrograms) {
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
    return (time.hour() * 60 + time.minute()) / 60.0 * hourWidth;
}

QDateTime EPGDaySchedule::stepDay(const QDateTime &selectedDate, int days)
{
    const QDateTime stepped = selectedDate.toLocalTime().addDays(days);
    return stepped.isValid() ? stepped : selectedDate;
}

QString EPGDaySchedule::dayTitle(const QDateTime &selectedDate, const QDateTime &now, bool turkish)
{
    const QDate day = selectedDate.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return turkish ? QStringLiteral("Bugün") : QStringLiteral("Today");
    if (day == today.addDays(1))
        return turkish ? QStringLiteral("Yarın") : QStringLiteral("Tomorrow");
    if (day == today.addDays(-1))
        return turkish ? QStringLiteral("Dün") : QStringLiteral("Yesterday");
    return formattedString(selectedDate, QStringLiteral("dd MMM"));
}
