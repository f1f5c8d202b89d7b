/*
 * Exercises how the storage service persists playlists, using the StoreTest fixture's store,
 * recording keychain and preferences together with helpers such as xtream, m3u, stored and
 * makeStore. Playlists are written as a JSON array under the preferences key "playlists".
 * Passwords go to the keychain under an account built from the playlist id, and older entries that
 * still hold passwords are moved there on load or when a store starts. Other tests check the
 * order, thread and values of the signals raised when the active playlist changes. They also check
 * that undecodable saved values end up under a backup key instead of being lost.
 */
#include "StorageTestSupport.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace {

class PlaylistStoreTest : public StoreTest
{
protected:
    // Builds the keychain account name for a playlist: "playlist_" followed by the id without
    // braces, upper-cased. It matches the item names checked directly in the migration test, so
    // tests can look up or compare keychain entries.
    QString account(const Playlist &playlist) const
    {
        return u"playlist_"_s + playlist.id.toString(QUuid::WithoutBraces).toUpper();
    }

    // Records every change signal with what the store shows at that moment.
    QStringList recordSignals(StorageService &target, QObject *context)
    {
        // Each recording starts from an empty log, so expectations only see signals raised after
        // this call.
        m_log.clear();
        // The entry is built when the slot runs, not when the signal is emitted. Queued deliveries
        // therefore show the store's state at delivery time, and main=1 means the slot ran on the
        // application thread.
        auto note = [this, &target](const char *name) {
            const auto playlist = target.currentPlaylist();
            m_log.append(u"%1 playlist=%2 favorites=%3 history=%4 main=%5"_s.arg(QLatin1StringView(name))
                             .arg(playlist ? playlist->name : u"none"_s)
                             .arg(target.favoritesVersion())
                             .arg(target.historyVersion())
                             .arg(QThread::currentThread() == qApp->thread()));
        };
        // Every connection uses the context object as receiver, so destroying the context drops
        // these slots. Signals emitted on another thread are queued to the context's thread.
        QObject::connect(&target, &StorageService::currentPlaylistChanged, context, [=] { note("current"); });
        QObject::connect(
            &target, &StorageService::favoritesVersionChanged, context, [=] { note("favorites"); });
        QObject::connect(&target, &StorageService::historyVersionChanged, context, [=] { note("history"); });
        // Returns a copy of the log while it is still empty; tests read m_log afterwards to see
        // what was recorded.
        return m_log;
    }

    // Entries appended by recordSignals' slots, one per delivered signal.
    QStringList m_log;
};

TEST_F(PlaylistStoreTest, PasswordsGoToTheKeychainAndNeverIntoThePreferences)
{
    Playlist account1 = xtream(u"http://host:8080"_s, u"user"_s, u"s3cret"_s);
    Playlist list = m3u(u"http://example.com/list.m3u"_s);
    store->savePlaylists({ account1, list });

    // Only the xtream playlist has a password, so exactly one keychain save happens; the m3u
    // playlist adds none.
    EXPECT_EQ(
        keychain.saves(), QStringList { u"dur.azuvadu.redazodi|"_s + account(account1) + u"=s3cret"_s });
    const QJsonArray array = stored(u"playlists"_s).array();
    ASSERT_EQ(array.size(), 2);
    EXPECT_FALSE(array[0].toObject().contains(u"password"_s));
    EXPECT_FALSE(array[1].toObject().contains(u"password"_s));
    EXPECT_EQ(array[1].toObject().value(u"playlistType"_s), u"m3u"_s);
    EXPECT_EQ(array[1].toObject().value(u"m3uURL"_s), u"http://example.com/list.m3u"_s);

    const QList<Playlist> loaded = store->loadPlaylists();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].password, u"s3cret"_s);
    // No keychain item exists for the m3u playlist, so its loaded password is an empty string.
    EXPECT_EQ(loaded[1].password, QString());
    EXPECT_EQ(loaded[1].playlistType, PlaylistType::m3u);

    // A cleared password keeps the earlier item until it is deleted.
    account1.password.clear();
    // Saving with an empty password leaves the existing keychain item in place; only
    // deletePlaylistPassword removes it.
    store->savePlaylists({ account1 });
    EXPECT_EQ(store->loadPlaylists().value(0).password, u"s3cret"_s);
    store->deletePlaylistPassword(account1.id);
    EXPECT_EQ(store->loadPlaylists().value(0).password, QString());

    // An empty list is still written, as the text "[]", rather than removing the key.
    store->savePlaylists({});
    EXPECT_EQ(prefs.data(u"playlists"_s), QByteArray("[]"));
}

