/*
 * Tests how the storage service keeps each playlist's data apart: the scope key derived from a
 * playlist, the prefs keys built from it, and the cache folder named after it under the cache
 * root. Xtream keys join server and username with "_", adding a backslash escape only when a part
 * holds "_". Values found under an unscoped key, or under the unescaped join, move to the first
 * playlist that reads them. Folder names must be distinct, fit in one path component and stay
 * inside the cache root, and a folder that links outside is refused. The M3UServerAccountTest
 * fixture covers Xtream accounts on a server named "m3u", whose plain join could equal an M3U
 * playlist's key.
 */
#include "StorageTestSupport.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Empty fixture that uses StoreTest's store, prefs and directories unchanged.
class StorageCoreTest : public StoreTest
{
};

TEST_F(StorageCoreTest, ScopeKeysFollowThePlaylistKind)
{
    // An M3U key is "m3u_" plus the playlist id in upper case without braces, so it comes from the
    // id, never from the link.
    const Playlist m3uList = m3u(u"http://example.com/list.m3u"_s);
    EXPECT_EQ(StorageService::storageScopeKey(m3uList),
        u"m3u_"_s + m3uList.id.toString(QUuid::WithoutBraces).toUpper());

    struct Case
    {
        QString server;
        QString username;
        QString key;
    };
    // Server and username are joined as given, with no trimming, case folding or slash removal,
    // and two empty parts give just "_".
    const Case cases[] = {
        { u"http://host:8080"_s, u"user"_s, u"http://host:8080_user"_s },
        { u" http://Host:8080/ "_s, u"User "_s, u" http://Host:8080/ _User "_s },
        { QString(), QString(), u"_"_s },
    };
    for (const Case &c : cases)
        EXPECT_EQ(StorageService::storageScopeKey(xtream(c.server, c.username)), c.key)
            << c.key.toStdString();

    // Same server and username share a scope; two M3U playlists of one link never do.
    EXPECT_EQ(StorageService::storageScopeKey(xtream(u"s"_s, u"u"_s, u"a"_s)),
        StorageService::storageScopeKey(xtream(u"s"_s, u"u"_s, u"b"_s)));
    // Each call to m3u makes its own playlist, so two playlists for one link get different ids and
    // therefore different keys.
    EXPECT_NE(StorageService::storageScopeKey(m3u(u"x"_s)), StorageService::storageScopeKey(m3u(u"x"_s)));
}

TEST_F(StorageCoreTest, NoTwoAccountsShareAScopeKey)
{
    // Parts that hold the separator, or the escape, or both, in every place
    // where a plain join would let two accounts meet.
    const std::pair<QString, QString> accounts[] = {
        { u"http://a_b"_s, u"c"_s },
        { u"http://a"_s, u"b_c"_s },
        { u"http://a_"_s, u"b_c"_s },
        { u"http://a_b_"_s, u"c"_s },
        { u"http://a"_s, u"_b_c"_s },
        { u"http://a\\"_s, u"_b"_s },
        { u"http://a"_s, u"\\_b"_s },
        { u"http://a\\_"_s, u"b"_s },
        { u"http://a\\"_s, u"\\_b"_s },
        { u"http://a_\\b"_s, u"c"_s },
        { u"http://a"_s, u"b\\_c"_s },
        { u"_"_s, u"_"_s },
        { u"__"_s, QString() },
        { QString(), u"__"_s },
        // Parts without "_": the plain join, as stored before.
        { u"http://a\\"_s, u"b"_s },
        { u"http://a"_s, u"\\b"_s },
        { u"http://a\\b"_s, u"c"_s },
        { u"http://a"_s, u"b"_s },
    };
    // Maps each key to the first account that produced it, so a collision can report both
    // accounts.
    QHash<QString, QString> owners;
    for (const auto &[server, username] : accounts) {
        const QString account = server + u" | "_s + username;
        const QString key = StorageService::storageScopeKey(xtream(server, username));
        EXPECT_FALSE(owners.contains(key)) << account.toStdString() << " shares " << key.toStdString()
                                           << " with " << owners.value(key).toStdString();
        owners.insert(key, account);
        // Parts without "_" must keep the plain join, even when they hold a backslash, so values
        // under their existing keys still match.
        if (!server.contains(u'_') && !username.contains(u'_')) {
            EXPECT_EQ(key, server + u'_' + username) << account.toStdString();
        }
    }
    // Worked example: the "_" inside the server is escaped with a backslash, and the separator "_"
    // stays plain.
    EXPECT_EQ(StorageService::storageScopeKey(xtream(u"http://a_b"_s, u"c"_s)), u"http://a\\_b_c"_s);
    // Each such account gets a cache folder of its own.
    EXPECT_NE(
        StorageService::cacheFolderName(StorageService::storageScopeKey(xtream(u"http://a_b"_s, u"c"_s))),
        StorageService::cacheFolderName(StorageService::storageScopeKey(xtream(u"http://a"_s, u"b_c"_s))));
}

