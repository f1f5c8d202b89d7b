#pragma once

#include "shared/services/AppLanguage.h"
#include "shared/viewmodels/HomeLoadingStage.h"

#include <QString>

#include <optional>

// The texts of the home dashboard and its loading view that follow a rule.
namespace DashboardText {

// Digits grouped by three as the interface language writes them ("12.345"
// in Turkish, "12,345" in English).
QString groupedCount(qint64 count, AppLanguage language);

// How the active catalogue came to be: a load that failed, no catalogue
// at all (never loaded, or cleared and not loaded again), or a catalogue of
// the age the store words.
struct SyncState
{
    std::optional<QString> cacheAge;
    bool loadFailed = false;
    // The catalogue holds no channel, film or series.
    bool empty = false;

    bool operator==(const SyncState &) const = default;
};

// The catalogue's age as the store words it; "Senkronize edilemedi" /
// "Sync failed" after a failed load, "Senkronize edilmedi" / "Not synced"
// without a catalogue, "İçerik yok" / "No content" for an empty one. None
// of these is ever shown as a fresh sync.
QString lastSyncText(const SyncState &state, AppLanguage language);

// "AKTİF · <AGE> SENKRONİZE" / "ACTIVE · SYNCED <AGE>", the age upper-cased
// without regard to the language ("i" becomes "I"); "AKTİF · SENKRONİZE
// EDİLEMEDİ" / "ACTIVE · SYNC FAILED" after a failed load; "AKTİF ·
// SENKRONİZE EDİLMEDİ" / "ACTIVE · NOT SYNCED" without a catalogue;
// "AKTİF · İÇERİK YOK" / "ACTIVE · NO CONTENT" for an empty one.
QString syncBadgeText(const SyncState &state, AppLanguage language);

// The symbol of a loading stage.
QString stageSymbol(HomeLoadingStage stage);

// The progress as a whole percentage, truncated: 0.5 gives "50%".
QString percentText(double progress);

} // namespace DashboardText
