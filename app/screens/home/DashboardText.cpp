/*
 * Turns dashboard state into display strings for a given language. The sync texts test their cases
 * in a fixed order: a failed load first, then a missing catalogue age, then an empty catalogue,
 * and only then the age itself. The badge prefixes each case with the active caption. The stage
 * symbol and percentage helpers are plain mappings with a fallback for unexpected input.
 */
#include "DashboardText.h"

#include "shared/services/CountText.h"
#include "shared/services/LocalizationManager.h"

#include <cmath>

namespace DashboardText {

QString groupedCount(qint64 count, AppLanguage language)
{
    return CountText::grouped(count, language);
}

QString lastSyncText(const SyncState &state, AppLanguage language)
{
    // The failure wins over a stored age, so a catalogue that failed to reload never reads as
    // freshly synced.
    if (state.loadFailed)
        return LocalizationManager::text(LocalizedKey::syncFailed, language);
    // A missing age is tested before emptiness, so an empty catalogue with no age reads "not
    // synced".
    if (!state.cacheAge)
        return LocalizationManager::text(LocalizedKey::notSynced, language);
    if (state.empty)
        return LocalizationManager::text(LocalizedKey::noContent, language);
    return *state.cacheAge;
}

QString syncBadgeText(const SyncState &state, AppLanguage language)
{
    const auto text = [language](LocalizedKey key) { return LocalizationManager::text(key, language); };
    const QString active = text(LocalizedKey::activeCaption) + QStringLiteral(" · ");
    if (state.loadFailed)
        return active + text(LocalizedKey::syncFailedCaption);
    if (!state.cacheAge)
        return active + text(LocalizedKey::notSyncedCaption);
    if (state.empty)
        return active + text(LocalizedKey::noContentCaption);
    // QString::toUpper applies the language-independent Unicode mapping.
    const QString age = state.cacheAge->toUpper();
    // Turkish puts the age before the word, English after it.
    if (language == AppLanguage::turkish)
        return active + age + u' ' + text(LocalizedKey::syncedCaption);
    return active + text(LocalizedKey::syncedCaption) + u' ' + age;
}

QString stageSymbol(HomeLoadingStage stage)
{
    switch (stage) {
    case HomeLoadingStage::idle:
        return QStringLiteral("play.circle");
    case HomeLoadingStage::connecting:
        return QStringLiteral("wifi");
    case HomeLoadingStage::loadingChannels:
        return QStringLiteral("tv");
    case HomeLoadingStage::loadingMovies:
        return QStringLiteral("film");
    case HomeLoadingStage::loadingSeries:
        return QStringLiteral("play.rectangle.on.rectangle");
    case HomeLoadingStage::loadingAccount:
        return QStringLiteral("person.circle");
    case HomeLoadingStage::finishing:
        return QStringLiteral("checkmark.circle");
    case HomeLoadingStage::complete:
        return QStringLiteral("checkmark.circle.fill");
    }
    // Reached only by a value outside the listed stages; the idle symbol stands in.
    return QStringLiteral("play.circle");
}

QString percentText(double progress)
{
    // NaN and infinities would break the integer cast, so they show as "0%".
    if (!std::isfinite(progress))
        return QStringLiteral("0%");
    // Truncation, not rounding: 0.999 gives 99.9, which becomes "99%", and 1.0 gives "100%".
    return QString::number(static_cast<qint64>(std::trunc(progress * 100.0))) + u'%';
}

} // namespace DashboardText
