/*
 * Maps each search scope to its stored text, to its chip title, and back from text. The chip order
 * from allCases() also drives the reverse lookup.
 */
#include "MacSearchScope.h"
#include "shared/services/LocalizationManager.h"

namespace MacSearchScopes {

QList<MacSearchScope> allCases()
{
    return { MacSearchScope::all, MacSearchScope::movies, MacSearchScope::series, MacSearchScope::channels };
}

QString rawValue(MacSearchScope scope)
{
    switch (scope) {
    case MacSearchScope::all:
        return QStringLiteral("all");
    case MacSearchScope::movies:
        return QStringLiteral("movies");
    case MacSearchScope::series:
        return QStringLiteral("series");
    case MacSearchScope::channels:
        return QStringLiteral("channels");
    }
    // Reached only with a value outside the four enumerators; such a value is stored as "all".
    return QStringLiteral("all");
}

std::optional<MacSearchScope> fromRawValue(const QString &raw)
{
    // Compares against each case's raw text, so the match is exact and case-sensitive: "Movies" or
    // " all" give no scope.
    for (MacSearchScope scope : allCases()) {
        if (rawValue(scope) == raw)
            return scope;
    }
    return std::nullopt;
}

QString title(MacSearchScope scope, bool turkish)
{
    // Only Turkish or English can be chosen here, whatever the app's current language.
    const AppLanguage language = turkish ? AppLanguage::turkish : AppLanguage::english;
    switch (scope) {
    case MacSearchScope::all:
        return LocalizationManager::text(LocalizedKey::all, language);
    case MacSearchScope::movies:
        return LocalizationManager::text(LocalizedKey::movies, language);
    case MacSearchScope::series:
        return LocalizationManager::text(LocalizedKey::series, language);
    case MacSearchScope::channels:
        return LocalizationManager::text(LocalizedKey::channelsTitle, language);
    }
    // Reached only with a value outside the four enumerators; it gives an empty title.
    return {};
}

} // namespace MacSearchScopes
