#include "FavoriteTab.h"

namespace FavoriteTabs {

QList<FavoriteTab> allCases()
{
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
    return QStringLiteral("all");
}

std::optional<FavoriteTab> fromRawValue(const QString &raw)
{
    for (FavoriteTab tab : allCases()) {
        if (rawValue(tab) == raw)
            return tab;
    }
    return std::nullopt;
}

QString title(FavoriteTab tab, bool turkish)
{
    switch (tab) {
    case FavoriteTab::all:
        return turkish ? QStringLiteral("Tümü") : QStringLiteral("All");
    case FavoriteTab::movies:
        return turkish ? QStringLiteral("Filmler") : QStringLiteral("Movies");
    case FavoriteTab::series:
        return turkish ? QStringLiteral("Diziler") : QStringLiteral("Series");
    case FavoriteTab::channels:
        return turkish ? QStringLiteral("Canlı TV") : QStringLiteral("Live TV");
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
        return QStringLiteral("dot.radiowaves.left.and.right");
    }
    return {};
}

} // namespace FavoriteTabs
