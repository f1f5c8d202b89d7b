// Drives the search, favourites and history screens inside the real main
// navigation on an X display, reached through the bottom bar, over index
// databases, favourites and a watch history in private folders (a loopback
// Xtream panel and TMDB server answer the pages opened), and prints what it
// saw as key=value lines (and screenshots into the folder given as first
// argument). The second argument is "light" or "dark"; a third, "tr",
// shows the screens in Turkish.
//
// From each screen a film card opens the film page, a series card the
// series page and a channel card live TV with that channel in its player.
// Every card is scrolled into sight (clear of the bottom bar) before it is
// clicked, and every wait is bounded.

#include "app/services/ThemeManager.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/services/LocalizationManager.h"
#include "tests/gui/ProbeSupport/ProbeSupport.h"
#include "tests/gui/ProbeSupport/ProbeWindow.h"
#include "tests/support/FakeTmdbServer.h"
#include "tests/support/FakeXtreamPanel.h"
#include "tests/support/TestDirectories.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

void fact(const QString &key, const QVariant &value)
{
    ProbeSupport::report(key, value);
}

bool waitFor(const std::function<bool()> &condition, int ms = 20000)
{
    return ProbeSupport::waitFor(condition, ms);
}

// The probe's hands on the main window, with what the shared ones lack:
// scrolling a lazily built list until a card is made and in plain sight.
class Hands
{
public:
    Hands(QQuickWindow *window, const QString &outDir)
        : m_window(window)
        , m_probe(window, outDir)
    { }

    QQuickItem *find(const QString &name, QQuickItem *below = nullptr) const
    {
        return m_probe.find(name, below);
    }
    bool click(QQuickItem *item, QPointF at = QPointF(-1, -1)) const { return m_probe.click(item, at); }
    void grab(const QString &name) const { m_probe.grab(name, 700); }

    // A visible item of that name below the first visible item named
    // `below` (anywhere when empty).
    QQuickItem *findBelow(const QString &name, const QString &below) const
    {
        if (below.isEmpty())
            return find(name);
        QQuickItem *parent = find(below);
        return parent ? find(name, parent) : nullptr;
    }

    QQuickItem *waitForItem(const QString &name, const QString &below = QString(), int ms = 20000) const
    {
        QQuickItem *found = nullptr;
        waitFor([&] { return (found = findBelow(name, below)) != nullptr; }, ms);
        return found;
    }

    // Clicks an item by its name (the first visible one); false when none.
    bool clickNamed(const QString &name) const { return click(waitForItem(name, QString(), 10000)); }

    // Scrolls the view named `scrollerName` (a Flickable, or a ScrollView
    // around one) from its top until an item `name` below `below` exists and
    // lies wholly inside the view and above the bottom bar, with its place
    // settled; returns it, or none once `ms` have passed.
    QQuickItem *reveal(const QString &scrollerName, const QString &name, const QString &below = QString(),
        int ms = 30000) const
    {
        QQuickItem *flick = nullptr;
        QDeadlineTimer deadline(ms);
        waitFor([&] { return (flick = flickable(find(scrollerName))) != nullptr; }, ms);
        if (!flick)
            return nullptr;
        flick->setProperty("contentY", top(flick));
        QRectF last;
        while (!deadline.hasExpired()) {
            QTest::qWait(120);
            flick = flickable(find(scrollerName));
            if (!flick)
                continue;
            const QRectF view = sight(flick);
            QQuickItem *item = findBelow(name, below);
            const qreal y = flick->property("contentY").toDouble();
            if (!item) {
                // Not made yet: further down, or the list is still filling.
                flick->setProperty("contentY", std::min(bottom(flick), y + flick->height() * 0.5));
                if (y >= bottom(flick))
                    flick->setProperty("contentY", top(flick));
                continue;
            }
            const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            if (view.contains(place)) {
                if (place == last)
                    return item;
                last = place;
                continue;
            }
            last = QRectF();
            // Bring its top 24 below the view's top (or as far as the list goes).
            const qreal target = y + place.top() - view.top() - 24;
            flick->setProperty("contentY", std::clamp(target, top(flick), bottom(flick)));
        }
        return nullptr;
    }

    // Types the text key by key into the item that has the focus.
    void type(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }

    // Empties the focused text field (select all, delete).
    void clearField() const
    {
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Delete);
    }

