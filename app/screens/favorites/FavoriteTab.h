#pragma once

#include <QList>
#include <QString>

#include <optional>

// The tabs of the favourites screen: everything, or one kind.
enum class FavoriteTab {
    all,
    movies,
    series,
    channels,
};

namespace FavoriteTabs {

QList<FavoriteTab> allCases();
QString rawValue(FavoriteTab tab);
// Exactly "all", "movies", "series" and "channels".
std::optional<FavoriteTab> fromRawValue(const QString &raw);
QString title(FavoriteTab tab, bool turkish);
QString symbol(FavoriteTab tab);

} // namespace FavoriteTabs
