#pragma once

#include <QDateTime>
#include <QString>

// The abbreviated relative text of a date seen from `now`, in Turkish or
// English: the largest unit that fits a whole number (years of 365 days,
// months of 30, weeks, days, hours, minutes, seconds), e.g. "3 hr. ago",
// "in 2 days", "3 sa. önce", "2 gün sonra". A date less than a second away
// reads as 0 seconds past.
namespace RelativeDateText {

QString text(const QDateTime &date, const QDateTime &now, bool turkish);

} // namespace RelativeDateText
