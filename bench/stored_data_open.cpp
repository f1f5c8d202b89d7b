// Screens over large or long stored values, in a 1280 x 800 window: how
// long the main thread is held while a screen opens over them.
//
// Each case runs in a process of its own (the stores read their values once
// per process), with user folders of its own:
// - list name: one personal list whose name is 5,000,000 characters long;
// - lists: 100,000 personal lists of three entries each;
// - favourites: 100,000 favourite channels of the active playlist;
// - history: 100,000 watch-history entries of the active playlist, then the
//   history hub;
// - long history title: a watch-history entry whose title is 5,000,000
//   characters long, among a few ordinary ones;
// - long favourite name: a favourite film whose name is 5,000,000
//   characters long, beside a favourite channel.
// With favourites or history, the start-up read (the store reading both on a
// worker as the home screen asks for the history) is measured first.
// A screen is made as an event of its own (as the navigation makes it) and
// given two seconds after its first frame, in which its content must show.
// It is opened twice: the first time also reads the stored value.
// Printed per opening: the longest main-thread event (its thread CPU time:
// what the program itself holds the thread for), the longest gap of a 5 ms
// heartbeat, and when the content showed.
// Target: no main-thread event over 100 ms.
//
//   bench_stored_data_open [--smoke] [--case NAME]
//
// --smoke: a hundredth of each size, no target. --case runs one case in
// this process (the others are started as children of this program).
#include "BenchHome.h"
#include "EventTimingApplication.h"
#include "EventWaits.h"
#include "ZapBench.h"
#include "app/screens/lists/MacListStore.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Keychain.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/Preferences.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

constexpr double kTargetMs = 100;

const char *const kCases[]
    = { "list-name", "lists", "favourites", "history", "long-history-title", "long-favourite-name" };

constexpr qsizetype kLongText = 5'000'000;

struct Opening
{
    double longestEventMs = 0;
    qint64 heartbeatMs = 0;
    qint64 contentMs = -1; // -1: never shown
};

