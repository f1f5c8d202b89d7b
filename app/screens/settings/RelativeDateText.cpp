#include "RelativeDateText.h"

#include <cstdlib>

namespace {

struct Unit
{
    qint64 seconds;
    const char *turkish;
    const char *englishOne;
    const char *englishMany;
};

// The abbreviated unit names of each language.
constexpr Unit kUnits[] = {
    { 365 * 86400, "yıl", "yr.", "yr." },
    { 30 * 86400, "ay", "mo.", "mo." },
    { 7 * 86400, "hf.", "wk.", "wk." },
    { 86400, "gün", "day", "days" },
    { 3600, "sa.", "hr.", "hr." },
    { 60, "dk.", "min.", "min." },
    { 1, "sn.", "sec.", "sec." },
};

} // namespace

namespace RelativeDateText {

QString text(const QDateTime &date, const QDateTime &now, bool turkish)
{
    const qint64 offset = now.secsTo(date); // negative: in the past
    const bool future = offset > 0;
    const qint64 distance = std::llabs(offset);

    const Unit *unit = &kUnits[std::size(kUnits) - 1];
    for (const Unit &candidate : kUnits) {
        if (distance >= candidate.seconds) {
            unit = &candidate;
            break;
        }
    }
    const qint64 count = distance / unit->seconds;
    const QString number = QString::number(count);
    if (turkish) {
        const QString name = QString::fromUtf8(unit->turkish);
        return number + u' ' + name + (future ? QStringLiteral(" sonra") : QStringLiteral(" önce"));
    }
    const QString name = QString::fromUtf8(count == 1 ? unit->englishOne : unit->englishMany);
    return future ? QStringLiteral("in ") + number + u' ' + name
                  : number + u' ' + name + QStringLiteral(" ago");
}

} // namespace RelativeDateText
