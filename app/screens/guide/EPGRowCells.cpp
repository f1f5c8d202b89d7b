/*
 * Fills and queries one row's hour cells; m_filledHours holds one bit per hour, so once set an
 * hour counts as a programme even with an empty title.
 */
#include "EPGRowCells.h"

EPGRowCells::EPGRowCells()
    : m_titles(hours)
    , m_timeRanges(hours)
{ }

void EPGRowCells::setProgramme(int hour, const QString &title, const QString &timeRange)
{
    // Hours outside 0 to 23 are ignored.
    if (hour < 0 || hour >= hours)
        return;
    m_titles[hour] = title;
    m_timeRanges[hour] = timeRange;
    m_filledHours |= 1 << hour;
}

EPGRowCells::Shown EPGRowCells::shownAt(int hour, bool loadingRow, bool errorRow) const
{
    if (hour < 0 || hour >= hours)
        return Shown::Nothing;
    if (hasProgramme(hour))
        return Shown::Programme;
    if (loadingRow)
        return Shown::Placeholder;
    if (errorRow)
        return Shown::Warning;
    return Shown::Nothing;
}