void storeLists(bool smoke, bool longName)
{
    QList<MacUserList> lists;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (longName) {
        MacUserList list = MacUserList::makeNew(now);
        list.name = QString(smoke ? 50'000 : 5'000'000, QLatin1Char('n'));
        list.movieIds = { 1, 2, 3 };
        lists.append(list);
    } else {
        const int count = smoke ? 1'000 : 100'000;
        lists.reserve(count);
        for (int i = 0; i < count; ++i) {
            MacUserList list = MacUserList::makeNew(now.addSecs(-i));
            list.name = QStringLiteral("List %1").arg(i);
            list.movieIds = { i, i + 1 };
            list.channelIds = { QStringLiteral("c%1").arg(i) };
            lists.append(list);
        }
    }
    Preferences::shared().setData(QString::fromLatin1(MacListStore::defaultsKey), MacUserList::encode(lists));
}

// Written as the bytes an earlier version (or a hand edit) left: the store
// itself keeps no more than its bounds.
void storeRaw(const Playlist &account, const QString &base, const QJsonArray &array)
{
    Preferences::shared().setData(base + u'_' + StorageService::storageScopeKey(account),
        QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void storeFavourites(const Playlist &account, int count)
{
    QJsonArray channels;
    for (int i = 1; i <= count; ++i) {
        Channel channel;
        channel.id = QStringLiteral("c%1").arg(i);
        channel.num = i;
        channel.streamId = i;
        channel.streamType = QStringLiteral("live");
        channel.name = QStringLiteral("Kanal %1 HD").arg(i);
        channel.streamIcon = QStringLiteral("http://127.0.0.1:9/c%1.png").arg(i);
        channel.categoryName = QStringLiteral("Haber");
        channels.append(channel.toJson());
    }
    storeRaw(account, QStringLiteral("favoriteChannels"), channels);
}

void storeHistory(const Playlist &account, int count, qsizetype longTitle = 0)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        WatchHistoryItem item;
        const int kind = i % 3;
        item.itemType = kind == 0 ? WatchHistoryItem::ItemType::channel
            : kind == 1           ? WatchHistoryItem::ItemType::movie
                                  : WatchHistoryItem::ItemType::series;
        item.id = QStringLiteral("entry_%1").arg(i);
        item.title = i == 1 && longTitle > 0 ? QString(longTitle, QLatin1Char('t'))
                                             : QStringLiteral("Watched %1").arg(i);
        item.watchedAt = now.addSecs(-60 * i);
        item.duration = 600;
        item.totalDuration = 2400;
        item.itemId = kind == 0 ? QStringLiteral("c%1").arg(i) : QString::number(i);
        items.append(item.toJson());
    }
    storeRaw(account, QStringLiteral("watchHistory"), items);
}

void storeLongFavourite(const Playlist &account, qsizetype nameLength)
{
    Movie film;
    film.id = QStringLiteral("m1");
    film.num = 1;
    film.name = QString(nameLength, QLatin1Char('f'));
    film.streamType = QStringLiteral("movie");
    film.streamId = 1;
    film.streamIcon = QStringLiteral("http://127.0.0.1:9/m1.png");
    storeRaw(account, QStringLiteral("favoriteMovies"), QJsonArray { film.toJson() });
    storeFavourites(account, 1);
}

class Meter
{
public:
    explicit Meter(EventTimingOf<QGuiApplication> &app)
        : m_app(app)
    { }
    void start()
    {
        m_app.reset();
        m_heartbeat.reset();
    }
    Opening stop(qint64 contentMs) const { return { m_app.longestEventMs(), m_heartbeat.longestMs(), contentMs }; }

private:
    EventTimingOf<QGuiApplication> &m_app;
    ZapBench::StallMeter m_heartbeat;
};

// Makes the screen in an event of its own, waits for its first frame and
// for `shown`, then lets two seconds of events run.
Opening open(QQuickView &view, Meter &meter, NavigationManager &navigation, const QString &file,
    const std::function<bool(QObject *)> &shown)
{
    view.setSource(QUrl());
    ZapBench::runEvents(300, 5);
    bool swapped = false;
    const QMetaObject::Connection connection
        = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] { swapped = true; });
    meter.start();
    QElapsedTimer timer;
    timer.start();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            view.setInitialProperties({ { QStringLiteral("navigation"), QVariant::fromValue(&navigation) } });
            view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/") + file + QStringLiteral(".qml")));
        },
        Qt::QueuedConnection);
    BenchEvents::waitUntil([&] { return swapped && view.rootObject(); }, 60000);
    if (view.status() != QQuickView::Ready || !view.rootObject())
        qFatal("%s did not load", qPrintable(file));
    qint64 contentMs = -1;
    if (BenchEvents::waitUntil([&] { return shown(view.rootObject()); }, 60000))
        contentMs = timer.elapsed();
    ZapBench::runEvents(2000, 5);
    QObject::disconnect(connection);
    return meter.stop(contentMs);
}

int controllerCount(QObject *root, const char *model)
{
    QObject *controller = root->property("controller").value<QObject *>();
    QObject *rows = controller ? controller->property(model).value<QObject *>() : nullptr;
    return rows ? rows->property("count").toInt() : 0;
}

