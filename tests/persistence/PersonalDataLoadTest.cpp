// Favourites and history read off the main thread, over a real preferences
// file: what the screens see, what the file holds, and who read it.
#include "StorageTestSupport.h"

#include "tests/support/AsyncTest.h"

#include "shared/platform/FilePreferences.h"

#include <QSemaphore>
#include <QSignalSpy>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The preferences file, with the reads of favourites and history recorded
// by thread. While `gate` is closed, a read of them on any thread other than
// the main one waits for it.
class WatchedPreferences : public Preferences
{
public:
    // Forwards every call to a FilePreferences over the same file and only watches reads.
    explicit WatchedPreferences(const QString &path)
        : m_file(path)
    { }

    // A watched key is recorded under the mutex in the main or the other list. Off the main
    // thread, while gated, the read waits for the semaphore, then takes the permit and gives it
    // back, so the single permit from open() lets every waiting read through in turn.
    QVariant value(const QString &key) const override
    {
        if (watched(key)) {
            const bool main = QThread::currentThread() == QCoreApplication::instance()->thread();
            {
                QMutexLocker lock(&m_mutex);
                (main ? m_mainReads : m_otherReads).append(key);
            }
            // Reads on the main thread are recorded but never held.
            if (!main && m_gated.loadAcquire()) {
                m_gate.acquire();
                m_gate.release();
            }
        }
        return m_file.value(key);
    }
    void setValue(const QString &key, const QVariant &value) override { m_file.setValue(key, value); }
    void remove(const QString &key) override { m_file.remove(key); }
    bool contains(const QString &key) const override { return m_file.contains(key); }
    QStringList keys() const override { return m_file.keys(); }
    void flush() override { m_file.flush(); }

    // Only sets the flag; a read that already passed the flag check does not wait.
    void close() { m_gated.storeRelease(1); }
    // Clears the flag first, then releases one permit for the reads already waiting on the
    // semaphore.
    void open()
    {
        m_gated.storeRelease(0);
        m_gate.release();
    }
    QStringList mainReads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_mainReads;
    }
    QStringList otherReads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_otherReads;
    }

private:
    // A prefix match, so favoriteChannels, favoriteMovies, favoriteSeries and watchHistory all
    // count, together with their playlist scope suffix.
    static bool watched(const QString &key)
    {
        return key.startsWith(u"favorite"_s) || key.startsWith(u"watchHistory"_s);
    }

    FilePreferences m_file;
    mutable QMutex m_mutex;
    mutable QStringList m_mainReads;
    mutable QStringList m_otherReads;
    // Read without the mutex; storeRelease pairs with loadAcquire in value().
    QAtomicInt m_gated;
    // Starts with no permits, so a gated read blocks until open().
    mutable QSemaphore m_gate;
};

// Compact JSON bytes, in the form the preferences file stores a list.
QByteArray encoded(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Channels c{from}.. in order; for example (1, 3) gives c1, c2, c3.
QJsonArray channelsJson(int from, int count)
{
    QJsonArray array;
    for (int i = from; i < from + count; ++i)
        array.append(channel(u"c%1"_s.arg(i), i).toJson());
    return array;
}

QJsonArray historyJson(int count, const QDateTime &newest)
{
    QJsonArray array;
    // Stored oldest first: the read sorts.
    for (int i = count - 1; i >= 0; --i)
        array.append(historyItem(u"movie_%1"_s.arg(i), newest.addSecs(-60 * i)).toJson());
    return array;
}

class PersonalDataLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh uuid for each case; StorageService::storageScopeKey of this playlist suffixes
        // every stored key.
        playlist = Playlist { QUuid::createUuid(), u"Xtream"_s, u"http://host"_s, u"user"_s, QString(), false,
            now, PlaylistType::xtreamCodes, std::nullopt };
    }

    QString file() const { return dirs.config() + u"/preferences.json"_s; }
    QString key(const QString &base) const { return base + u'_' + StorageService::storageScopeKey(playlist); }

    // Stores `values` in the file as an earlier run of the program left it.
    void storeBefore(const QMap<QString, QByteArray> &values)
    {
        // A separate FilePreferences, flushed, so the WatchedPreferences opened later finds these
        // values on disk.
        FilePreferences before(file());
        for (auto it = values.begin(); it != values.end(); ++it)
            before.setData(key(it.key()), it.value());
        before.flush();
    }

    // A store over the file, with the playlist active, as after a start.
    std::unique_ptr<StorageService> start(Preferences &preferences)
    {
        // The clock always returns the fixed now, so history dates and the expected order do not
        // depend on the real time.
        auto store
            = std::make_unique<StorageService>(preferences, keychain, dirs.data(), [this] { return now; });
        store->setCurrentPlaylist(playlist);
        return store;
    }

    TestDirectories dirs;
    MemoryKeychain keychain;
    QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc());
    Playlist playlist;
};

