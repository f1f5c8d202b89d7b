// Drives the search, favourites and history screens inside the real main
// navigation on an X display, reached through the bottom bar, over index
// databases, favourites and a watch history in private folders (a loopback
// Xtream panel and TMDB server answer the pages opened), and prints what it
// saw as key=value lines (and screenshots into the folder given as first
// argument). The second argument is "light" or "dark".
//
// From each screen a film card opens the film page, a series card the
// series page and a channel card live TV with that channel.

#include "app/services/ThemeManager.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/services/LocalizationManager.h"
#include "tests/support/FakeTmdbServer.h"
#include "tests/support/FakeXtreamPanel.h"
#include "tests/support/TestDirectories.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QTextStream>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class Probe
{
public:
    Probe(QQuickWindow *window, QString outDir)
        : m_window(window)
        , m_outDir(std::move(outDir))
    { }

    // The first visible item of that name in the visual tree (below
    // `below` when given).
    QQuickItem *find(const QString &name, QQuickItem *below = nullptr) const
    {
        QList<QQuickItem *> queue { below ? below : m_window->contentItem() };
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->objectName() == name && item != below)
                return item;
            queue.append(item->childItems());
        }
        return nullptr;
    }

    static bool waitFor(const std::function<bool()> &predicate, int ms = 20000)
    {
        QDeadlineTimer deadline(ms);
        while (!predicate()) {
            if (deadline.hasExpired())
                return predicate();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qWait(10);
        }
        return true;
    }

    // Waits for a visible item of that name (below the item named `below`
    // when given) and returns it, or none.
    QQuickItem *waitForItem(const QString &name, const QString &below = QString()) const
    {
        QQuickItem *found = nullptr;
        waitFor([&] {
            QQuickItem *parent = below.isEmpty() ? nullptr : find(below);
            found = below.isEmpty() || parent ? find(name, parent) : nullptr;
            return found != nullptr;
        });
        return found;
    }

    bool click(QQuickItem *item, QPointF at = QPointF(-1, -1)) const
    {
        if (!item)
            return false;
        if (at.x() < 0)
            at = QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
        QTest::qWait(50);
        return true;
    }

    void type(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }

    void grab(const QString &name) const
    {
        QTest::qWait(600); // let the entrance animations settle
        m_window->grabWindow().save(QDir(m_outDir).filePath(name + u".png"_s));
    }

private:
    QQuickWindow *m_window;
    QString m_outDir;
};

void fact(const QString &key, const QVariant &value)
{
    QTextStream(stdout) << key << '=' << value.toString() << Qt::endl;
}

Movie film(qint64 streamId, const QString &name)
{
    Movie movie;
    movie.id = QString::number(streamId);
    movie.streamId = streamId;
    movie.name = name;
    movie.releaseDate = u"2021-04-02"_s;
    movie.rating5based = 4.2;
    movie.genre = u"Drama"_s;
    movie.categoryId = u"1"_s;
    return movie;
}

Series show(qint64 streamId, const QString &name)
{
    Series series;
    series.id = QString::number(streamId);
    series.streamId = streamId;
    series.name = name;
    series.releaseDate = u"2019-03-01"_s;
    series.rating5based = 4.0;
    series.categoryId = u"1"_s;
    return series;
}

