/*
 * Formats a date after converting it to local time, using the default locale.
 */
#include "DateFormatting.h"

#include <QLocale>

QString formattedString(const QDateTime &date, const QString &format)
{
    return QLocale().toString(date.toLocalTime(), format);
}