TEST_F(StorageCoreTest, ValuesUnderAnEarlierSharedKeyMoveToTheEscapedKey)
{
    // Stored before the parts were escaped, under the plain join.
    const QByteArray history = R"([{"id":"movie_1","itemType":"movie","title":"Film",)"
                               R"("watchedAt":"2026-01-02T03:04:05Z","duration":12}])";
    prefs.setData(u"watchHistory_http://a_b_c"_s, history);

    const Playlist first = xtream(u"http://a_b"_s, u"c"_s);
    store->setCurrentPlaylist(first);
    // The first account to read the unescaped key takes the value.
    const auto items = store->getWatchHistory();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().title, u"Film"_s);
    // The value is copied byte for byte to the escaped key and removed from the old one, so no
    // other account can read it later.
    EXPECT_EQ(prefs.data(u"watchHistory_http://a\\_b_c"_s), history);
    EXPECT_FALSE(prefs.data(u"watchHistory_http://a_b_c"_s));

    // The other account that used to share the key no longer sees it.
    store->setCurrentPlaylist(xtream(u"http://a"_s, u"b_c"_s));
    // The other account that once shared the key now finds nothing, because the old key is gone.
    EXPECT_TRUE(store->getWatchHistory().isEmpty());
    // An account without "_" keeps its key and its values.
    prefs.setData(u"watchHistory_http://plain_user"_s, history);
    store->setCurrentPlaylist(xtream(u"http://plain"_s, u"user"_s));
    EXPECT_EQ(store->getWatchHistory().size(), 1);
}

TEST_F(StorageCoreTest, NothingIsScopedOrCreatedWithoutAnActivePlaylist)
{
    // With no playlist set, every scoped lookup returns no value. The last check shows that no
    // cache folder is created in the data directory.
    EXPECT_FALSE(store->currentPlaylist().has_value());
    EXPECT_FALSE(store->scopedKey(u"favoriteChannels"_s).has_value());
    EXPECT_FALSE(store->cacheDirectory().has_value());
    EXPECT_FALSE(store->channelIndexURL().has_value());
    EXPECT_FALSE(store->movieIndexURL().has_value());
    EXPECT_FALSE(store->seriesIndexURL().has_value());
    EXPECT_FALSE(QFileInfo::exists(dirs.data() + u"/zumlitv"_s));

    const Playlist playlist = xtream(u"http://host:8080"_s, u"user"_s);
    store->setCurrentPlaylist(playlist);
    // Scoped keys are the base key, "_", then the scope key.
    EXPECT_EQ(store->scopedKey(u"favoriteChannels"_s), u"favoriteChannels_http://host:8080_user"_s);
    const auto index = store->channelIndexURL();
    ASSERT_TRUE(index.has_value());
    // Setting a playlist creates its cache directory, and the index files sit directly inside it.
    EXPECT_EQ(*index, *store->cacheDirectory() + u"/channel_index.sqlite"_s);
    EXPECT_TRUE(QFileInfo(*store->cacheDirectory()).isDir());
}