TEST_F(PersonalDataLoadTest, ABackgroundLoadPublishesOnceAndKeepsTheChangesMadeMeanwhile)
{
    storeBefore({ { u"favoriteChannels"_s, encoded(channelsJson(1, 3)) },
        { u"favoriteMovies"_s, encoded(QJsonArray { movie(u"m1"_s, 1).toJson() }) },
        { u"watchHistory"_s, encoded(historyJson(3, now)) } });

    {
        WatchedPreferences preferences(file());
        auto store = start(preferences);
        EXPECT_FALSE(store->isPersonalDataLoaded());
        QSignalSpy favoritesSpy(store.get(), &StorageService::favoritesVersionChanged);
        QSignalSpy historySpy(store.get(), &StorageService::historyVersionChanged);

        // Closing before the load holds the background read at its first watched key.
        preferences.close();
        store->loadPersonalDataInBackground();
        // A second call while the first read is running must not start another read; the spy
        // counts below confirm this.
        store->loadPersonalDataInBackground(); // one read at a time
        EXPECT_FALSE(store->isPersonalDataLoaded());

        // Changes on other threads while the read waits at the gate: each
        // waits for the read, then changes what it gave.
        std::thread adding([&] { store->addFavoriteChannel(channel(u"c9"_s, 9)); });
        std::thread watching([&] { store->addToWatchHistory(historyItem(u"movie_new"_s, now.addSecs(60))); });
        std::thread removing([&] { store->removeFavoriteMovie(movie(u"m1"_s, 1)); });
        // The three threads stay blocked behind the held read while events are pumped, so nothing
        // may be loaded yet.
        pumpEvents(50);
        EXPECT_FALSE(store->isPersonalDataLoaded()) << "installed before the read could finish";
        // Opening lets the read finish; each thread then applies its change to what the read gave.
        preferences.open();
        adding.join();
        watching.join();
        removing.join();

        // Favourites publish three times (the load, adding c9, removing m1) and history twice (the
        // load, adding movie_new).
        ASSERT_TRUE(waitUntil([&] { return favoritesSpy.size() >= 3 && historySpy.size() >= 2; }))
            << "favourites published " << favoritesSpy.size() << " times, history " << historySpy.size();
        // Extra pumping catches any late, duplicate publication.
        pumpEvents(100);
        // The load once, then each change once.
        EXPECT_EQ(favoritesSpy.size(), 3);
        EXPECT_EQ(historySpy.size(), 2);
        EXPECT_TRUE(store->isPersonalDataLoaded());

        EXPECT_EQ(ids(store->getFavoriteChannels()), (QStringList { u"c1"_s, u"c2"_s, u"c3"_s, u"c9"_s }));
        EXPECT_TRUE(store->getFavoriteMovies().isEmpty());
        EXPECT_TRUE(store->getFavoriteSeries().isEmpty());
        EXPECT_TRUE(store->isFavoriteChannel(channel(u"c2"_s)));
        EXPECT_EQ(ids(store->getWatchHistory()),
            (QStringList { u"movie_new"_s, u"movie_0"_s, u"movie_1"_s, u"movie_2"_s }));
        // Read and decoded on other threads only; served from memory since.
        EXPECT_EQ(preferences.mainReads(), QStringList());
        // Writes the store's changes to the file before the preferences go out of scope.
        preferences.flush();
    }

    // What the file holds after the run.
    FilePreferences after(file());
    // A plain FilePreferences and no background load: the getters read the file themselves.
    auto restarted = start(after);
    EXPECT_EQ(ids(restarted->getFavoriteChannels()), (QStringList { u"c1"_s, u"c2"_s, u"c3"_s, u"c9"_s }));
    EXPECT_TRUE(restarted->getFavoriteMovies().isEmpty());
    EXPECT_EQ(restarted->getWatchHistory().size(), 4);
}

