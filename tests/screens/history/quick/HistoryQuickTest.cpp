/*
 * Runs the QML tests of the history screens against the program's shared storage. main hands a
 * HistoryQuickSetup to runQuickTests. When the application exists, the setup installs an in-memory
 * keychain as the shared one and registers the program's QML types. When each engine exists, it
 * prepares that engine and exposes a HistoryFixture as the context property historyFixture. QML
 * tests call seed() to rewrite the store, and historyCount() and positionCount() to read back what
 * a screen left.
 */
#include "app/shell/ApplicationQmlTypes.h"
#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Keychain.h"
#include "shared/platform/MemoryKeychain.h"
#include "tests/support/QuickTestMain.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUuid>
#include <QtQuickTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// What the views find in the shared store: one active playlist whose
// history holds `perKind` channels, films and episodes (newest first: a
// channel, a film, an episode, then the next of each), whose indexes hold
// those channels, films and series, and a resume position for the first
// film. `seed()` writes it all again (each test starts from it).
class HistoryFixture : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void seed(int perKind = 1)
    {
        static const char *const channelNames[]
            = { "Spor HD", "Haber 24", "Belgesel TV", "Sinema 1", "Müzik FM", "Çocuk Dünyası" };
        static const char *const filmNames[] = { "Heat", "Inception", "Alien", "Arrival", "Drive", "Up" };
        static const char *const seriesNames[]
            = { "Dark", "Lost", "Fargo", "Ozark", "Chernobyl", "Severance" };
        // Each name table has six entries, so the count is held to 1–6 and indexing stays in
        // range: seed(0) seeds one of each kind, and seed(9) seeds six.
        perKind = std::clamp(perKind, 1, int(std::size(channelNames)));

        StorageService &store = StorageService::shared();
        // A playlist is made only when none is current, so seeding again keeps the same playlist
        // and writes into the same scope.
        if (!store.currentPlaylist()) {
            store.setCurrentPlaylist(
                Playlist { QUuid::createUuid(), u"Test"_s, u"http://127.0.0.1:9"_s, u"u"_s, QString(), true,
                    QDateTime::currentDateTimeUtc(), PlaylistType::xtreamCodes, std::nullopt });
        }
        QList<Channel> channels;
        QList<Movie> movies;
        QList<Series> series;
        QList<WatchHistoryItem> history;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        auto entry = [&](const QString &id, WatchHistoryItem::ItemType type, const QString &title,
                         const QString &itemId, int minutesAgo) {
            WatchHistoryItem item;
            item.id = id;
            item.itemType = type;
            item.title = title;
            item.watchedAt = now.addSecs(-60 * minutesAgo);
            // The listed duration cycles with the entry's place in the history list. Entries 0, 1
            // and 2 get 600, 1200 and 1800 seconds, and entry 3 starts again at 600, each out of
            // 2400.
            item.duration = 600.0 * (1 + history.size() % 3);
            item.totalDuration = 2400;
            item.itemId = itemId;
            history.append(item);
        };
        // Ids keep the kinds apart by offset. For i = 0 the channel is c1 (stream 1), the film id
        // 5 and the series id 7, and their history entries are 1, 2 and 3 minutes old. For i = 1
        // they are 91, 92 and 93 minutes old, which gives the newest-first order.
        for (int i = 0; i < perKind; ++i) {
            Channel channel;
            channel.id = u"c%1"_s.arg(i + 1);
            channel.streamId = i + 1;
            channel.name = QString::fromUtf8(channelNames[i]);
            channels.append(channel);
            Movie movie;
            movie.id = QString::number(i + 5);
            movie.streamId = i + 5;
            movie.name = QString::fromUtf8(filmNames[i]);
            movie.releaseDate = QString::number(2000 + 3 * i);
            movie.rating5based = 3.5 + 0.2 * i;
            movies.append(movie);
            Series show;
            show.id = QString::number(i + 7);
            show.streamId = i + 7;
            show.name = QString::fromUtf8(seriesNames[i]);
            show.releaseDate = QString::number(2010 + 2 * i);
            series.append(show);
            entry(u"channel_%1"_s.arg(i + 1), WatchHistoryItem::ItemType::channel, channel.name, channel.id,
                90 * i + 1);
            entry(u"movie_%1"_s.arg(i + 5), WatchHistoryItem::ItemType::movie, movie.name,
                QString::number(movie.streamId), 90 * i + 2);
            entry(u"episode_%1_1_2"_s.arg(i + 7), WatchHistoryItem::ItemType::series, show.name,
                QString::number(show.streamId), 90 * i + 3);
        }
        ChannelIndexStore(*store.channelIndexURL()).replaceAll(channels);
        MovieIndexStore(*store.movieIndexURL()).replaceAll(movies);
        SeriesIndexStore(*store.seriesIndexURL()).replaceAll(series);
        store.saveWatchHistory(history);
        // The store has read its values, as the program's has once started.
        store.loadPersonalDataInBackground();
        store.getWatchHistory();
        StorageService::WatchPositions positions;
        // Keyed by the first film's history id, movie_5, and watched 600 of 2400 seconds.
        positions.insert(u"movie_5"_s, WatchPosition { u"movie_5"_s, 600, 2400, now });
        store.saveWatchPositions(positions);
    }
    // Both counts read the shared store afresh, so a QML test sees what a screen removed.
    Q_INVOKABLE int historyCount() const { return int(StorageService::shared().getWatchHistory().size()); }
    Q_INVOKABLE int positionCount() const
    {
        return int(StorageService::shared().loadWatchPositions().size());
    }
};

class HistoryQuickSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        // The keychain is installed before any type is registered; m_keychain lives as long as the
        // setup object in main, which outlasts the test run.
        Keychain::setShared(&m_keychain);
        ApplicationQmlTypes::registerSharedTypes();
        ApplicationQmlTypes::registerServiceTypes();
        ApplicationQmlTypes::registerPlaybackTypes();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        ApplicationQmlTypes::prepareEngine(*engine);
        engine->rootContext()->setContextProperty(u"historyFixture"_s, &m_fixture);
    }

private:
    MemoryKeychain m_keychain;
    HistoryFixture m_fixture;
};

int main(int argc, char **argv)
{
    HistoryQuickSetup setup;
    return runQuickTests(argc, argv, "history_screens", &setup);
}

#include "HistoryQuickTest.moc"
