// Opening the favourites screen and the watch-history screens with long
// lists, in a 1280 x 800 window: from making the screen to its first
// swapped frame, and the longest main-thread gap (the stall meter's 5 ms
// heartbeat) meanwhile.
//
//   bench_history_favorites_open [--smoke] [--reps N]
//
// The active playlist holds 2,000 favourites (800 films, 700 series, 500
// channels) and a watch history of 2,000 entries (700 channels, 800 films,
// 500 series). No index is filled and no image address answers, so every
// tile shows its placeholder. Screens: the favourites on "all", the history
// hub and the channel, film and series history.
// --smoke: 200 of each, one run. With BENCH_TRACE set it also prints how
// long making each screen took (the rest, to the first frame, is layout,
// the scene graph and the render).
// Target: median opening at most 50 ms for every screen.

#include "BenchHome.h"
#include "EventWaits.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "bench/ZapBench.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Keychain.h"
#include "shared/platform/MemoryKeychain.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace {

constexpr double kTargetMs = 50;

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The catalogue records behind the favourites, with image addresses on a
// closed port.
void fillFavorites(StorageService &store, int total)
{
    const int films = total * 2 / 5;
    const int shows = total * 7 / 20;
    const int channels = total - films - shows;
    QList<Movie> movies;
    for (int i = 1; i <= films; ++i) {
        Movie movie;
        movie.id = QString::number(i);
        movie.streamId = i;
        movie.name = QStringLiteral("Film %1").arg(i);
        movie.cover = QStringLiteral("http://127.0.0.1:9/m%1.jpg").arg(i);
        movie.rating5based = 3.5;
        movie.releaseDate = QStringLiteral("2019-05-01");
        movie.genre = QStringLiteral("Drama");
        movies.append(movie);
    }
    QList<Series> series;
    for (int i = 1; i <= shows; ++i) {
        Series show;
        show.id = QString::number(i);
        show.streamId = i;
        show.name = QStringLiteral("Show %1").arg(i);
        show.cover = QStringLiteral("http://127.0.0.1:9/s%1.jpg").arg(i);
        series.append(show);
    }
    QList<Channel> lives;
    for (int i = 1; i <= channels; ++i) {
        Channel channel;
        channel.id = QStringLiteral("c%1").arg(i);
        channel.streamId = i;
        channel.name = QStringLiteral("Kanal %1 HD").arg(i);
        channel.streamIcon = QStringLiteral("http://127.0.0.1:9/c%1.png").arg(i);
        lives.append(channel);
    }
    store.saveFavoriteMovies(movies);
    store.saveFavoriteSeries(series);
    store.saveFavoriteChannels(lives);
}

void fillHistory(StorageService &store, int total)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<WatchHistoryItem> items;
    for (int i = 0; i < total; ++i) {
        WatchHistoryItem item;
        const int kind = i % 20 < 7 ? 0 : (i % 20 < 15 ? 1 : 2);
        item.itemType = kind == 0 ? WatchHistoryItem::ItemType::channel
            : kind == 1           ? WatchHistoryItem::ItemType::movie
                                  : WatchHistoryItem::ItemType::series;
        item.id = QStringLiteral("entry_%1").arg(i);
        item.title = QStringLiteral("Watched %1").arg(i);
        item.watchedAt = now.addSecs(-60 * i);
        item.duration = 600;
        item.totalDuration = 2400;
        item.imageURL = QStringLiteral("http://127.0.0.1:9/h%1.jpg").arg(i);
        item.itemId = kind == 0 ? QStringLiteral("c%1").arg(i) : QString::number(i);
        items.append(item);
    }
    store.saveWatchHistory(items);
}

// Makes the screen and waits for its first swapped frame; the stall meter
// counts from the making (the previous screen is gone by then).
double open(QQuickView &view, NavigationManager &navigation, const QString &file, const QString &tab,
    ZapBench::StallMeter *stalls = nullptr)
{
    view.setSource(QUrl());
    ZapBench::runEvents(50, 5);
    if (stalls)
        stalls->reset();
    QVariantMap properties { { QStringLiteral("navigation"), QVariant::fromValue(&navigation) } };
    if (!tab.isEmpty())
        properties.insert(QStringLiteral("tab"), tab);
    bool swapped = false;
    QMetaObject::Connection connection
        = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] { swapped = true; });
    QElapsedTimer timer;
    timer.start();
    view.setInitialProperties(properties);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/") + file + QStringLiteral(".qml")));
    if (view.status() != QQuickView::Ready)
        qFatal("%s did not load", qPrintable(file));
    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
        QTextStream(stdout) << file << ": made in " << timer.nsecsElapsed() / 1e6 << " ms" << Qt::endl;
    view.update();
    if (!BenchEvents::waitUntil([&] { return bool(swapped); }, 30000))
        qFatal("%s: no frame within 30 s", qPrintable(file));
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    bool smoke = false;
    int reps = 7;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--smoke")
            smoke = true;
        else if (QByteArray(argv[i]) == "--reps" && i + 1 < argc)
            reps = QByteArray(argv[++i]).toInt();
    }
    if (smoke)
        reps = 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && (smoke || !qEnvironmentVariableIsSet("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    BenchHome::isolateUserFolders(home.path());

    QGuiApplication app(argc, argv);
    MemoryKeychain keychain;
    Keychain::setShared(&keychain);
    const int entries = smoke ? 200 : 2000;
    StorageService &store = StorageService::shared();
    store.setCurrentPlaylist(Playlist { QUuid::createUuid(), QStringLiteral("Bench"),
        QStringLiteral("http://127.0.0.1:9"), QStringLiteral("u"), QString(), true,
        QDateTime::currentDateTimeUtc(), PlaylistType::xtreamCodes, std::nullopt });
    fillFavorites(store, entries);
    fillHistory(store, entries);

    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.show();
    NavigationManager navigation;

    struct Screen
    {
        const char *name;
        QString file;
        QString tab;
        QList<double> ms;
        qint64 stall = 0;
    };
    Screen screens[] = {
        { "favourites (all)", QStringLiteral("Favorites/FavoritesMainView"), QStringLiteral("all"), {}, 0 },
        { "history hub", QStringLiteral("History/WatchHistoryView"), QString(), {}, 0 },
        { "channel history", QStringLiteral("History/ChannelHistoryView"), QString(), {}, 0 },
        { "film history", QStringLiteral("History/MovieHistoryView"), QString(), {}, 0 },
        { "series history", QStringLiteral("History/SeriesHistoryView"), QString(), {}, 0 },
    };
    // Warm up: QML files compiled and loaded once.
    for (Screen &screen : screens)
        open(view, navigation, screen.file, screen.tab);
    ZapBench::StallMeter stalls;
    for (int rep = 0; rep < reps; ++rep) {
        for (Screen &screen : screens) {
            screen.ms.append(open(view, navigation, screen.file, screen.tab, &stalls));
            screen.stall = std::max(screen.stall, stalls.longestMs());
        }
    }
    view.setSource(QUrl());

    QTextStream out(stdout);
    out << "opening with " << entries << " favourites and " << entries << " history entries, 1280 x 800, "
        << QGuiApplication::platformName() << ", " << reps << " runs:\n";
    bool ok = true;
    for (const Screen &screen : screens) {
        const double m = median(screen.ms);
        out << "  " << screen.name << ": make -> first frame median " << m << " ms (target " << kTargetMs
            << "), longest main-thread gap " << screen.stall << " ms\n";
        ok = ok && m <= kTargetMs;
    }
    if (smoke)
        return 0;
    return ok ? 0 : 1;
}
