#pragma once

#include "shared/services/AppLanguage.h"
#include "shared/viewmodels/HomeLoadingStage.h"

#include <QString>

#include <optional>

// The texts of the home dashboard and its loading view that follow a rule.
namespace DashboardText {

// Digits grouped by three with "." (12345 as "12.345").
QString groupedCount(qint64 count);

// The catalogue's age as the store words it, else "Az önce" / "Just now".
QString lastSyncText(const std::optional<QString> &cacheAge, AppLanguage language);

// "AKTİF · <AGE> SENKRONİZE" / "ACTIVE · SYNCED <AGE>"; the age upper-cased
// without regard to the language ("i" becomes "I").
QString syncBadgeText(const QString &lastSync, AppLanguage language);

// The symbol of a loading stage.
QString stageSymbol(HomeLoadingStage stage);

// The progress as a whole percentage, truncated: 0.5 gives "50%".
QString percentText(double progress);

} // namespace DashboardText