private:
    static QQuickItem *flickable(QQuickItem *item)
    {
        if (!item)
            return nullptr;
        if (item->inherits("QQuickFlickable"))
            return item;
        auto *inner = item->property("contentItem").value<QQuickItem *>();
        return inner && inner->inherits("QQuickFlickable") ? inner : nullptr;
    }
    static qreal top(QQuickItem *flick) { return flick->property("originY").toDouble(); }
    static qreal bottom(QQuickItem *flick)
    {
        return top(flick) + std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
    }

    // The part of a view on screen that a click reaches: inside the window
    // and above the floating bottom bar.
    QRectF sight(QQuickItem *flick) const
    {
        QRectF view = flick->mapRectToScene(QRectF(0, 0, flick->width(), flick->height()))
                          .intersected(QRectF(0, 0, m_window->width(), m_window->height()));
        if (QQuickItem *entry = find(u"bottomBarEntry_search"_s)) {
            const qreal barTop = entry->mapToScene(QPointF(0, 0)).y() - 16;
            view.setBottom(std::min(view.bottom(), barTop));
        }
        return view;
    }

    QQuickWindow *m_window;
    ProbeWindow m_probe;
};

Movie film(qint64 streamId, const QString &name, const QString &origin)
{
    Movie movie;
    movie.id = QString::number(streamId);
    movie.num = int(streamId);
    movie.streamId = streamId;
    movie.streamType = u"movie"_s;
    movie.name = name;
    movie.releaseDate = u"2021-04-02"_s;
    movie.rating5based = 4.2;
    movie.genre = u"Drama"_s;
    movie.duration = u"01:48:00"_s;
    movie.categoryId = u"1"_s;
    movie.containerExtension = u"mp4"_s;
    movie.cover = origin + u"/t/p/w342/film%1.png"_s.arg(streamId);
    return movie;
}

Series show(qint64 streamId, const QString &name, const QString &origin)
{
    Series series;
    series.id = QString::number(streamId);
    series.num = int(streamId);
    series.streamId = streamId;
    series.name = name;
    series.releaseDate = u"2019-03-01"_s;
    series.rating5based = 4.0;
    series.genre = u"Drama"_s;
    series.categoryId = u"1"_s;
    series.cover = origin + u"/t/p/w342/series%1.png"_s.arg(streamId);
    return series;
}

Channel live(qint64 streamId, const QString &name, const QString &origin)
{
    Channel channel;
    channel.id = u"c%1"_s.arg(streamId);
    channel.streamId = streamId;
    channel.num = int(streamId);
    channel.streamType = u"live"_s;
    channel.name = name;
    channel.categoryId = u"1"_s;
    channel.categoryName = u"Ulusal"_s;
    channel.streamIcon = origin + u"/t/p/w92/logo%1.png"_s.arg(streamId);
    return channel;
}

WatchHistoryItem watched(const QString &id, WatchHistoryItem::ItemType type, const QString &title,
    const QString &itemId, int minutesAgo)
{
    WatchHistoryItem item;
    item.id = id;
    item.itemType = type;
    item.title = title;
    item.itemId = itemId;
    item.watchedAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    item.duration = 600;
    item.totalDuration = 2400;
    return item;
}

// The channel the live TV player shows, with the stream it was given
// ("<name>|<stream file without extension>"), or "" while there is none.
QString playerChannel(const Hands &hands)
{
    QQuickItem *inlinePlayer = hands.find(u"inlinePlayer"_s);
    QObject *player = inlinePlayer ? inlinePlayer->property("player").value<QObject *>() : nullptr;
    if (!player)
        return QString();
    const QString url = player->property("streamURL").toString();
    if (url.isEmpty())
        return QString();
    return player->property("channelName").toString() + u'|' + QFileInfo(QUrl(url).path()).completeBaseName();
}

// What a card opened: "film:<name>", "series:<name>" or
// "liveTV:<channel>|<stream>" (live TV with that channel in its player),
// or "" (nothing yet).
QString opened(const Hands &hands, const NavigationManager &navigation)
{
    if (navigation.presentedMovie() && hands.find(u"movieDetail"_s))
        return u"film:"_s + navigation.presentedMovie()->name;
    if (navigation.presentedSeries() && hands.find(u"seriesDetail"_s))
        return u"series:"_s + navigation.presentedSeries()->name;
    if (navigation.selectedItem() == NavigationItem::liveTV && navigation.liveTVSelectedChannel()
        && hands.find(u"liveTVColumns"_s)) {
        const QString playing = playerChannel(hands);
        if (!playing.isEmpty())
            return u"liveTV:"_s + playing;
    }
    return QString();
}