TEST_F(PlaylistStoreTest, OlderValuesWithPasswordsAreMovedIntoTheKeychain)
{
    const QUuid id1 = QUuid::createUuid();
    const QUuid id2 = QUuid::createUuid();
    // Older stored form with passwords inline; the second entry has an empty password and no
    // playlistType field.
    const QString older = uR"([
        {"id":"%1","name":"A","serverURL":"http://a","username":"ua","password":"pa","isActive":true,
         "createdAt":"2025-01-01T00:00:00Z","playlistType":"xtreamCodes"},
        {"id":"%2","name":"B","serverURL":"http://b","username":"ub","password":"","isActive":false,
         "createdAt":"2025-01-01T00:00:00Z"}])"_s.arg(
        id1.toString(QUuid::WithoutBraces), id2.toString(QUuid::WithoutBraces));
    prefs.setData(u"playlists"_s, older.toUtf8());

    const QList<Playlist> loaded = store->loadPlaylists();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].password, u"pa"_s);
    EXPECT_EQ(loaded[1].password, QString());
    // An entry without playlistType is read back as xtreamCodes.
    EXPECT_EQ(loaded[1].playlistType, PlaylistType::xtreamCodes);
    EXPECT_EQ(keychain.item(u"playlist_"_s + id1.toString(QUuid::WithoutBraces).toUpper()), u"pa"_s);
    // An empty password is not copied into the keychain.
    EXPECT_FALSE(keychain.item(u"playlist_"_s + id2.toString(QUuid::WithoutBraces).toUpper()).has_value());
    // After loading, the preferences are rewritten without any password field, still holding both
    // entries.
    EXPECT_FALSE(prefs.data(u"playlists"_s)->contains("password"));
    EXPECT_EQ(stored(u"playlists"_s).array().size(), 2);

    // The active playlist of the older form is moved when a store starts.
    Playlist active = xtream(u"http://c"_s, u"uc"_s);
    QJsonObject object = active.toJson();
    object.insert(u"password"_s, u"pc"_s);
    // The active playlist is stored in the older form, password included, before a new store is
    // made.
    prefs.setData(u"currentPlaylist"_s, QJsonDocument(object).toJson(QJsonDocument::Compact));
    auto started = makeStore();
    ASSERT_TRUE(started->currentPlaylist().has_value());
    EXPECT_EQ(started->currentPlaylist()->password, u"pc"_s);
    EXPECT_EQ(keychain.item(account(active)), u"pc"_s);
    EXPECT_FALSE(prefs.data(u"currentPlaylist"_s)->contains("password"));
    // A store started with an active playlist reports version 1 for both favourites and history.
    EXPECT_EQ(started->favoritesVersion(), 1);
    EXPECT_EQ(started->historyVersion(), 1);
}

