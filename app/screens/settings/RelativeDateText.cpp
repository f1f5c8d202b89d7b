/*
 * Turns the distance between two moments into a count of the largest unit that fits a whole
 * number. The unit, past and future words come from the localization texts of the chosen language.
 */
#include "RelativeDateText.h"

#include "shared/services/LocalizationManager.h"

#include <cstdlib>

namespace {

// One step of the unit scale: its length in seconds and the keys for a count of one and for any
// other count. Only days have a separate singular key.
struct Unit
{
    qint64 seconds;
    LocalizedKey one;
    LocalizedKey many;
};

// The abbreviated unit names, the largest first.
constexpr Unit kUnits[] = {
    { 365 * 86400, LocalizedKey::relativeYears, LocalizedKey::relativeYears },
    { 30 * 86400, LocalizedKey::relativeMonths, LocalizedKey::relativeMonths },
    { 7 * 86400, LocalizedKey::relativeWeeks, LocalizedKey::relativeWeeks },
    { 86400, LocalizedKey::relativeDay, LocalizedKey::relativeDays },
    { 3600, LocalizedKey::relativeHours, LocalizedKey::relativeHours },
    { 60, LocalizedKey::relativeMinutes, LocalizedKey::relativeMinutes },
    { 1, LocalizedKey::relativeSeconds, LocalizedKey::relativeSeconds },
};

} // namespace

namespace RelativeDateText {

QString text(const QDateTime &date, const QDateTime &now, bool turkish)
{
    const AppLanguage language = turkish ? AppLanguage::turkish : AppLanguage::english;
    const auto word = [language](LocalizedKey key) { return LocalizationManager::text(key, language); };
    const qint64 offset = now.secsTo(date); // negative: in the past
    const bool future = offset > 0;
    const qint64 distance = std::llabs(offset);

    // Starts at the seconds unit so that a distance of zero still has a unit. The loop keeps the
    // first, and so largest, unit not longer than the distance. Example: 10000 seconds passes over
    // years, months, weeks and days and stops at hours, so the count is 10000 / 3600 = 2.
    const Unit *unit = &kUnits[std::size(kUnits) - 1];
    for (const Unit &candidate : kUnits) {
        if (distance >= candidate.seconds) {
            unit = &candidate;
            break;
        }
    }
    const qint64 count = distance / unit->seconds;
    const QString amount = QString::number(count) + u' ' + word(count == 1 ? unit->one : unit->many);
    if (!future)
        return amount + u' ' + word(LocalizedKey::agoWord);
    // "3 gün sonra", "in 3 days".
    if (language == AppLanguage::turkish)
        return amount + u' ' + word(LocalizedKey::futureWord);
    return word(LocalizedKey::futureWord) + u' ' + amount;
}

} // namespace RelativeDateText