// Clicks `card` at `at` and reports as `key` what opened; then closes the
// page again.
void openAndReport(const Hands &hands, NavigationManager &navigation, const QString &key, QQuickItem *card,
    QPointF at = QPointF(-1, -1))
{
    if (!card) {
        fact(key, u"no card"_s);
        return;
    }
    // A history entry opens once the screen's lookup in the index is done
    // (or the library it falls back to has loaded); a click before that
    // does nothing, so it is tried again.
    QString shown;
    QPointer<QQuickItem> target(card);
    for (int attempt = 0; attempt < 5 && shown.isEmpty() && target; ++attempt) {
        hands.click(target, at);
        waitFor([&] { return !(shown = opened(hands, navigation)).isEmpty(); }, 8000);
    }
    fact(key, shown);
    navigation.dismissMovie();
    navigation.dismissSeries();
    waitFor([&] { return !hands.find(u"movieDetail"_s) && !hands.find(u"seriesDetail"_s); }, 10000);
}

// The visible items of that name below `below`.
int countVisible(QQuickItem *below, const QString &name)
{
    if (!below)
        return 0;
    int count = 0;
    QList<QQuickItem *> queue { below };
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->objectName() == name)
            ++count;
        queue.append(item->childItems());
    }
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const bool dark = argc > 2 && qstrcmp(argv[2], "dark") == 0;
    const bool turkish = argc > 3 && qstrcmp(argv[3], "tr") == 0;
    const QString theme = (dark ? u"dark"_s : u"light"_s) + (turkish ? u"-tr"_s : QString());

    TestDirectories dirs; // before any shared service reads its folders
    FakeTmdbServer tmdb;
    // No password: the playlist then needs no keychain (whose prompt would
    // wait for a user).
    FakeXtreamPanel panel(u"probe"_s, QString());
    qputenv("ZUMLI_TMDB_API_BASE", tmdb.origin().toUtf8());
    qputenv("ZUMLI_TMDB_IMAGE_BASE", tmdb.origin().toUtf8());
    qputenv("ZUMLI_TMDB_API_KEY", "probe-key");
    MemoryPreferences preferences;
    Preferences::setShared(&preferences);
    preferences.setString(u"app_language"_s, turkish ? u"tr"_s : u"en"_s);

    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    ThemeManager::shared().setThemeModeName(dark ? u"dark"_s : u"light"_s);
    LocalizationManager::shared().setCurrentLanguage(turkish ? AppLanguage::turkish : AppLanguage::english);

    StorageService &storage = StorageService::shared();
    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = u"Probe"_s;
    playlist.serverURL = panel.baseUrl();
    playlist.username = panel.username();
    playlist.password = panel.password();
    playlist.playlistType = PlaylistType::xtreamCodes;
    playlist.createdAt = QDateTime::currentDateTimeUtc();
    storage.savePlaylists({ playlist });
    storage.setCurrentPlaylist(playlist);

    // The catalogue: "deniz" is in one film, one series and one channel.
    const QString origin = tmdb.origin();
    const QList<Movie> films { film(11, u"Deniz Feneri"_s, origin), film(12, u"Dağ Evi"_s, origin),
        film(13, u"Son Yaz"_s, origin) };
    const QList<Series> shows { show(21, u"Deniz Yıldızı"_s, origin), show(22, u"Kuzey Rüzgarı"_s, origin) };
    const QList<Channel> channels { live(31, u"Deniz TV"_s, origin), live(32, u"Spor HD"_s, origin),
        live(33, u"Haber 24"_s, origin) };
    for (const Movie &movie : films)
        tmdb.addImage(u"w342"_s, u"/film%1.png"_s.arg(movie.streamId),
            ProbeSupport::ringPicture(QColor::fromHsv(int(movie.streamId * 53) % 360, 150, 150), 200, 300));
    for (const Series &series : shows)
        tmdb.addImage(u"w342"_s, u"/series%1.png"_s.arg(series.streamId),
            ProbeSupport::ringPicture(QColor::fromHsv(int(series.streamId * 67) % 360, 140, 140), 200, 300));
    for (const Channel &channel : channels)
        tmdb.addImage(u"w92"_s, u"/logo%1.png"_s.arg(*channel.streamId),
            ProbeSupport::ringPicture(QColor::fromHsv(int(*channel.streamId * 71) % 360, 160, 170), 96, 64));
    const QList<Category> liveCategories { Category {
        u"1"_s, u"1"_s, u"Ulusal"_s, std::nullopt, Category::CategoryType::channel } };
    const QList<Category> movieCategories { Category {
        u"1"_s, u"1"_s, u"Drama"_s, std::nullopt, Category::CategoryType::movie } };
    const QList<Category> seriesCategories { Category {
        u"1"_s, u"1"_s, u"Drama"_s, std::nullopt, Category::CategoryType::series } };
    storage.saveLiveData(channels, liveCategories, playlist, false);
    storage.saveMovieData(films, movieCategories, playlist, false);
    storage.saveSeriesData(shows, seriesCategories, playlist, false);
    MovieIndexStore(*storage.movieIndexURL()).replaceAll(films);
    SeriesIndexStore(*storage.seriesIndexURL()).replaceAll(shows);
    ChannelIndexStore(*storage.channelIndexURL()).replaceAll(channels);

    // Favourites: a film, a series and a channel that "deniz" does not find.
    storage.addFavoriteMovie(films.at(1));
    storage.addFavoriteSeries(shows.at(1));
    storage.addFavoriteChannel(channels.at(1));
    // History: a channel, a film and an episode.
    storage.saveWatchHistory({
        watched(u"channel_c33"_s, WatchHistoryItem::ItemType::channel, u"Haber 24"_s, u"c33"_s, 1),
        watched(u"movie_13"_s, WatchHistoryItem::ItemType::movie, u"Son Yaz"_s, u"13"_s, 2),
        watched(u"episode_21_1_2"_s, WatchHistoryItem::ItemType::series, u"Deniz Yıldızı"_s, u"21"_s, 3),
    });

    QQmlApplicationEngine engine;
    const ProbeSupport::MainWindow main = ProbeSupport::loadMainNavigation(engine);
    if (!main.window)
        return 2;
    if (!main.navigation)
        return 3;
    QQuickWindow *window = main.window;
    NavigationManager *navigation = main.navigation;
    Hands hands(window, outDir);
    if (!waitFor([&] { return hands.find(u"bottomBarEntry_search"_s) != nullptr; }, 60000))
        return 4;

    // ---- search ----
    hands.clickNamed(u"bottomBarEntry_search"_s);
    QQuickItem *field = hands.waitForItem(u"searchField"_s);
    fact(u"search.shown"_s, field != nullptr && navigation->selectedItem() == NavigationItem::search);
    if (!field)
        return 5;
    // Discovery: the catalogue's first films and series.
    waitFor([&] {
        return countVisible(hands.find(u"searchGrid_movies"_s), u"searchMovieCard"_s) == 3
            && countVisible(hands.find(u"searchGrid_series"_s), u"searchSeriesCard"_s) == 2;
    });
    fact(u"search.discovery"_s,
        u"%1 films, %2 series"_s.arg(countVisible(hands.find(u"searchGrid_movies"_s), u"searchMovieCard"_s))
            .arg(countVisible(hands.find(u"searchGrid_series"_s), u"searchSeriesCard"_s)));
    hands.grab(u"search-discovery-"_s + theme);

    // The screen is made anew whenever it shows again (after a page was
    // opened over it, for one), so each card is searched for afresh.
    const QString found = turkish ? u"3 sonuç"_s : u"3 results"_s;
    const auto searchFor = [&](const QString &text, const std::function<bool()> &done) {
        if (!hands.find(u"searchField"_s))
            hands.clickNamed(u"bottomBarEntry_search"_s);
        QPointer<QQuickItem> input = hands.waitForItem(u"searchField"_s);
        if (!input)
            return false;
        hands.click(input);
        waitFor([&] { return input && input->hasActiveFocus(); }, 5000);
        hands.clearField();
        hands.type(text);
        return waitFor(done);
    };
    const auto countIs = [&](const QString &text) {
        QQuickItem *count = hands.find(u"searchCountText"_s);
        return count && count->property("text").toString() == text;
    };
    const bool results = searchFor(
        u"deniz"_s, [&] { return countIs(found) && hands.find(u"searchChannelCard"_s) != nullptr; });
    QQuickItem *count = hands.find(u"searchCountText"_s);
    fact(u"search.count"_s, count ? count->property("text") : QVariant());
    if (results)
        hands.grab(u"search-results-"_s + theme);
    const struct
    {
        const char *key;
        const char *card;
        QPointF at;
    } searchCards[] = { { "search.film", "searchMovieCard", QPointF(40, 60) },
        { "search.series", "searchSeriesCard", QPointF(40, 60) },
        { "search.channel", "searchChannelCard", QPointF(-1, -1) } };
    for (const auto &card : searchCards) {
        const QString name = QLatin1StringView(card.card);
        searchFor(u"deniz"_s, [&] { return countIs(found) && hands.find(name) != nullptr; });
        openAndReport(
            hands, *navigation, QLatin1StringView(card.key), hands.reveal(u"searchScroll"_s, name), card.at);
    }

    // Back through the bar; nothing found.
    hands.clickNamed(u"bottomBarEntry_search"_s);
    fact(u"search.none"_s, searchFor(u"zzqx"_s, [&] { return hands.find(u"searchNoResults"_s) != nullptr; }));
    hands.grab(u"search-none-"_s + theme);

    // ---- favourites ----
    hands.clickNamed(u"bottomBarEntry_favorites"_s);
    QQuickItem *badge = hands.waitForItem(u"favoritesBadge"_s);
    fact(u"favorites.shown"_s, badge != nullptr && navigation->selectedItem() == NavigationItem::favorites);
    fact(u"favorites.badge"_s, badge ? badge->property("text") : QVariant());
    hands.waitForItem(u"favoritePosterTile"_s, u"favoritesGrid_series"_s);
    hands.grab(u"favorites-"_s + theme);
    openAndReport(hands, *navigation, u"favorites.film"_s,
        hands.reveal(u"favoritesScroll"_s, u"favoritePosterTile"_s, u"favoritesGrid_movies"_s),
        QPointF(40, 60));
    openAndReport(hands, *navigation, u"favorites.series"_s,
        hands.reveal(u"favoritesScroll"_s, u"favoritePosterTile"_s, u"favoritesGrid_series"_s),
        QPointF(40, 60));
    QQuickItem *row
        = hands.reveal(u"favoritesScroll"_s, u"favoriteChannelRow"_s, u"favoritesGrid_channels"_s);
    if (row)
        hands.grab(u"favorites-channels-"_s + theme);
    openAndReport(hands, *navigation, u"favorites.channel"_s, row, QPointF(70, row ? row->height() / 2 : 0));

    // The channels tab, emptied through the row's remove button.
    hands.clickNamed(u"bottomBarEntry_favorites"_s);
    hands.clickNamed(u"favoritesTab_channels"_s);
    hands.click(hands.reveal(u"favoritesScroll"_s, u"favoriteChannelRemove"_s));
    QQuickItem *tabEmpty = hands.waitForItem(u"favoritesTabEmptyText"_s);
    fact(u"favorites.tabEmpty"_s, tabEmpty ? tabEmpty->property("text") : QVariant());
    // The sidebar counts the removal at once.
    const auto tabCount = [&](const QString &tab) {
        QQuickItem *row = hands.find(u"favoritesTab_"_s + tab);
        return row ? row->property("count").toString() : u"no row"_s;
    };
    waitFor([&] { return tabCount(u"channels"_s) == u"0"_s; }, 5000);
    fact(u"favorites.tabCounts"_s, tabCount(u"all"_s) + u'/' + tabCount(u"channels"_s));
    hands.grab(u"favorites-tab-empty-"_s + theme);

    // ---- history: the hub leads to each kind's history, whose card opens
    // the entry ----
    const struct
    {
        const char *kind;
        const char *card;
        NavigationItem screen;
    } kinds[] = { { "movies", "historyPosterTile", NavigationItem::historyMovies },
        { "series", "historyPosterTile", NavigationItem::historySeries },
        { "channels", "historyChannelCard", NavigationItem::historyChannels } };
    for (const auto &kind : kinds) {
        const QString key = u"history."_s + QLatin1StringView(kind.kind);
        hands.clickNamed(u"bottomBarEntry_history"_s);
        QQuickItem *hubBadge = hands.waitForItem(u"historyBadge"_s);
        if (kind.screen == NavigationItem::historyMovies) {
            fact(u"history.shown"_s,
                hubBadge != nullptr && navigation->selectedItem() == NavigationItem::history);
            fact(u"history.badge"_s, hubBadge ? hubBadge->property("text") : QVariant());
            hands.waitForItem(u"historyPosterTile"_s, u"historyGrid_series"_s);
            hands.grab(u"history-"_s + theme);
        }
        QQuickItem *hubCard = hands.reveal(u"historyScroll"_s, QLatin1StringView(kind.card),
            u"historyGrid_"_s + QLatin1StringView(kind.kind));
        hands.click(hubCard, QPointF(40, 40));
        waitFor([&] { return navigation->selectedItem() == kind.screen; }, 10000);
        fact(key + u".screen"_s, toRaw(navigation->selectedItem()));
        QQuickItem *card
            = hands.reveal(u"historyKindScroll"_s, QLatin1StringView(kind.card), u"historyKindGrid"_s);
        if (kind.screen == NavigationItem::historySeries && card)
            hands.grab(u"history-series-"_s + theme);
        openAndReport(hands, *navigation, key + u".open"_s, card, QPointF(40, 40));
    }
    QTest::qWait(300);
    return 0;
}
