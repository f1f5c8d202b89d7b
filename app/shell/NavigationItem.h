#pragma once

#include "shared/model/RawValue.h"

#include <QString>

#include <array>
#include <optional>

// The sections and section pages of the main navigation. The raw value is
// the case name; views use the raw values ("home", "liveTV", …).
enum class NavigationItem {
    home,
    liveTV,
    movies,
    series,
    lists,
    search,
    favorites,
    favoriteChannels,
    favoriteMovies,
    favoriteSeries,
    history,
    historyChannels,
    historyMovies,
    historySeries,
    epg,
    settings,
};

inline constexpr std::array<NavigationItem, 16> allNavigationItems {
    NavigationItem::home,
    NavigationItem::liveTV,
    NavigationItem::movies,
    NavigationItem::series,
    NavigationItem::lists,
    NavigationItem::search,
    NavigationItem::favorites,
    NavigationItem::favoriteChannels,
    NavigationItem::favoriteMovies,
    NavigationItem::favoriteSeries,
    NavigationItem::history,
    NavigationItem::historyChannels,
    NavigationItem::historyMovies,
    NavigationItem::historySeries,
    NavigationItem::epg,
    NavigationItem::settings,
};

QString toRaw(NavigationItem item);
template<> std::optional<NavigationItem> fromRaw<NavigationItem>(QStringView raw);