// A store that starts does not wait for the keychain: the active playlist is
// there at once (for the start-up gates), its password is asked for in the
// background and taken by the first read of the playlist.
TEST_F(PlaylistStoreTest, AStartingStoreAsksForThePasswordWithoutWaitingForIt)
{
    const Playlist active = xtream(u"http://a"_s, u"u"_s, u"pw"_s);
    store->savePlaylists({ active });
    store->setCurrentPlaylist(active);
    // Keychain items are recorded as service name, '|', account.
    const QString item = KeychainService::serviceName + u'|' + account(active);

    auto started = makeStore();
    EXPECT_TRUE(started->hasCurrentPlaylist());
    // Starting asks for the single item in the background, without a blocking load.
    EXPECT_EQ(keychain.prefetches(), QStringList { item });
    EXPECT_TRUE(keychain.loads().isEmpty()) << "the keychain was waited for while the store started";

    // This first read is what performs the keychain load and fills in the password.
    ASSERT_TRUE(started->getCurrentPlaylist().has_value());
    EXPECT_EQ(started->getCurrentPlaylist()->password, u"pw"_s);
    // Later reads reuse the filled password; the check below confirms no second load happened.
    EXPECT_EQ(started->currentPlaylist()->password, u"pw"_s);
    EXPECT_EQ(keychain.loads(), QStringList { item }) << "the password is read once";

    // A playlist made active before the first read keeps its own password.
    auto other = makeStore();
    Playlist next = xtream(u"http://b"_s, u"v"_s, u"pw2"_s);
    // The new playlist carries its own password, so the prefetched one is not applied and nothing
    // is loaded.
    other->setCurrentPlaylist(next);
    EXPECT_EQ(other->currentPlaylist()->password, u"pw2"_s);
    EXPECT_EQ(keychain.loads().size(), 1);
}

TEST_F(PlaylistStoreTest, SettingTheActivePlaylistPublishesItThenRaisesFavouritesThenHistory)
{
    Playlist first = xtream(u"http://a"_s, u"u"_s, u"pw"_s);
    first.name = u"First"_s;
    Playlist second = m3u(u"http://b"_s);
    second.name = u"Second"_s;
    store->setCurrentPlaylist(first);
    // Setting the first playlist raised favourites and history to 1 each; this addition raises
    // history to 2.
    store->addToWatchHistory(historyItem(u"movie_1"_s, now));
    ASSERT_EQ(store->getWatchHistory().size(), 1);

    auto context = std::make_unique<QObject>();
    recordSignals(*store, context.get());
    store->setCurrentPlaylist(second);
    // Slots run synchronously here, so "current" still shows the old versions 1 and 2. Favourites
    // then rises to 2, and only after that does history rise to 3.
    EXPECT_EQ(m_log,
        (QStringList { u"current playlist=Second favorites=1 history=2 main=1"_s,
            u"favorites playlist=Second favorites=2 history=2 main=1"_s,
            u"history playlist=Second favorites=2 history=3 main=1"_s }));
    // The history cache was emptied: the new playlist's own (empty) history is read.
    EXPECT_TRUE(store->getWatchHistory().isEmpty());
    // Switching playlists leaves the previous playlist's password in the keychain.
    EXPECT_EQ(keychain.item(account(first)), u"pw"_s);

    // None: the key goes, the keychain stays, and every call publishes.
    const int savesBefore = keychain.saves().size();
    // Replacing the context destroys the old one, which disconnects the earlier recording's slots.
    context = std::make_unique<QObject>(); // only the new recording listens
    recordSignals(*store, context.get());
    // Each of the two calls raises all three signals, giving six entries. Favourites goes from 2
    // to 4 and history from 3 to 5.
    store->setCurrentPlaylist(std::nullopt);
    store->setCurrentPlaylist(std::nullopt);
    EXPECT_FALSE(prefs.contains(u"currentPlaylist"_s));
    EXPECT_EQ(keychain.saves().size(), savesBefore);
    EXPECT_EQ(m_log.size(), 6);
    EXPECT_EQ(m_log.last(), u"history playlist=none favorites=4 history=5 main=1"_s);
    // Clearing the active playlist removes nothing from the keychain.
    EXPECT_TRUE(keychain.removes().isEmpty());
}

