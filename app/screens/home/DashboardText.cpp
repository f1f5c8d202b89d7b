#include "DashboardText.h"

#include <cmath>

namespace DashboardText {

QString groupedCount(qint64 count)
{
    QString digits = QString::number(count < 0 ? -count : count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return count < 0 ? u'-' + digits : digits;
}

QString lastSyncText(const SyncState &state, AppLanguage language)
{
    const bool turkish = language == AppLanguage::turkish;
    if (state.loadFailed)
        return turkish ? QStringLiteral("Senkronize edilemedi") : QStringLiteral("Sync failed");
    if (!state.cacheAge)
        return turkish ? QStringLiteral("Senkronize edilmedi") : QStringLiteral("Not synced");
    if (state.empty)
        return turkish ? QStringLiteral("İçerik yok") : QStringLiteral("No content");
    return *state.cacheAge;
}

QString syncBadgeText(const SyncState &state, AppLanguage language)
{
    const bool turkish = language == AppLanguage::turkish;
    if (state.loadFailed)
        return turkish ? QStringLiteral("AKTİF · SENKRONİZE EDİLEMEDİ") : QStringLiteral("ACTIVE · SYNC FAILED");
    if (!state.cacheAge)
        return turkish ? QStringLiteral("AKTİF · SENKRONİZE EDİLMEDİ") : QStringLiteral("ACTIVE · NOT SYNCED");
    if (state.empty)
        return turkish ? QStringLiteral("AKTİF · İÇERİK YOK") : QStringLiteral("ACTIVE · NO CONTENT");
    // QString::toUpper applies the language-independent Unicode mapping.
    const QString age = state.cacheAge->toUpper();
    if (turkish)
        return QStringLiteral("AKTİF · ") + age + QStringLiteral(" SENKRONİZE");
    return QStringLiteral("ACTIVE · SYNCED ") + age;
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
    return QStringLiteral("play.circle");
}

QString percentText(double progress)
{
    if (!std::isfinite(progress))
        return QStringLiteral("0%");
    return QString::number(static_cast<qint64>(std::trunc(progress * 100.0))) + u'%';
}

} // namespace DashboardText
