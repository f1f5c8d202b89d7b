#include "DetailText.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace DetailText {

QString formatTime(double seconds)
{
    qint64 whole = 0;
    if (std::isfinite(seconds) && seconds > 0) {
        // 2^63 itself is not representable as qint64; stay below it.
        constexpr double limit = 9.2e18;
        whole = seconds >= limit ? qint64(limit) : qint64(std::trunc(seconds));
    }
    if (whole < 3600)
        return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
    return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, (whole % 3600) / 60, whole % 60);
}

QString initials(const QString &name)
{
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString result;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        result += words.at(i).left(1);
    return result;
}

} // namespace DetailText