TEST_F(PlaylistStoreTest, ChangesMadeOnAWorkerAreDeliveredOnTheMainThreadInOrder)
{
    Playlist playlist = xtream(u"http://a"_s, u"u"_s);
    playlist.name = u"Worker"_s;
    QObject context;
    recordSignals(*store, &context);

    // Both changes are made off the main thread, so their signals are queued to the context's
    // thread.
    QThread *worker = QThread::create([&] {
        store->setCurrentPlaylist(playlist);
        store->addFavoriteMovie(movie(u"m1"_s, 1));
    });
    worker->start();
    worker->wait();
    delete worker;
    // Nothing has been delivered yet, because queued slots only run once the main thread processes
    // events.
    EXPECT_TRUE(m_log.isEmpty());
    QCoreApplication::processEvents();
    // Values are read when the signal arrives, after the worker finished.
    EXPECT_EQ(m_log,
        (QStringList { u"current playlist=Worker favorites=2 history=1 main=1"_s,
            u"favorites playlist=Worker favorites=2 history=1 main=1"_s,
            u"history playlist=Worker favorites=2 history=1 main=1"_s,
            u"favorites playlist=Worker favorites=2 history=1 main=1"_s }));
}

TEST_F(PlaylistStoreTest, ReadingTheActivePlaylistWithNothingStoredPublishesNoneEachTime)
{
    QObject context;
    recordSignals(*store, &context);
    // Each read with nothing stored raises currentPlaylistChanged once, and the versions stay at
    // 0.
    EXPECT_FALSE(store->getCurrentPlaylist().has_value());
    EXPECT_FALSE(store->getCurrentPlaylist().has_value());
    EXPECT_EQ(m_log,
        (QStringList { u"current playlist=none favorites=0 history=0 main=1"_s,
            u"current playlist=none favorites=0 history=0 main=1"_s }));
}

TEST_F(PlaylistStoreTest, OneUndecodableEntryNeitherHidesNorErasesTheOthers)
{
    const Playlist good = xtream(u"http://good"_s, u"u"_s, u"pw"_s);
    keychain.save(KeychainService::serviceName, account(good), u"pw"_s);
    QJsonArray array { good.toJson(),
        QJsonObject { { u"id"_s, u"not-a-uuid"_s }, { u"name"_s, u"Broken"_s } } };
    const QByteArray original = QJsonDocument(array).toJson(QJsonDocument::Compact);
    prefs.setData(u"playlists"_s, original);

    QList<Playlist> playlists = store->loadPlaylists();
    // Only the decodable entry is returned, and its password still comes from the keychain.
    ASSERT_EQ(ids(playlists), QList<QUuid> { good.id });
    EXPECT_EQ(playlists[0].password, u"pw"_s);
    // Loading alone already saved the full original bytes under the backup key.
    EXPECT_EQ(prefs.data(StorageService::undecodableBackupKey(u"playlists"_s)), original);

    // Adding a playlist keeps the saved one.
    const Playlist added = m3u(u"http://new"_s);
    playlists.append(added);
    store->savePlaylists(playlists);
    EXPECT_EQ(ids(store->loadPlaylists()), (QList<QUuid> { good.id, added.id }));
    // The save keeps the earlier backup unchanged.
    EXPECT_EQ(prefs.data(StorageService::undecodableBackupKey(u"playlists"_s)), original);
}

TEST_F(PlaylistStoreTest, AValueThatIsNotJsonIsKeptAsideWhenTheNextSaveReplacesIt)
{
    const QByteArray garbage("{not json");
    prefs.setData(u"playlists"_s, garbage);
    // Text that is not JSON is read as an empty list.
    EXPECT_TRUE(store->loadPlaylists().isEmpty());
    EXPECT_EQ(prefs.data(u"playlists"_s), garbage); // reading alone changes nothing

    const Playlist added = m3u(u"http://new"_s);
    store->savePlaylists({ added });
    EXPECT_EQ(ids(store->loadPlaylists()), QList<QUuid> { added.id });
    // The unparsable text is moved to the backup key only when a save replaces it.
    EXPECT_EQ(prefs.data(StorageService::undecodableBackupKey(u"playlists"_s)), garbage);
}

} // namespace