Channel live(qint64 streamId, const QString &name)
{
    Channel channel;
    channel.id = u"c%1"_s.arg(streamId);
    channel.streamId = streamId;
    channel.num = int(streamId);
    channel.name = name;
    channel.categoryId = u"1"_s;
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

// What a page opened from a card shows: "film:<name>", "series:<name>",
// "liveTV:<channel>" or "" (nothing yet).
QString opened(const Probe &probe, const NavigationManager &navigation)
{
    if (navigation.presentedMovie() && probe.find(u"movieDetail"_s))
        return u"film:"_s + navigation.presentedMovie()->name;
    if (navigation.presentedSeries() && probe.find(u"seriesDetail"_s))
        return u"series:"_s + navigation.presentedSeries()->name;
    if (navigation.selectedItem() == NavigationItem::liveTV && navigation.liveTVSelectedChannel()
        && probe.find(u"liveTVColumns"_s))
        return u"liveTV:"_s + navigation.liveTVSelectedChannel()->name;
    return QString();
}

// Clicks `card` at `at` and reports what opened as `key`; then closes the
// page again.
void openAndReport(const Probe &probe, NavigationManager &navigation, const QString &key, QQuickItem *card,
    QPointF at = QPointF(-1, -1))
{
    if (!card) {
        fact(key, u"no card"_s);
        return;
    }
    // A history entry opens once the screen's lookup in the index is done;
    // a click before that finds nothing, so it is tried again.
    QString shown;
    for (int attempt = 0; attempt < 4 && shown.isEmpty(); ++attempt) {
        probe.click(card, at);
        Probe::waitFor([&] { return !(shown = opened(probe, navigation)).isEmpty(); }, 5000);
    }
    fact(key, shown);
    navigation.dismissMovie();
    navigation.dismissSeries();
    Probe::waitFor([&] { return !probe.find(u"movieDetail"_s) && !probe.find(u"seriesDetail"_s); }, 5000);
}

} // namespace

