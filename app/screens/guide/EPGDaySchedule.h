#pragma once

#include "shared/model/EPGItem.h"

#include <QDateTime>
#include <QList>

#include <optional>

// Where the programmes of a channel fall in the 24 hour cells of one day of
// the guide, in the system's time zone. Hours are elapsed hours from the
// day's first instant, so on a day with a clock change the last cell (or
// two) reaches into the next day or stops short of it.
class EPGDaySchedule
{
public:
    static constexpr int hoursPerDay = 24;

    // `selectedDate` is any instant of the day to show.
    explicit EPGDaySchedule(const QDateTime &selectedDate);

    QDateTime dayStart() const { return m_start; }
    QDateTime dayEnd() const { return m_end; }

    // The programmes overlapping the day (strictly), by start time; equal
    // starts keep their order in `items`.
    QList<EPGItem> programsForDay(const QList<EPGItem> &items) const;
    // The first programme of `dayPrograms` (as programsForDay orders them)
    // that overlaps hour `hour`; none outside 0...23.
    std::optional<EPGItem> programForHour(const QList<EPGItem> &dayPrograms, int hour) const;

    // "HH:mm" of an instant in the system's time zone, as formattedString
    // writes it; empty for an instant that is not a number.
    QString clockText(double seconds) const;

    // True when `selectedDate` lies in the day of `now` and `hour` is the
    // hour of `now`.
    static bool isCurrentHour(const QDateTime &selectedDate, const QDateTime &now, int hour);
    // Distance of `now` from the start of the timeline: hours and minutes of
    // the clock, in units of `hourWidth`.
    static double nowOffset(const QDateTime &now, double hourWidth);
    // The same instant one day later or earlier by the calendar (the clock
    // time carries over); unchanged when no such date exists.
    static QDateTime stepDay(const QDateTime &selectedDate, int days);
    // "Bugün"/"Today", "Yarın"/"Tomorrow", "Dün"/"Yesterday", else "dd MMM".
    static QString dayTitle(const QDateTime &selectedDate, const QDateTime &now, bool turkish);

private:
    QDateTime m_start;
    QDateTime m_end;
    // The bounds as seconds since 1970, read once: a local time's seconds
    // are worked out through the time zone on every read.
    double m_startSeconds = 0;
    double m_endSeconds = 0;
    // The zone's offset from UTC from a day before this day to a day after
    // it, when it is the same throughout: clock times in that span are then
    // worked out here instead of asking the time zone, which reads its rules
    // file again on every question.
    std::optional<int> m_steadyOffsetSeconds;
};
