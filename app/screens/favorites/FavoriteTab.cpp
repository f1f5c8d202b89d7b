/*
 * Maps each favourites tab to its stored string, its localized title and its symbol name, and maps
 * a string back to a tab. allCases fixes the order the tabs are listed in, and fromRawValue
 * depends on rawValue to search it.
 */
#include "FavoriteTab.h"
#include "shared/services/LocalizationManager.h"

namespace FavoriteTabs {

QList<FavoriteTab> allCases()
{
    // This order is the order of the sidebar rows that FavoritesController::tabs and tabRows
    // build.
    return { FavoriteTab::all, FavoriteTab::movies, FavoriteTab::series, FavoriteTab::channels };
}

QString rawValue(FavoriteTab tab)
{
    switch (tab) {
    case FavoriteTab::all:
        return QStringLiteral("all");
    case FavoriteTab::movies:
        return QStringLiteral("movies");
    case FavoriteTab::series:
        return QStringLiteral("series");
    case FavoriteTab::channels:
        return QStringLiteral("channels");
    }
    // Reached only for a value outside the four enumerators, which then reads as "all".
    return QStringLiteral("all");
}

std::optional<FavoriteTab> fromRawValue(const QString &raw)
{
    // Matching is exact and case sensitive, so "Movies" or " all" gives no tab.
    for (FavoriteTab tab : allCases()) {
        if (rawValue(tab) == raw)
            return tab;
    }
    return std::nullopt;
}

QString title(FavoriteTab tab, bool turkish)
{
    // Only two languages are told apart: false means English.
    const AppLanguage language = turkish ? AppLanguage::turkish : AppLanguage::english;
    switch (tab) {
    case FavoriteTab::all:
        return LocalizationManager::text(LocalizedKey::all, language);
    case FavoriteTab::movies:
        return LocalizationManager::text(LocalizedKey::movies, language);
    case FavoriteTab::series:
        return LocalizationManager::text(LocalizedKey::series, language);
    case FavoriteTab::channels:
        // The channels tab reuses the live TV title key.
        return LocalizationManager::text(LocalizedKey::liveTV, language);
    }
    return {};
}

QString symbol(FavoriteTab tab)
{
    switch (tab) {
    case FavoriteTab::all:
        return QStringLiteral("rectangle.grid.2x2");
    case FavoriteTab::movies:
        return QStringLiteral("film");
    case FavoriteTab::series:
        return QStringLiteral("tv");
    case FavoriteTab::channels:
        // Symbol names are returned as plain strings for the view to resolve.
        return QStringLiteral("dot.radiowaves.left.and.right");
    }
    return {};
}

} // namespace FavoriteTabs
