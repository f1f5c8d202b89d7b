/*
 * Builds the routes the shell opens. resourcePath() fills the module and file into the qrc layout,
 * and section() maps each navigation item to its module, file, tracked screen name and placeholder
 * title.
 */
#include "ScreenRoute.h"

QString ScreenRoute::resourcePath() const
{
    // Example: module Home and file HomeView give :/qt/qml/ZumliTV/Home/HomeView.qml.
    return QStringLiteral(":/qt/qml/ZumliTV/%1/%2.qml").arg(module, file);
}

QUrl ScreenRoute::placeholderUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Shell/PlaceholderPage.qml"));
}

ScreenRoute ScreenRoute::section(NavigationItem item)
{
    using K = LocalizedKey;
    // Makes a route with empty properties and identity. Only a tab gives it an identity, which is
    // also passed to the view as its initial tab property, so the four favourites routes differ
    // only there and compare unequal.
    const auto route = [](const char *module, const char *file, const char *screenName, LocalizedKey title,
                           const char *tab = nullptr) {
        ScreenRoute screen { QString::fromLatin1(module), QString::fromLatin1(file),
            QString::fromLatin1(screenName), title, {}, {} };
        if (tab) {
            screen.identity = QString::fromLatin1(tab);
            screen.properties.insert(QStringLiteral("tab"), screen.identity);
        }
        return screen;
    };
    const auto favourites = [&](const char *tab) {
        return route("Favorites", "FavoritesMainView", "Favorites", K::favorites, tab);
    };
    switch (item) {
    case NavigationItem::home:
        return route("Home", "HomeView", "Home", K::home);
    case NavigationItem::liveTV:
        return route("LiveTV", "ChannelListView", "LiveTV", K::liveTV);
    case NavigationItem::movies:
        return route("Movies", "MovieLibraryView", "Movies", K::movies);
    case NavigationItem::series:
        return route("Series", "SeriesLibraryView", "Series", K::series);
    case NavigationItem::lists:
        return route("Lists", "MacListsView", "Lists", K::lists);
    case NavigationItem::search:
        return route("Search", "MacSearchView", "Search", K::search);
    case NavigationItem::favorites:
        return favourites("all");
    case NavigationItem::favoriteChannels:
        return favourites("channels");
    case NavigationItem::favoriteMovies:
        return favourites("movies");
    case NavigationItem::favoriteSeries:
        return favourites("series");
    case NavigationItem::history:
        return route("History", "WatchHistoryView", "History", K::history);
    // The history routes share the module and screen name History, so they are tracked under one
    // name, but each has its own file and title.
    case NavigationItem::historyChannels:
        return route("History", "ChannelHistoryView", "History", K::channelHistoryTitle);
    case NavigationItem::historyMovies:
        return route("History", "MovieHistoryView", "History", K::movieHistoryTitle);
    case NavigationItem::historySeries:
        return route("History", "SeriesHistoryView", "History", K::seriesHistoryTitle);
    case NavigationItem::epg:
        return route("Guide", "EPGView", "EPG", K::tvGuideTitle);
    case NavigationItem::settings:
        return route("Settings", "SettingsView", "Settings", K::settings);
    }
    // Reached only for a value outside the enumeration, since every listed item returns above.
    Q_UNREACHABLE();
}
