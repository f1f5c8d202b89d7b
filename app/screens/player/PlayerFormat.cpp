/*
 * Formats seconds as player clock text, using the short form below an hour.
 */
#include "PlayerFormat.h"

#include <cmath>

QString PlayerFormat::formatTime(double seconds)
{
    // Outside 0 … 2^63 the truncation to a whole count is undefined.
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= 9.2e18)
        return QStringLiteral("0:00");
    const qint64 s = qint64(seconds);
    if (s < 3600)
        return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    // 3725.9 s truncates to 3725, which is 1 hour, 62 − 60 = 2 minutes and 5 seconds, so
    // "1:02:05".
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 - (s / 3600) * 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