TEST_F(StorageCoreTest, UnscopedValueMovesToTheFirstPlaylistThatReadsIt)
{
    const QByteArray history
        = R"([{"id":"movie_1","itemType":"movie","title":"T","watchedAt":"2026-01-01T10:00:00Z","duration":90}])";
    prefs.setData(u"watchHistory"_s, history);
    const Playlist first = xtream(u"http://a"_s, u"u"_s);
    const Playlist second = xtream(u"http://b"_s, u"u"_s);

    store->setCurrentPlaylist(first);
    // Reading under the first playlist moves the unscoped value to that playlist's scoped key.
    ASSERT_EQ(ids(store->getWatchHistory()), QStringList { u"movie_1"_s });
    EXPECT_EQ(prefs.data(scoped(u"watchHistory"_s, first)), history);
    // The base key is removed, which is why the second playlist below sees nothing.
    EXPECT_FALSE(prefs.contains(u"watchHistory"_s));

    store->setCurrentPlaylist(second);
    EXPECT_TRUE(store->getWatchHistory().isEmpty());

    // With both keys present the scoped value wins and the base key stays.
    prefs.setData(u"favoriteMovies"_s, "[]");
    prefs.setData(u"favoriteMovies_x"_s, "[1]");
    // When the scoped key already has a value, it is returned and the base key is not touched.
    EXPECT_EQ(store->scopedData(u"favoriteMovies_x"_s, u"favoriteMovies"_s), QByteArray("[1]"));
    EXPECT_EQ(prefs.data(u"favoriteMovies"_s), QByteArray("[]"));
}

TEST_F(StorageCoreTest, CacheFolderStaysInsideTheCacheRootWhateverTheUserTyped)
{
    // Files the user owns outside the cache.
    const QString victim = dirs.data() + u"/victim.txt"_s;
    const QString victimInZumli = dirs.data() + u"/zumlitv/keep.txt"_s;
    writeFile(victim, "precious");
    writeFile(victimInZumli, "precious");

    // Server and username values that would climb out of the cache root if they were used as a
    // path.
    const Playlist attempts[] = {
        xtream(u"x/../../.."_s, QString()),
        xtream(u"../../"_s, u".."_s),
        xtream(u"/"_s, QString()),
        xtream(u"."_s, u"/../../victim.txt"_s),
        xtream(QString(), u"../.."_s),
        xtream(u"..\\..\\"_s, u"%2e%2e%2f"_s),
    };
    const QString root = cacheRoot();
    for (const Playlist &playlist : attempts) {
        const std::string label = StorageService::storageScopeKey(playlist).toStdString();
        store->setCurrentPlaylist(playlist);
        const auto directory = store->cacheDirectory();
        ASSERT_TRUE(directory.has_value()) << label;
        const QFileInfo info(*directory);
        // The folder must be a direct child of the root, both as written and after links are
        // resolved by canonicalFilePath.
        EXPECT_EQ(info.absolutePath(), root) << label;
        EXPECT_EQ(QFileInfo(info.canonicalFilePath()).absolutePath(), QFileInfo(root).canonicalFilePath())
            << label;
        store->saveLiveData({ channel(u"1"_s) }, { category(u"c"_s) }, playlist, false);
        EXPECT_TRUE(QFileInfo::exists(*directory + u"/channels.json"_s)) << label;
        // Clearing removes this folder but must leave the root and files outside it in place.
        store->clearAllCaches();
        EXPECT_FALSE(QFileInfo::exists(*directory)) << label;
        EXPECT_TRUE(QFileInfo::exists(root)) << label;
        EXPECT_EQ(readFile(victim), QByteArray("precious")) << label;
        EXPECT_EQ(readFile(victimInZumli), QByteArray("precious")) << label;
    }
}

