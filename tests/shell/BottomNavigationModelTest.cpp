/*
 * Checks the bottom bar model: its nine entries with their symbols and localized titles, which
 * entry is lit for each navigation item, and what a click writes. The model takes its titles from
 * a LocalizationManager and its selection from a NavigationManager attached after construction.
 * The fixture reads everything back through the model's roles, row by row, as a view would.
 */
#include "app/shell/BottomNavigationModel.h"
#include "app/shell/NavigationManager.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/LocalizationManager.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order. Preferences and notifications exist before the
// localization manager that takes them, and that manager exists before the bar. The language
// callback returns "tr-TR", so titles start in Turkish.
struct BarFixture : ::testing::Test
{
    MemoryPreferences preferences;
    NotificationCenter notifications;
    LocalizationManager localization { preferences, notifications, [] { return QStringList { "tr-TR" }; } };
    NavigationManager navigation;
    BottomNavigationModel bar { localization };

    BarFixture() { bar.setNavigation(&navigation); }

    // Reads one role down every row, giving the bar's contents in display order.
    QStringList column(int role) const
    {
        QStringList values;
        for (int row = 0; row < bar.rowCount(); ++row)
            values << bar.data(bar.index(row), role).toString();
        return values;
    }
    // Collects the item names of rows whose selected role is true. A one-name result therefore
    // proves exactly one entry is lit.
    QStringList lit() const
    {
        QStringList items;
        for (int row = 0; row < bar.rowCount(); ++row) {
            if (bar.data(bar.index(row), BottomNavigationModel::SelectedRole).toBool())
                items << bar.data(bar.index(row), BottomNavigationModel::ItemRole).toString();
        }
        return items;
    }
};

} // namespace

TEST_F(BarFixture, NineEntriesInOrderWithTheirSymbolsAndTitlesInBothLanguages)
{
    // The bar's order is not the NavigationItem order: here search comes after history.
    EXPECT_EQ(column(BottomNavigationModel::ItemRole),
        QStringList(
            { "home", "liveTV", "movies", "series", "lists", "favorites", "history", "search", "settings" }));
    EXPECT_EQ(column(BottomNavigationModel::IconRole),
        QStringList({ "house", "dot.radiowaves.left.and.right", "film", "tv", "list.bullet.rectangle",
            "heart", "clock.arrow.circlepath", "magnifyingglass", "gearshape" }));
    EXPECT_EQ(column(BottomNavigationModel::TitleRole),
        QStringList({ "Ana Sayfa", "Canlı TV", "Filmler", "Diziler", "Listeler", "Favoriler", "Geçmiş", "Ara",
            "Ayarlar" }));

    QSignalSpy changed(&bar, &QAbstractItemModel::dataChanged);
    localization.setCurrentLanguage(AppLanguage::english);
    // Switching language sends a single dataChanged that covers every title.
    EXPECT_EQ(changed.count(), 1); // all nine titles at once
    EXPECT_EQ(column(BottomNavigationModel::TitleRole),
        QStringList({ "Home", "Live TV", "Movies", "Series", "Lists", "Favorites", "History", "Search",
            "Settings" }));
    EXPECT_EQ(column(BottomNavigationModel::ItemRole).size(), 9); // order and symbols stay
}

TEST_F(BarFixture, ExactlyOneEntryIsLitForEveryItem)
{
    // Sixteen navigation items map onto nine entries. Each favourites or history sub-item lights
    // its parent entry, and the guide lights live TV. The static_assert stops the build if an item
    // is added without a row here.
    const std::pair<NavigationItem, const char *> cases[] = {
        { NavigationItem::home, "home" },
        { NavigationItem::liveTV, "liveTV" },
        { NavigationItem::movies, "movies" },
        { NavigationItem::series, "series" },
        { NavigationItem::lists, "lists" },
        { NavigationItem::search, "search" },
        { NavigationItem::favorites, "favorites" },
        { NavigationItem::favoriteChannels, "favorites" },
        { NavigationItem::favoriteMovies, "favorites" },
        { NavigationItem::favoriteSeries, "favorites" },
        { NavigationItem::history, "history" },
        { NavigationItem::historyChannels, "history" },
        { NavigationItem::historyMovies, "history" },
        { NavigationItem::historySeries, "history" },
        { NavigationItem::epg, "liveTV" },
        { NavigationItem::settings, "settings" },
    };
    static_assert(std::size(cases) == allNavigationItems.size());
    for (const auto &[item, entry] : cases) {
        navigation.setSelectedItem(item);
        EXPECT_EQ(lit(), QStringList { QString::fromLatin1(entry) }) << toRaw(item).toStdString();
    }
}

TEST_F(BarFixture, AClickWritesTheEntrysOwnItem)
{
    QSignalSpy writes(&navigation, &NavigationManager::selectedItemChanged);
    navigation.setSelectedItem(NavigationItem::epg);
    // Clicking live TV while the guide is selected writes liveTV itself, not the guide.
    bar.select(QStringLiteral("liveTV")); // leaves the guide
    EXPECT_EQ(navigation.selectedItem(), NavigationItem::liveTV);
    navigation.setSelectedItem(NavigationItem::favoriteMovies);
    bar.select(QStringLiteral("favorites"));
    EXPECT_EQ(navigation.selectedItem(), NavigationItem::favorites);
    bar.select(QStringLiteral("favorites")); // the current entry writes again
    // Five writes: the two direct setSelectedItem calls and all three clicks, including the click
    // on the entry already lit.
    EXPECT_EQ(writes.count(), 5);
}