TEST_F(PersonalDataLoadTest, TheMainThreadOnlyTakesWhatAnotherThreadDecoded)
{
    storeBefore({ { u"favoriteSeries"_s, encoded(QJsonArray { series(u"s1"_s, 1).toJson() }) },
        { u"watchHistory"_s, encoded(historyJson(2, now)) } });
    WatchedPreferences preferences(file());
    auto store = start(preferences);
    QSignalSpy historySpy(store.get(), &StorageService::historyVersionChanged);
    store->loadPersonalDataInBackground();
    ASSERT_TRUE(waitUntil([&] { return store->isPersonalDataLoaded(); }));
    pumpEvents(50);
    EXPECT_EQ(historySpy.size(), 1);
    EXPECT_EQ(ids(store->getFavoriteSeries()), QStringList { u"s1"_s });
    EXPECT_EQ(store->getWatchHistory().size(), 2);
    EXPECT_EQ(preferences.mainReads(), QStringList());
    // Each of the four scoped keys was read off the main thread.
    for (const QString &base :
        { u"favoriteChannels"_s, u"favoriteMovies"_s, u"favoriteSeries"_s, u"watchHistory"_s })
        EXPECT_TRUE(preferences.otherReads().contains(key(base))) << qPrintable(base);

    // Another playlist: its values are not in memory, and a read of the old
    // one still running is dropped.
    const Playlist other = Playlist { QUuid::createUuid(), u"M3U"_s, QString(), QString(), QString(), false,
        now, PlaylistType::m3u, u"http://list"_s };
    // Switching playlists drops the loaded values, so nothing of the old playlist is served.
    store->setCurrentPlaylist(other);
    EXPECT_FALSE(store->isPersonalDataLoaded());
    EXPECT_TRUE(store->getFavoriteSeries().isEmpty());
    store->setCurrentPlaylist(playlist);
    // Worked through: a read for the first playlist is held at the gate, the store switches to the
    // other playlist, the gate opens, and a load for the other playlist runs. The held read's
    // result belongs to a playlist no longer current, so s1 never appears.
    preferences.close();
    store->loadPersonalDataInBackground();
    store->setCurrentPlaylist(other);
    preferences.open();
    store->loadPersonalDataInBackground();
    ASSERT_TRUE(waitUntil([&] { return store->isPersonalDataLoaded(); }));
    pumpEvents(50);
    EXPECT_TRUE(store->getFavoriteSeries().isEmpty());
    EXPECT_TRUE(store->getWatchHistory().isEmpty());
}

