#include "ScreenRoute.h"

QString ScreenRoute::resourcePath() const
{
    return QStringLiteral(":/qt/qml/ZumliTV/%1/%2.qml").arg(module, file);
}

QUrl ScreenRoute::placeholderUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Shell/PlaceholderPage.qml"));
}

ScreenRoute ScreenRoute::section(NavigationItem item)
{
    const auto route = [](const char *module, const char *file, const char *screenName, const char *turkish,
                           const char *english, const char *tab = nullptr) {
        ScreenRoute screen { QString::fromLatin1(module), QString::fromLatin1(file),
            QString::fromLatin1(screenName), QString::fromUtf8(turkish), QString::fromUtf8(english), {}, {} };
        if (tab) {
            screen.identity = QString::fromLatin1(tab);
            screen.properties.insert(QStringLiteral("tab"), screen.identity);
        }
        return screen;
    };
    const auto favourites = [&](const char *tab) {
        return route("Favorites", "FavoritesMainView", "Favorites", "Favoriler", "Favorites", tab);
    };
    switch (item) {
    case NavigationItem::home:
        return route("Home", "HomeView", "Home", "Ana Sayfa", "Home");
    case NavigationItem::liveTV:
        return route("LiveTV", "ChannelListView", "LiveTV", "Canlı TV", "Live TV");
    case NavigationItem::movies:
        return route("Movies", "MovieLibraryView", "Movies", "Filmler", "Movies");
    case NavigationItem::series:
        return route("Series", "SeriesLibraryView", "Series", "Diziler", "Series");
    case NavigationItem::lists:
        return route("Lists", "MacListsView", "Lists", "Listeler", "Lists");
    case NavigationItem::search:
        return route("Search", "MacSearchView", "Search", "Ara", "Search");
    case NavigationItem::favorites:
        return favourites("all");
    case NavigationItem::favoriteChannels:
        return favourites("channels");
    case NavigationItem::favoriteMovies:
        return favourites("movies");
    case NavigationItem::favoriteSeries:
        return favourites("series");
    case NavigationItem::history:
        return route("History", "WatchHistoryView", "History", "Geçmiş", "History");
    case NavigationItem::historyChannels:
        return route("History", "ChannelHistoryView", "History", "Kanal Geçmişi", "Channel History");
    case NavigationItem::historyMovies:
        return route("History", "MovieHistoryView", "History", "Film Geçmişi", "Movie History");
    case NavigationItem::historySeries:
        return route("History", "SeriesHistoryView", "History", "Dizi Geçmişi", "Series History");
    case NavigationItem::epg:
        return route("Guide", "EPGView", "EPG", "Yayın Akışı", "TV Guide");
    case NavigationItem::settings:
        return route("Settings", "SettingsView", "Settings", "Ayarlar", "Settings");
    }
    Q_UNREACHABLE();
}