TEST_F(StorageCoreTest, DistinctScopeKeysGetDistinctFolderNames)
{
    // 400 characters already exceed the 255-byte name limit, so the two users differ only past the
    // point where a name must be shortened.
    const QString longServer = u"http://"_s + QString(400, u'a') + u".example.com"_s;
    // Several keys are the percent-encoded or case-changed form of another key in the list, so any
    // encoding that maps them together would fail.
    const QStringList keys {
        u"a/b"_s,
        u"a%2Fb"_s,
        u"a_b"_s,
        u"a%b"_s,
        u"a:b"_s,
        u"a.b"_s,
        u".ab"_s,
        u"%2Eab"_s,
        u"ab"_s,
        u"AB"_s,
        u"."_s,
        u".."_s,
        u"..."_s,
        u"ç"_s,
        u"c"_s,
        u"%C3%A7"_s,
        u"a b"_s,
        u"a~b"_s,
        u"a%7Eb"_s,
        longServer + u"_user1"_s,
        longServer + u"_user2"_s,
        longServer.left(130) + u"~"_s,
    };
    QSet<QString> names;
    for (const QString &key : keys) {
        const QString name = StorageService::cacheFolderName(key);
        // Each name must be one usable path component: not empty, no "/", no leading dot, and at
        // most 255 UTF-8 bytes.
        EXPECT_FALSE(name.isEmpty()) << key.toStdString();
        EXPECT_FALSE(name.contains(u'/')) << key.toStdString();
        EXPECT_NE(name, u"."_s);
        EXPECT_NE(name, u".."_s);
        EXPECT_FALSE(name.startsWith(u'.')) << key.toStdString();
        EXPECT_LE(name.toUtf8().size(), 255) << key.toStdString();
        names.insert(name);
    }
    // Every key gave a different name.
    EXPECT_EQ(names.size(), keys.size());
    // Plain keys keep a readable name.
    EXPECT_EQ(StorageService::cacheFolderName(u"m3u_0A1B-2C"_s), u"m3u_0A1B-2C"_s);
    // ":" and "/" are percent-encoded, and the rest of a plain key stays readable.
    EXPECT_EQ(StorageService::cacheFolderName(u"http://h:80_u"_s), u"http%3A%2F%2Fh%3A80_u"_s);
}

TEST_F(StorageCoreTest, CacheFolderThatIsALinkOutsideIsRefused)
{
    const Playlist playlist = xtream(u"http://host"_s, u"user"_s);
    const QString outside = dirs.root() + u"/outside"_s;
    writeFile(outside + u"/data.txt"_s, "precious");
    QDir().mkpath(cacheRoot());
    // Creates the playlist's folder in advance as a link that points outside the cache root.
    ASSERT_TRUE(QFile::link(outside,
        cacheRoot() + u'/' + StorageService::cacheFolderName(StorageService::storageScopeKey(playlist))));

    store->setCurrentPlaylist(playlist);
    // A folder that is such a link is refused, so there is no cache directory.
    EXPECT_FALSE(store->cacheDirectory().has_value());
    store->saveLiveData({ channel(u"1"_s) }, {}, playlist, false);
    store->clearAllCaches();
    // Saving and clearing with no cache directory must not write into or delete the link's target.
    EXPECT_EQ(readFile(outside + u"/data.txt"_s), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo::exists(outside + u"/channels.json"_s));
}

TEST_F(StorageCoreTest, JsonFilesLeftInTheCacheRootMoveIntoTheFirstNewDirectory)
{
    writeFile(cacheRoot() + u"/channels.json"_s, "[]");
    writeFile(cacheRoot() + u"/live_categories.json"_s, "[]");
    // Only JSON files move, so the SQLite file stays in the root.
    writeFile(cacheRoot() + u"/channel_index.sqlite"_s, "db");

    const Playlist first = m3u(u"http://one"_s);
    store->setCurrentPlaylist(first);
    const QString directory = *store->cacheDirectory();
    EXPECT_TRUE(QFileInfo::exists(directory + u"/channels.json"_s));
    EXPECT_TRUE(QFileInfo::exists(directory + u"/live_categories.json"_s));
    EXPECT_FALSE(QFileInfo::exists(cacheRoot() + u"/channels.json"_s));
    EXPECT_TRUE(QFileInfo::exists(cacheRoot() + u"/channel_index.sqlite"_s));
    EXPECT_FALSE(QFileInfo::exists(directory + u"/channel_index.sqlite"_s));

    // Later files go only to directories made after they appeared.
    writeFile(cacheRoot() + u"/movies.json"_s, "[]");
    EXPECT_FALSE(QFileInfo::exists(*store->cacheDirectory() + u"/movies.json"_s));
    store->setCurrentPlaylist(m3u(u"http://two"_s));
    // A folder created after the file appeared does receive it, and it does not get files already
    // moved elsewhere.
    EXPECT_TRUE(QFileInfo::exists(*store->cacheDirectory() + u"/movies.json"_s));
    EXPECT_FALSE(QFileInfo::exists(*store->cacheDirectory() + u"/channels.json"_s));
}