// Stored values over the bounds, read in the background or at once.
TEST_F(PersonalDataLoadTest, ValuesOverTheBoundAreKeptAsideWholeAndToldOnce)
{
    const qsizetype limit = StorageService::favoritesLimit;
    // limit + 3 channels (c1..c{limit+3}) and historyLimit + 7 history entries, both over their
    // bounds.
    const QByteArray channels = encoded(channelsJson(1, int(limit) + 3));
    const QByteArray history = encoded(historyJson(int(StorageService::historyLimit) + 7, now));
    storeBefore({ { u"favoriteChannels"_s, channels }, { u"watchHistory"_s, history } });

    for (const bool background : { true, false }) {
        SCOPED_TRACE(background ? "background" : "at once");
        WatchedPreferences preferences(file());
        auto store = start(preferences);
        QSignalSpy noticeSpy(store.get(), &StorageService::overLimitNoticeChanged);
        if (background) {
            store->loadPersonalDataInBackground();
            ASSERT_TRUE(waitUntil([&] { return store->isPersonalDataLoaded(); }));
        }
        // The first limit channels are kept (c1..c{limit}). History keeps the newest historyLimit
        // entries, starting with movie_0.
        const QList<Channel> read = store->getFavoriteChannels();
        ASSERT_EQ(read.size(), limit);
        EXPECT_EQ(read.first().id, u"c1"_s);
        EXPECT_EQ(read.last().id, u"c%1"_s.arg(limit));
        const QList<WatchHistoryItem> entries = store->getWatchHistory();
        ASSERT_EQ(entries.size(), StorageService::historyLimit);
        EXPECT_EQ(entries.first().id, u"movie_0"_s);
        EXPECT_EQ(entries.last().id, u"movie_%1"_s.arg(StorageService::historyLimit - 1));

        // Kept whole, beside the bounded value now stored.
        const QString channelsKey = key(u"favoriteChannels"_s);
        const QString historyKey = key(u"watchHistory"_s);
        EXPECT_EQ(preferences.data(StorageService::overLimitBackupKey(channelsKey)), channels);
        EXPECT_EQ(preferences.data(StorageService::overLimitBackupKey(historyKey)), history);
        EXPECT_EQ(
            QJsonDocument::fromJson(preferences.data(channelsKey).value_or(QByteArray())).array().size(),
            limit);
        EXPECT_EQ(QJsonDocument::fromJson(preferences.data(historyKey).value_or(QByteArray())).array().size(),
            StorageService::historyLimit);

        // Told once: the first run finds them; the second finds them kept already.
        ASSERT_TRUE(waitUntil([&] { return !background || noticeSpy.size() > 0; }));
        pumpEvents(20);
        // Only the first run keeps the values aside, so only it raises the notices; both runs
        // iterate in the order {true, false}, so this equals background.
        EXPECT_EQ(store->hasOverLimitNotice(StorageService::OverLimit::favorites), background);
        EXPECT_EQ(store->hasOverLimitNotice(StorageService::OverLimit::history), background);
        if (background) {
            // Acknowledging favourites leaves the history notice in place.
            store->acknowledgeOverLimitNotice(StorageService::OverLimit::favorites);
            EXPECT_FALSE(store->hasOverLimitNotice(StorageService::OverLimit::favorites));
            EXPECT_TRUE(store->hasOverLimitNotice(StorageService::OverLimit::history));
        }

        // A full list turns an add away and says so; a removal makes room.
        QSignalSpy fullSpy(store.get(), &StorageService::favoritesFull);
        // The list is full, so the add is turned away and favoritesFull fires once.
        store->addFavoriteChannel(channel(u"new"_s));
        EXPECT_EQ(fullSpy.size(), 1);
        EXPECT_FALSE(store->isFavoriteChannel(channel(u"new"_s)));
        store->removeFavoriteChannel(channel(u"c1"_s));
        store->addFavoriteChannel(channel(u"new"_s));
        EXPECT_TRUE(store->isFavoriteChannel(channel(u"new"_s)));
        EXPECT_EQ(store->getFavoriteChannels().size(), limit);
        // Put back as the second run finds it.
        store->removeFavoriteChannel(channel(u"new"_s));
        store->addFavoriteChannel(channel(u"c1"_s));
        // Writes the original over-limit bytes straight into the file so the next run starts like
        // this one, except that the backups now exist.
        preferences.setData(channelsKey, channels);
        preferences.setData(historyKey, history);
        preferences.flush();
    }

    const QStringList keys = FilePreferences(file()).keys();
    // Exactly one backup each for channels and history: the second run added none.
    EXPECT_EQ(keys.filter(u".overlimit"_s).size(), 2) << qPrintable(keys.join(u", "_s));
}

TEST_F(PersonalDataLoadTest, SavingMoreThanTheBoundKeepsTheWholeListAside)
{
    FilePreferences preferences(file());
    auto store = start(preferences);
    QList<WatchHistoryItem> entries;
    // historyLimit + 2 entries, each a second older than the one before.
    for (int i = 0; i < StorageService::historyLimit + 2; ++i)
        entries.append(historyItem(u"movie_%1"_s.arg(i), now.addSecs(-i)));
    // Saving over the bound stores historyLimit entries, keeps all of them under the backup key,
    // and raises only the history notice.
    store->saveWatchHistory(entries);
    EXPECT_EQ(store->getWatchHistory().size(), StorageService::historyLimit);
    const auto kept = preferences.data(StorageService::overLimitBackupKey(key(u"watchHistory"_s)));
    ASSERT_TRUE(kept);
    EXPECT_EQ(QJsonDocument::fromJson(*kept).array().size(), StorageService::historyLimit + 2);
    EXPECT_TRUE(store->hasOverLimitNotice(StorageService::OverLimit::history));
    EXPECT_FALSE(store->hasOverLimitNotice(StorageService::OverLimit::favorites));

    // Removing the playlist's data removes what was kept aside for it too.
    store->deletePlaylistData(playlist);
    // deletePlaylistData also removes the backup key kept for this playlist.
    EXPECT_FALSE(preferences.contains(StorageService::overLimitBackupKey(key(u"watchHistory"_s))));
    EXPECT_TRUE(store->getWatchHistory().isEmpty());
}

} // namespace