int main(int argc, char *argv[])
{
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const bool dark = argc > 2 && qstrcmp(argv[2], "dark") == 0;
    const QString theme = dark ? u"dark"_s : u"light"_s;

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
    preferences.setString(u"app_language"_s, u"en"_s);

    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    ThemeManager::shared().setThemeModeName(theme);
    LocalizationManager::shared().setCurrentLanguage(AppLanguage::english);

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
    const QList<Movie> films { film(11, u"Deniz Feneri"_s), film(12, u"Dağ Evi"_s), film(13, u"Son Yaz"_s) };
    const QList<Series> shows { show(21, u"Deniz Yıldızı"_s), show(22, u"Kuzey Rüzgarı"_s) };
    const QList<Channel> channels { live(31, u"Deniz TV"_s), live(32, u"Spor HD"_s),
        live(33, u"Haber 24"_s) };
    MovieIndexStore(*storage.movieIndexURL()).replaceAll(films);
    SeriesIndexStore(*storage.seriesIndexURL()).replaceAll(shows);
    ChannelIndexStore(*storage.channelIndexURL()).replaceAll(channels);

    // Favourites: a film, a series and a channel of each list but the first.
    storage.addFavoriteMovie(films.at(1));
    storage.addFavoriteSeries(shows.at(1));
    storage.addFavoriteChannel(channels.at(1));
    // History: a channel, a film and an episode.
    storage.saveWatchHistory({
        watched(u"channel_c33"_s, WatchHistoryItem::ItemType::channel, u"Haber 24"_s, u"c33"_s, 1),
        watched(u"movie_13"_s, WatchHistoryItem::ItemType::movie, u"Son Yaz"_s, u"13"_s, 2),
        watched(u"episode_21_1_2"_s, WatchHistoryItem::ItemType::series, u"Deniz Yıldızı"_s, u"21"_s, 3),
    });

    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    ApplicationQmlTypes::registerPlaybackTypes();
    QQmlApplicationEngine engine;
    ApplicationQmlTypes::prepareEngine(engine);
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Window
        import ZumliTV.Shell
        Window {
            width: 1280; height: 800; visible: true
            property alias navigation: main.navigation
            MainNavigationView { id: main; anchors.fill: parent }
        }
    )");
    if (engine.rootObjects().isEmpty())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    auto *navigation = window->property("navigation").value<NavigationManager *>();
    if (!navigation)
        return 3;
    Probe probe(window, outDir);
    if (!Probe::waitFor([&] { return probe.find(u"bottomBarEntry_search"_s) != nullptr; }))
        return 4;

    // ---- search ----
    probe.click(probe.find(u"bottomBarEntry_search"_s));
    QQuickItem *field = probe.waitForItem(u"searchField"_s);
    fact(u"search.shown"_s, field != nullptr);
    if (!field)
        return 5;
    probe.grab(u"search-discovery-"_s + theme);
    probe.click(field);
    probe.type(u"deniz"_s);
    QQuickItem *count = probe.waitForItem(u"searchCountText"_s);
    Probe::waitFor([&] { return count && count->property("text").toString() == u"3 results"_s; });
    fact(u"search.count"_s, count ? count->property("text") : QVariant());
    probe.grab(u"search-results-"_s + theme);
    openAndReport(
        probe, *navigation, u"search.film"_s, probe.waitForItem(u"searchMovieCard"_s), QPointF(40, 60));
    openAndReport(
        probe, *navigation, u"search.series"_s, probe.waitForItem(u"searchSeriesCard"_s), QPointF(40, 60));
    openAndReport(probe, *navigation, u"search.channel"_s, probe.waitForItem(u"searchChannelCard"_s));

    // Nothing found.
    probe.click(probe.find(u"bottomBarEntry_search"_s));
    field = probe.waitForItem(u"searchField"_s);
    probe.click(field);
    probe.type(u"zzqx"_s);
    fact(u"search.none"_s, probe.waitForItem(u"searchNoResults"_s) != nullptr);
    probe.grab(u"search-none-"_s + theme);

    // ---- favourites ----
    probe.click(probe.find(u"bottomBarEntry_favorites"_s));
    QQuickItem *badge = probe.waitForItem(u"favoritesBadge"_s);
    fact(u"favorites.badge"_s, badge ? badge->property("text") : QVariant());
    probe.waitForItem(u"favoritesGrid_channels"_s);
    probe.grab(u"favorites-"_s + theme);
    openAndReport(probe, *navigation, u"favorites.film"_s,
        probe.waitForItem(u"favoritePosterTile"_s, u"favoritesGrid_movies"_s), QPointF(40, 60));
    openAndReport(probe, *navigation, u"favorites.series"_s,
        probe.waitForItem(u"favoritePosterTile"_s, u"favoritesGrid_series"_s), QPointF(40, 60));
    openAndReport(probe, *navigation, u"favorites.channel"_s,
        probe.waitForItem(u"favoriteChannelRow"_s, u"favoritesGrid_channels"_s), QPointF(60, 29));

    // ---- history: the hub leads to each kind's history, whose card opens
    // the entry ----
    const struct
    {
        const char *kind;
        const char *card;
    } kinds[] = { { "movies", "historyPosterTile" }, { "series", "historyPosterTile" },
        { "channels", "historyChannelCard" } };
    for (const auto &kind : kinds) {
        probe.click(probe.find(u"bottomBarEntry_history"_s));
        const QString grid = u"historyGrid_"_s + QLatin1StringView(kind.kind);
        QQuickItem *hubCard = probe.waitForItem(QLatin1StringView(kind.card), grid);
        if (qstrcmp(kind.kind, "movies") == 0) {
            QQuickItem *hubBadge = probe.find(u"historyBadge"_s);
            fact(u"history.badge"_s, hubBadge ? hubBadge->property("text") : QVariant());
            probe.grab(u"history-"_s + theme);
        }
        probe.click(hubCard, QPointF(40, 40));
        QQuickItem *card = probe.waitForItem(QLatin1StringView(kind.card), u"historyKindGrid"_s);
        fact(u"history."_s + QLatin1StringView(kind.kind) + u".screen"_s, toRaw(navigation->selectedItem()));
        openAndReport(probe, *navigation, u"history."_s + QLatin1StringView(kind.kind) + u".open"_s, card,
            QPointF(40, 40));
    }
    QTest::qWait(300);
    return 0;
}