TEST_F(StorageCoreTest, DatesAreStoredInWholeSeconds)
{
    store->setCurrentPlaylist(xtream(u"http://h"_s, u"u"_s));
    // The time has 750 milliseconds, which must be dropped.
    const QDateTime watched(QDate(2026, 2, 3), QTime(12, 0, 0, 750), QTimeZone::utc());
    store->saveWatchHistory({ historyItem(u"movie_1"_s, watched) });
    const QString text = QString::fromUtf8(
        store->scopedData(*store->scopedKey(u"watchHistory"_s), u"watchHistory"_s).value());
    // Stored text carries whole seconds with a "Z" suffix.
    EXPECT_TRUE(text.contains(u"\"watchedAt\":\"2026-02-03T12:00:00Z\""_s)) << text.toStdString();

    auto reopened = makeStore();
    ASSERT_EQ(reopened->getWatchHistory().size(), 1);
    // A newly made store reads back the whole-second value, not the original with milliseconds.
    EXPECT_EQ(reopened->getWatchHistory().first().watchedAt,
        QDateTime(QDate(2026, 2, 3), QTime(12, 0, 0), QTimeZone::utc()));
}

} // namespace

// An Xtream account on the server "m3u" whose username is an M3U playlist's
// id used to share that playlist's key, and with it its favourites, history
// and cache folder.
class M3UServerAccountTest : public StoreTest
{
protected:
    // Builds an Xtream account whose plain join "m3u" + "_" + id would equal the M3U playlist's
    // key.
    void SetUp() override
    {
        StoreTest::SetUp();
        m3uList = m3u(u"http://example.com/list.m3u"_s);
        account = xtream(u"m3u"_s, m3uList.id.toString(QUuid::WithoutBraces).toUpper());
        earlierKey = u"m3u_"_s + m3uList.id.toString(QUuid::WithoutBraces).toUpper();
    }

    // The title is inserted without escaping, so it must not hold a quote or backslash if the JSON
    // is to stay valid.
    static QByteArray historyOf(const QString &title)
    {
        return R"([{"id":"movie_1","itemType":"movie","title":")" + title.toUtf8()
            + R"(","watchedAt":"2026-01-02T03:04:05Z","duration":12}])";
    }

    // The M3U playlist whose key the account could collide with.
    Playlist m3uList;
    // The Xtream account on server "m3u" whose username is the playlist's id.
    Playlist account;
    // The M3U playlist's own scope key, which is also the plain join of the account's server and
    // username.
    QString earlierKey;
};

TEST_F(M3UServerAccountTest, TheAccountAndThePlaylistHaveKeysAndFoldersOfTheirOwn)
{
    // The M3U playlist keeps its usual key. The account gets another key and another folder.
    EXPECT_EQ(StorageService::storageScopeKey(m3uList), earlierKey);
    EXPECT_NE(StorageService::storageScopeKey(account), StorageService::storageScopeKey(m3uList));
    EXPECT_NE(StorageService::cacheFolderName(StorageService::storageScopeKey(account)),
        StorageService::cacheFolderName(StorageService::storageScopeKey(m3uList)));
    // Only an account whose server is exactly "m3u" has an earlier key; a URL that merely contains
    // "m3u" has none.
    EXPECT_EQ(StorageService::earlierScopeKey(account), earlierKey);
    EXPECT_FALSE(StorageService::earlierScopeKey(m3uList).has_value());
    EXPECT_FALSE(StorageService::earlierScopeKey(xtream(u"http://m3u"_s, u"u"_s)).has_value());

    // Neither sees what the other stores.
    store->savePlaylists({ m3uList, account });
    store->setCurrentPlaylist(m3uList);
    store->addFavoriteChannel(channel(u"playlist-channel"_s));
    store->setCurrentPlaylist(account);
    // The account starts with no favourites, although the playlist has one.
    EXPECT_TRUE(store->getFavoriteChannels().isEmpty());
    store->addFavoriteChannel(channel(u"account-channel"_s));
    store->setCurrentPlaylist(m3uList);
    ASSERT_EQ(store->getFavoriteChannels().size(), 1);
    EXPECT_EQ(store->getFavoriteChannels().first().id, u"playlist-channel"_s);

    // An account on "m3u" keeps keys apart from every other account as well.
    QSet<QString> keys;
    // Five accounts whose plain joins would overlap around "m3u" and "_" must give five distinct
    // keys.
    for (const auto &[server, username] : { std::pair(u"m3u"_s, u"a_b"_s), std::pair(u"m3u_a"_s, u"b"_s),
             std::pair(u"xtream"_s, u"m3u_a_b"_s), std::pair(u"m3u"_s, u"a"_s), std::pair(u"xtream_m3u"_s, u"a"_s) })
        keys.insert(StorageService::storageScopeKey(xtream(server, username)));
    EXPECT_EQ(keys.size(), 5);
}