int runCase(const QByteArray &name, bool smoke, int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && (smoke || !qEnvironmentVariableIsSet("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    BenchHome::isolateUserFolders(home.path());
    EventTimingOf<QGuiApplication> app(argc, argv);
    MemoryKeychain keychain;
    Keychain::setShared(&keychain);
    QTextStream out(stdout);
    const int scale = smoke ? 1'000 : 100'000;

    // The values are written straight into the preferences, so the
    // program's store reads them as at a start.
    const Playlist account = BenchHome::activateSilentAccount(StorageService::shared());
    QString file;
    std::function<bool(QObject *)> shown;
    QString what;
    if (name == "list-name" || name == "lists") {
        storeLists(smoke, name == "list-name");
        file = QStringLiteral("Lists/MacListsView");
        shown = [](QObject *root) { return controllerCount(root, "lists") > 0; };
        what = name == "lists" ? QStringLiteral("%1 personal lists").arg(scale)
                               : QStringLiteral("one personal list with a name of %1 characters")
                                     .arg(smoke ? 50'000 : 5'000'000);
    } else if (name == "favourites") {
        storeFavourites(account, scale);
        file = QStringLiteral("Favorites/FavoritesMainView");
        shown = [](QObject *root) {
            QObject *controller = root->property("controller").value<QObject *>();
            return controller && controller->property("totalCount").toInt() > 0;
        };
        what = QStringLiteral("%1 favourite channels").arg(scale);
    } else if (name == "long-history-title") {
        const qsizetype length = smoke ? kLongText / 100 : kLongText;
        storeHistory(account, 12, length);
        file = QStringLiteral("History/WatchHistoryView");
        shown = [](QObject *root) {
            QObject *controller = root->property("controller").value<QObject *>();
            return controller && controller->property("totalCount").toInt() > 0;
        };
        what = QStringLiteral("12 watch-history entries, one titled with %1 characters").arg(length);
    } else if (name == "long-favourite-name") {
        const qsizetype length = smoke ? kLongText / 100 : kLongText;
        storeLongFavourite(account, length);
        file = QStringLiteral("Favorites/FavoritesMainView");
        shown = [](QObject *root) {
            QObject *controller = root->property("controller").value<QObject *>();
            return controller && controller->property("totalCount").toInt() > 0;
        };
        what = QStringLiteral("a favourite film named with %1 characters, and a favourite channel")
                   .arg(length);
    } else if (name == "history") {
        storeHistory(account, scale);
        file = QStringLiteral("History/WatchHistoryView");
        shown = [](QObject *root) {
            QObject *controller = root->property("controller").value<QObject *>();
            return controller && controller->property("totalCount").toInt() > 0;
        };
        what = QStringLiteral("%1 watch-history entries").arg(scale);
    } else {
        qFatal("unknown case %s", name.constData());
    }
    // The stores read the values again, as a new start does.
    Preferences::shared().flush();

    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.show();
    NavigationManager navigation;
    Meter meter(app);
    ZapBench::runEvents(300, 5);

    out << name << ": " << what << Qt::endl;
    bool met = true;
    if (name == "favourites" || name == "history" || name.startsWith("long-")) {
        // At start-up the home screen asks for the history: the store reads
        // favourites and history on a worker and installs them; the home
        // screen takes the history then.
        meter.start();
        QElapsedTimer timer;
        timer.start();
        qsizetype entries = -1;
        StorageService &storage = StorageService::shared();
        QObject::connect(&storage, &StorageService::historyVersionChanged, &app, [&] {
            if (storage.isPersonalDataLoaded())
                entries = storage.getWatchHistory().size() + storage.getFavoriteChannels().size();
        });
        QMetaObject::invokeMethod(
            &app, [&] { storage.loadPersonalDataInBackground(); }, Qt::QueuedConnection);
        BenchEvents::waitUntil([&] { return timer.elapsed() > 500 && entries >= 0; }, 60000);
        const Opening read = meter.stop(timer.elapsed());
        out << "  start-up read of favourites and history: " << entries << " entries in memory after "
            << read.contentMs << " ms; longest main-thread event "
            << QString::number(read.longestEventMs, 'f', 1) << " ms (target <= " << kTargetMs << ")"
            << Qt::endl;
        met = met && entries > 0 && read.longestEventMs <= kTargetMs;
    }
    for (const char *round : { "first opening", "second opening" }) {
        const Opening opening = open(view, meter, navigation, file, shown);
        out << "  " << round << ": content shown after " << opening.contentMs
            << " ms; longest main-thread event " << QString::number(opening.longestEventMs, 'f', 1)
            << " ms (target <= " << kTargetMs << "), longest heartbeat gap " << opening.heartbeatMs << " ms"
            << Qt::endl;
        met = met && opening.contentMs >= 0 && opening.longestEventMs <= kTargetMs;
    }
    view.setSource(QUrl());
    out << "  " << (met ? "target met" : "target missed") << Qt::endl;
    return smoke || met ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    bool smoke = false;
    QByteArray only;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--smoke")
            smoke = true;
        else if (QByteArray(argv[i]) == "--case" && i + 1 < argc)
            only = argv[++i];
    }
    if (!only.isEmpty())
        return runCase(only, smoke, argc, argv);

    QCoreApplication app(argc, argv);
    bool met = true;
    for (const char *name : kCases) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments { QStringLiteral("--case"), QString::fromLatin1(name) };
        if (smoke)
            arguments << QStringLiteral("--smoke");
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) {
            QTextStream(stdout) << name << ": the case did not finish" << Qt::endl;
            return 2;
        }
        met = met && child.exitCode() == 0;
    }
    QTextStream(stdout) << (met ? "every case met the target" : "target missed") << Qt::endl;
    return met ? 0 : 1;
}
