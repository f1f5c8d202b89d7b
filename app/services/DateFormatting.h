#pragma once

#include <QDateTime>
#include <QString>

// `date` in the system's time zone, written with `format`, a date pattern
// such as "HH:mm" or "dd MMM" (Qt's pattern letters, which agree with the
// date-format pattern letters for hours, minutes, days, months and years),
// with month and day names in the default locale.
QString formattedString(const QDateTime &date, const QString &format);