TEST_F(M3UServerAccountTest, AnExistingAccountReadsItsEarlierKeyWithoutMovingIt)
{
    // An existing account on "m3u" whose earlier key belongs to no saved playlist.
    const Playlist alice = xtream(u"m3u"_s, u"ALICE"_s);
    prefs.setData(u"watchHistory_m3u_ALICE"_s, historyOf(u"Earlier"_s));
    const QString earlierFolder = cacheRoot() + u'/' + StorageService::cacheFolderName(u"m3u_ALICE"_s);
    ASSERT_TRUE(QDir().mkpath(earlierFolder));

    // Playlists are saved first, since an earlier key is read only when it is not a saved
    // playlist's own key.
    store->savePlaylists({ alice });
    store->setCurrentPlaylist(alice);
    const auto items = store->getWatchHistory();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().title, u"Earlier"_s);
    // The existing earlier folder is kept in use, not a new one.
    EXPECT_EQ(store->cacheDirectory(), earlierFolder);

    // The next save writes under the new key; the earlier value stays.
    store->addToWatchHistory(historyItem(u"movie_2"_s, now));
    // The history now holds the earlier item plus the new one.
    EXPECT_EQ(store->getWatchHistory().size(), 2);
    EXPECT_EQ(stored(scoped(u"watchHistory"_s, alice)).array().size(), 2);
    // Unlike the escaped-key case, the earlier value is only read, never moved or deleted.
    EXPECT_EQ(prefs.data(u"watchHistory_m3u_ALICE"_s), historyOf(u"Earlier"_s));

    // A catalogue saved meanwhile lands in the folder in use and is valid.
    store->saveLiveData({ channel(u"c1"_s) }, { category(u"1"_s) }, alice, false);
    // The catalogue is written into the earlier folder in use, and the cache checks find it there.
    EXPECT_TRUE(QFileInfo::exists(earlierFolder + u"/channels.json"_s));
    EXPECT_TRUE(store->isCacheValid(alice));
    ASSERT_TRUE(store->loadCachedLiveData().has_value());
    EXPECT_EQ(store->loadCachedLiveData()->channels.size(), 1);
}

TEST_F(M3UServerAccountTest, AnEarlierKeyThatIsAPlaylistsOwnIsNotReadByTheAccount)
{
    // The earlier key here is the M3U playlist's own key, which holds the playlist's data.
    prefs.setData(u"watchHistory_"_s + earlierKey, historyOf(u"Playlist's"_s));
    ASSERT_TRUE(QDir().mkpath(cacheRoot() + u'/' + StorageService::cacheFolderName(earlierKey)));
    store->savePlaylists({ m3uList, account });

    store->setCurrentPlaylist(account);
    // The account must not read the playlist's history, and it gets its own new folder instead.
    EXPECT_TRUE(store->getWatchHistory().isEmpty());
    EXPECT_EQ(store->cacheDirectory(),
        cacheRoot() + u'/' + StorageService::cacheFolderName(StorageService::storageScopeKey(account)));

    store->setCurrentPlaylist(m3uList);
    // The playlist still has its own value.
    ASSERT_EQ(store->getWatchHistory().size(), 1);
    EXPECT_EQ(store->getWatchHistory().first().title, u"Playlist's"_s);
}
