/*
 * Tests the home screen's controller and its text formatting. HomeDashboardTest builds a
 * HomeDashboardController over the fixture's store, with a HomeViewModel whose pauses finish at
 * once and a NotificationCenter whose refreshPlaylistData posts it counts. The fixture's provider
 * and job queue then play the catalogue download stage by stage. The tests drive the controller
 * through appearing and through adding, activating, editing and deleting playlists. They check the
 * store, the keychain, preference keys, cache files and the texts the dashboard shows.
 * DashboardTextTest checks count grouping, sync wording, percentages and stage symbols in both
 * interface languages.
 */
#include "app/screens/home/DashboardText.h"
#include "app/screens/home/HomeDashboardController.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/viewmodels/HomeViewModel.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include <QFile>

namespace {

// Given to the view model as its pause: it completes at once whatever the duration, so loading
// never waits in a test.
QCoro::Task<> noPause(std::chrono::milliseconds)
{
    co_return;
}

class HomeDashboardTest : public ViewModelTest
{
protected:
    HomeDashboardTest()
    {
        // Every refresh request the controller posts bumps posts, which lets tests tell a change
        // of the active playlist from a change that needs no reload.
        notifications.observe(
            NotificationNames::refreshPlaylistData, &notifications, [this](const QVariant &) { ++posts; });
    }

    std::unique_ptr<HomeDashboardController> makeController()
    {
        // Both language lambdas read the fixture's language when called, so a test can switch
        // language after building the controller; the review callback only counts.
        auto *model = new HomeViewModel(context(), noPause, [this] { return language; });
        return std::make_unique<HomeDashboardController>(
            *store, model, notifications, [this] { ++reviewRequests; }, [this] { return language; });
    }

    // Answers the catalogue download stage by stage (`channelCount`
    // channels in one category, films, series, the account); whether the
    // dashboard then shows.
    bool answerTheCatalogue(HomeDashboardController &home, int channelCount, int movieCount, int seriesCount)
    {
        // The job queue is drained between answers so each stage can go on to the next; the order
        // is live, films, series, then the account.
        jobs.drain();
        provider.answer("live", channels(channelCount));
        provider.answer("live_categories", QList<Category> { category("1") });
        jobs.drain();
        provider.answer("movies", vods<Movie>(movieCount));
        provider.answer("movie_categories", QList<Category> {});
        jobs.drain();
        provider.answer("series", vods<Series>(seriesCount));
        provider.answer("series_categories", QList<Category> {});
        jobs.drain();
        provider.answer("account", AccountInfo {});
        // Each poll drains more jobs before checking for the dashboard, and the result is false if
        // it never appears in time.
        return waitUntil([&] {
            jobs.drain(5);
            return home.content() == u"dashboard";
        });
    }

    // A file in the cache folder of `playlist`, whether it is active or not.
    QString cacheFile(const Playlist &playlist)
    {
        // The folder comes from the playlist's storage scope key, not from which playlist is
        // current, so a file can be planted for an inactive one.
        const QString folder
            = QDir(store->cacheRootDirectory())
                  .filePath(StorageService::cacheFolderName(StorageService::storageScopeKey(playlist)));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("channels.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The content is an empty JSON array; tests only check whether the file still exists.
        file.write("[]");
        return path;
    }

    // Favourites and a history entry under `playlist`'s scope.
    void giveData(const Playlist &playlist)
    {
        // The store files favourites and history under the current playlist's scope, so the
        // playlist is switched in for the writes and the previous one, possibly none, is restored
        // after.
        const std::optional<Playlist> before = store->currentPlaylist();
        store->setCurrentPlaylist(playlist);
        store->addFavoriteChannel(channel(7));
        WatchHistoryItem item;
        item.id = QStringLiteral("movie_7");
        item.title = QStringLiteral("Seen");
        item.watchedAt = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
        store->addToWatchHistory(item);
        store->setCurrentPlaylist(before);
    }
    bool hasStoredData(const Playlist &playlist)
    {
        // Preference keys carry the scope as a suffix after an underscore; one matching key is
        // enough to count as data.
        const QString scope = StorageService::storageScopeKey(playlist);
        for (const QString &key : prefs.keys()) {
            if (key.endsWith(u'_' + scope))
                return true;
        }
        return false;
    }

    NotificationCenter notifications;
    AppLanguage language = AppLanguage::english;
    // Refresh notifications posted since the fixture was built.
    int posts = 0;
    // Times the controller asked for a review.
    int reviewRequests = 0;
};

TEST_F(HomeDashboardTest, WithoutPlaylistsTheLoginShowsAndAReviewIsConsidered)
{
    auto home = makeController();
    // With no playlists stored, appear shows the login and asks for a review once, without posting
    // a refresh.
    home->appear();
    EXPECT_EQ(home->content(), QStringLiteral("login"));
    EXPECT_EQ(home->playlistCount(), 0);
    EXPECT_EQ(reviewRequests, 1);
    EXPECT_EQ(posts, 0);
}

TEST_F(HomeDashboardTest, AddingTheFirstPlaylistActivatesItAndOnlyThatPosts)
{
    auto home = makeController();
    home->appear();
    const Playlist first = xtream(QStringLiteral("http://one.example"));
    const Playlist second = xtream(QStringLiteral("http://two.example"));

    // The first playlist becomes active: one post, a loading screen, and the provider's
    // credentials recorded as url|user.
    home->addPlaylist(QVariant::fromValue(first));
    EXPECT_EQ(posts, 1);
    ASSERT_TRUE(store->currentPlaylist());
    EXPECT_EQ(store->currentPlaylist()->id, first.id);
    EXPECT_EQ(home->content(), QStringLiteral("loading")) << "the notification refreshes the catalogue";
    EXPECT_EQ(provider.credentials, QStringList({ QStringLiteral("http://one.example|user") }));

    // A second playlist is appended after the first and leaves the active one alone.
    home->addPlaylist(second);
    EXPECT_EQ(posts, 1) << "a further playlist is only appended";
    EXPECT_EQ(store->currentPlaylist()->id, first.id);
    const QList<Playlist> stored = store->loadPlaylists();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(1).id, second.id);
    EXPECT_EQ(home->playlistCount(), 2);
}

TEST_F(HomeDashboardTest, ActivationClearsThePreviousCacheFirstAndPostsOnce)
{
    const Playlist a = xtream(QStringLiteral("http://a.example"));
    const Playlist b = xtream(QStringLiteral("http://b.example"));
    store->savePlaylists({ a, b });
    store->setCurrentPlaylist(a);
    // The cache file is planted while a is current, so its removal below shows that activation
    // clears the old playlist's cache.
    const QString cacheOfA = cacheFile(a);
    auto home = makeController();
    home->appear();
    ASSERT_EQ(home->content(), QStringLiteral("loading"));

    // Row 0 is a, already active, so there is no post and its cache stays.
    home->activateRow(0);
    EXPECT_EQ(posts, 0) << "the active playlist again: nothing happens";
    EXPECT_TRUE(QFile::exists(cacheOfA));

    home->activateRow(1);
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(QFile::exists(cacheOfA)) << "the previous playlist's cache was cleared";
    EXPECT_EQ(store->currentPlaylist()->id, b.id);
    ASSERT_TRUE(home->currentPlaylist());
    EXPECT_EQ(home->currentPlaylist()->id, b.id);
    EXPECT_TRUE(home->isActive(b));
    EXPECT_FALSE(home->isActive(a));
    EXPECT_EQ(provider.credentials.last(), QStringLiteral("http://b.example|user"));
}

TEST_F(HomeDashboardTest, ActivatingAPlaylistWhoseLoadFailsShowsNeitherOldCountsNorAFreshSync)
{
    const Playlist a = xtream(QStringLiteral("http://a.example"));
    const Playlist b = xtream(QStringLiteral("http://b.example"));
    store->savePlaylists({ a, b });
    store->setCurrentPlaylist(a);
    auto home = makeController();
    home->appear();
    // Loads a's catalogue fully: 45 channels, 15 films and 2 series, then the account.
    jobs.drain();
    provider.answer("live", channels(45));
    provider.answer("live_categories", QList<Category> { category("1") });
    provider.answer("movies", vods<Movie>(15));
    provider.answer("movie_categories", QList<Category> {});
    provider.answer("series", vods<Series>(2));
    provider.answer("series_categories", QList<Category> {});
    jobs.drain();
    provider.answer("account", AccountInfo {});
    ASSERT_TRUE(waitUntil([&] {
        jobs.drain(5);
        return home->content() == u"dashboard";
    }));
    ASSERT_EQ(home->channelCountText(), QStringLiteral("45"));
    // The store words the cache age in its own language; the badge says it synced.
    ASSERT_TRUE(home->syncBadgeText().startsWith(QStringLiteral("ACTIVE · SYNCED "))) << qPrintable(home->syncBadgeText());

    // Switching to b empties the counts at once, before any of b's answers, so a's 45 never shows
    // under b.
    home->activateRow(1);
    ASSERT_EQ(home->content(), QStringLiteral("loading"));
    EXPECT_EQ(home->channelCountText(), QStringLiteral("0")) << "no count of the playlist left behind";
    EXPECT_EQ(home->movieCountText(), QStringLiteral("0"));

    // Nothing of the new playlist arrives.
    const auto refused = std::make_exception_ptr(APIError::networkError(QStringLiteral("refused")));
    // The account request is set to fail ahead of the drain, and each catalogue stage then fails
    // as it is asked, so b ends on the dashboard with nothing loaded.
    provider.presetFailure(QStringLiteral("account"), refused);
    jobs.drain();
    for (const char *name :
        { "live", "live_categories", "movies", "movie_categories", "series", "series_categories" })
        provider.fail(QString::fromUtf8(name), refused);
    ASSERT_TRUE(waitUntil([&] {
        jobs.drain(5);
        return home->content() == u"dashboard";
    }));
    EXPECT_EQ(home->channelCountText(), QStringLiteral("0"));
    // A failed load reads as failed rather than as a fresh sync, with counts left at 0.
    EXPECT_EQ(home->syncBadgeText(), QStringLiteral("ACTIVE · SYNC FAILED"));
    EXPECT_EQ(home->lastSyncText(), QStringLiteral("Sync failed"));
}

TEST_F(HomeDashboardTest, ALoadThatBringsNothingIsNoFreshSync)
{
    const Playlist a = xtream(QStringLiteral("http://a.example"));
    store->savePlaylists({ a });
    store->setCurrentPlaylist(a);
    auto home = makeController();
    home->appear();
    jobs.drain();
    // Every stage answers with an empty list, so the load succeeds yet brings nothing; the badge
    // then says no content instead of synced.
    provider.answer("live", QList<Channel> {});
    provider.answer("live_categories", QList<Category> {});
    provider.answer("movies", QList<Movie> {});
    provider.answer("movie_categories", QList<Category> {});
    provider.answer("series", QList<Series> {});
    provider.answer("series_categories", QList<Category> {});
    jobs.drain();
    provider.answer("account", AccountInfo {});
    ASSERT_TRUE(waitUntil([&] {
        jobs.drain(5);
        return home->content() == u"dashboard";
    }));
    EXPECT_EQ(home->syncBadgeText(), QStringLiteral("ACTIVE · NO CONTENT"));
    EXPECT_EQ(home->lastSyncText(), QStringLiteral("No content"));
}

TEST_F(HomeDashboardTest, EditsPostOnlyForTheActivePlaylist)
{
    const Playlist a = xtream(QStringLiteral("http://a.example"));
    const Playlist b = xtream(QStringLiteral("http://b.example"));
    store->savePlaylists({ a, b });
    store->setCurrentPlaylist(a);
    auto home = makeController();
    home->appear();

    Playlist renamedB = b;
    renamedB.name = QStringLiteral("B renamed");
    // b is not active: its stored name changes but no refresh is posted.
    home->updatePlaylist(renamedB);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(store->loadPlaylists().at(1).name, QStringLiteral("B renamed"));

    Playlist renamedA = a;
    renamedA.name = QStringLiteral("A renamed");
    // Renaming the active playlist posts once and updates the shown name.
    home->updatePlaylist(renamedA);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(store->currentPlaylist()->name, QStringLiteral("A renamed"));
    EXPECT_EQ(home->shownName(), QStringLiteral("A renamed"));

    Playlist stranger = xtream(QStringLiteral("http://x.example"));
    // A playlist whose id is not stored is neither added nor posted.
    home->updatePlaylist(stranger);
    EXPECT_EQ(store->loadPlaylists().size(), 2) << "an unknown playlist is ignored";
    EXPECT_EQ(posts, 1);
}

TEST_F(HomeDashboardTest, DeletingAnotherPlaylistRemovesItsDataOnly)
{
    const Playlist a = xtream(QStringLiteral("http://a.example"));
    const Playlist b = xtream(QStringLiteral("http://b.example"));
    store->savePlaylists({ a, b });
    giveData(a);
    giveData(b);
    store->setCurrentPlaylist(a);
    const QString cacheOfA = cacheFile(a);
    const QString cacheOfB = cacheFile(b);
    auto home = makeController();
    home->appear();

    // Deleting an inactive playlist posts nothing; its keychain entry, scoped preferences and
    // cache folder go, while a keeps all of its own.
    home->deletePlaylist(QVariant::fromValue(b));

    EXPECT_EQ(posts, 0);
    EXPECT_EQ(store->loadPlaylists().size(), 1);
    EXPECT_FALSE(
        keychain.load(KeychainService::serviceName, KeychainService::playlistAccount(b.id)).has_value());
    EXPECT_TRUE(
        keychain.load(KeychainService::serviceName, KeychainService::playlistAccount(a.id)).has_value());
    EXPECT_FALSE(hasStoredData(b)) << "its favourites and history went";
    EXPECT_FALSE(QFile::exists(cacheOfB)) << "its cache folder went";
    EXPECT_TRUE(hasStoredData(a));
    EXPECT_TRUE(QFile::exists(cacheOfA));
    EXPECT_EQ(store->currentPlaylist()->id, a.id);
}

TEST_F(HomeDashboardTest, DeletingTheActivePlaylistKeepsTheNextOnesData)
{
    const Playlist a = xtream(QStringLiteral("http://a.example"));
    const Playlist b = xtream(QStringLiteral("http://b.example"));
    store->savePlaylists({ a, b });
    giveData(a);
    giveData(b);
    store->setCurrentPlaylist(a);
    const QString cacheOfA = cacheFile(a);
    const QString cacheOfB = cacheFile(b);
    auto home = makeController();
    home->appear();

    // Deleting the active playlist makes the first remaining one, b, active and posts once; b's
    // single favourite from giveData is then what the store returns.
    home->deletePlaylist(a);

    EXPECT_EQ(posts, 1);
    ASSERT_TRUE(store->currentPlaylist());
    EXPECT_EQ(store->currentPlaylist()->id, b.id) << "the first remaining playlist is active";
    EXPECT_FALSE(hasStoredData(a));
    EXPECT_FALSE(QFile::exists(cacheOfA));
    EXPECT_TRUE(hasStoredData(b)) << "the next playlist's favourites and history stay";
    EXPECT_TRUE(QFile::exists(cacheOfB))
        << "the next playlist's catalogue stays until a download replaces it";
    EXPECT_EQ(store->getFavoriteChannels().size(), 1);
    EXPECT_EQ(home->content(), QStringLiteral("loading"));
}

TEST_F(HomeDashboardTest, DeletingOneOfTwoRecordsOfTheSameAccountKeepsTheSharedData)
{
    const Playlist a = xtream(QStringLiteral("http://same.example"));
    // Same server URL as a, with only the name different, so the two records are treated as one
    // account whose stored data they share.
    Playlist twin = xtream(QStringLiteral("http://same.example"));
    twin.name = QStringLiteral("Twin");
    store->savePlaylists({ a, twin });
    store->setCurrentPlaylist(a);
    giveData(a);
    const QString cache = cacheFile(a);
    auto home = makeController();
    home->appear();

    // Removing the twin removes only its record; the shared preferences and cache stay.
    home->deletePlaylist(twin);
    EXPECT_TRUE(hasStoredData(a));
    EXPECT_TRUE(QFile::exists(cache));
    EXPECT_EQ(store->loadPlaylists().size(), 1);
}

TEST_F(HomeDashboardTest, DeletingTheOnlyPlaylistFallsBackToTheLogin)
{
    const Playlist a = xtream(QStringLiteral("http://a.example"));
    store->savePlaylists({ a });
    store->setCurrentPlaylist(a);
    auto home = makeController();
    home->appear();

    // With no playlist left, nothing is current, one refresh is posted and the login comes back.
    home->deletePlaylist(a);
    EXPECT_FALSE(store->currentPlaylist().has_value());
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(home->content(), QStringLiteral("login"));
    EXPECT_TRUE(store->loadPlaylists().isEmpty());
}

TEST_F(HomeDashboardTest, LoginThenLoadingThenTheDashboard)
{
    auto home = makeController();
    QStringList contents;
    // Records each content change in order; the expected list holds no login, so the first appear
    // emits no change for it.
    QObject::connect(
        home.get(), &HomeDashboardController::contentChanged, [&] { contents.append(home->content()); });
    home->appear();
    ASSERT_EQ(home->content(), QStringLiteral("login"));

    // What the login form stores before it reports success.
    const Playlist first = xtream(QStringLiteral("http://new.example"));
    store->savePlaylists({ first });
    store->setCurrentPlaylist(first);
    // Reading the playlists again picks up what the form stored and starts loading.
    home->reloadPlaylists();
    EXPECT_EQ(home->content(), QStringLiteral("loading"));

    ASSERT_TRUE(answerTheCatalogue(*home, 1234, 56, 7));

    EXPECT_EQ(contents, QStringList({ QStringLiteral("loading"), QStringLiteral("dashboard") }));
    EXPECT_EQ(home->shownName(), QStringLiteral("http://new.example"));
    // Counts are grouped by language: English gives 1,234 for 1234.
    EXPECT_EQ(home->channelCountText(), QStringLiteral("1,234")) << "English groups with a comma";
    EXPECT_EQ(home->movieCountText(), QStringLiteral("56"));
    EXPECT_EQ(home->shownSourceLine(), QStringLiteral("xtream · http://new.example · user"));

    PlaylistDashboardModel *rows = home->playlistModel();
    ASSERT_EQ(rows->rowCount(), 1);
    const QModelIndex row = rows->index(0);
    EXPECT_TRUE(rows->data(row, PlaylistDashboardModel::IsActiveRole).toBool());
    EXPECT_EQ(
        rows->data(row, PlaylistDashboardModel::ChannelCountTextRole).toString(), QStringLiteral("1,234"));
    // The row's sync text is the store's own wording of the catalogue's age.
    EXPECT_EQ(rows->data(row, PlaylistDashboardModel::LastSyncTextRole).toString(),
        store->cacheAgeDescription().value())
        << "the store words the age of the catalogue";
}

TEST_F(HomeDashboardTest, OnlyTheActiveRowCarriesCountsAndSync)
{
    const Playlist a = xtream(QStringLiteral("http://a.example"));
    // The detail line of this row falls back to the server URL set below.
    Playlist b = m3u(std::nullopt);
    b.serverURL = QStringLiteral("http://fallback.example");
    store->savePlaylists({ a, b });
    store->setCurrentPlaylist(a);
    auto home = makeController();
    home->appear();

    PlaylistDashboardModel *rows = home->playlistModel();
    ASSERT_EQ(rows->rowCount(), 2);
    const QModelIndex other = rows->index(1);
    EXPECT_FALSE(rows->data(other, PlaylistDashboardModel::IsActiveRole).toBool());
    EXPECT_TRUE(rows->data(other, PlaylistDashboardModel::IsM3URole).toBool());
    EXPECT_EQ(rows->data(other, PlaylistDashboardModel::DetailTextRole).toString(),
        QStringLiteral("http://fallback.example"));
    // Inactive rows show a dash for counts and sync, while the active row shows 0 even before any
    // load.
    EXPECT_EQ(
        rows->data(other, PlaylistDashboardModel::ChannelCountTextRole).toString(), QStringLiteral("—"));
    EXPECT_EQ(rows->data(other, PlaylistDashboardModel::LastSyncTextRole).toString(), QStringLiteral("—"));
    EXPECT_EQ(rows->data(rows->index(0), PlaylistDashboardModel::ChannelCountTextRole).toString(),
        QStringLiteral("0"))
        << "a count of 0 is a count";
}

// The shell keeps the home screen and it reads the playlists again each
// time it comes back: with nothing changed no card is made again and the
// hero keeps its texts; a change still reaches them.
TEST_F(HomeDashboardTest, ShowingHomeAgainRedoesOnlyWhatChanged)
{
    const Playlist first = xtream(QStringLiteral("http://a.example"));
    Playlist second = xtream(QStringLiteral("http://b.example"));
    store->savePlaylists({ first, second });
    store->setCurrentPlaylist(first);
    auto home = makeController();
    home->appear();
    ASSERT_TRUE(answerTheCatalogue(*home, 12, 5, 3));

    PlaylistDashboardModel *rows = home->playlistModel();
    int resets = 0, rowChanges = 0, shown = 0;
    QObject::connect(rows, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(rows, &QAbstractItemModel::dataChanged, [&] { ++rowChanges; });
    QObject::connect(home.get(), &HomeDashboardController::shownChanged, [&] { ++shown; });
    // Each round zeroes the counters, shows home again and runs queued jobs, so the counters
    // reflect only that round.
    const auto showAgain = [&] {
        resets = rowChanges = shown = 0;
        home->appear();
        jobs.drain();
    };

    // Nothing changed: no model reset, no row change, no hero signal, and the count of 12 stays.
    showAgain();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(rowChanges, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(home->channelCountText(), QStringLiteral("12"));

    second.name = QStringLiteral("Renamed elsewhere");
    store->savePlaylists({ first, second });
    // Renaming the inactive playlist resets the rows once but leaves the hero quiet, since the
    // hero shows the first playlist.
    showAgain();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(rows->data(rows->index(1), PlaylistDashboardModel::NameRole).toString(), second.name);
    EXPECT_EQ(shown, 0) << "the hero shows the other playlist";

    Playlist renamed = first;
    renamed.name = QStringLiteral("Living room");
    store->savePlaylists({ renamed, second });
    store->setCurrentPlaylist(renamed);
    showAgain();
    // Renaming the active playlist reaches the hero: one shownChanged and the new name.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(home->shownName(), QStringLiteral("Living room"));
}

TEST(DashboardTextTest, FormatsFollowTheirRules)
{
    // Counts group as the interface language writes them.
    const struct
    {
        qint64 count;
        const char *turkish;
        const char *english;
    } counts[] = {
        { 0, "0", "0" },
        { 999, "999", "999" },
        { 12345, "12.345", "12,345" },
        { 1234567, "1.234.567", "1,234,567" },
    };
    for (const auto &c : counts) {
        EXPECT_EQ(DashboardText::groupedCount(c.count, AppLanguage::turkish), QString::fromUtf8(c.turkish));
        EXPECT_EQ(DashboardText::groupedCount(c.count, AppLanguage::english), QString::fromUtf8(c.english));
    }

    // A catalogue's age; no catalogue, or a load that failed, is never a
    // fresh sync.
    using Sync = DashboardText::SyncState;
    // SyncState holds the age text, a failed flag and a no-content flag. Traced through the cases,
    // a failure wins over any age, and no content needs an age, since with no age it still reads
    // Not synced. Otherwise the age itself is shown, and the badge carries it upper-cased where
    // each language places it.
    const struct
    {
        Sync state;
        AppLanguage language;
        const char *lastSync;
        const char *badge;
    } syncCases[] = {
        { Sync { QStringLiteral("2 saat 5 dakika önce"), false }, AppLanguage::turkish, "2 saat 5 dakika önce",
            "AKTİF · 2 SAAT 5 DAKIKA ÖNCE SENKRONİZE" }, // plain capital I, also in Turkish
        { Sync { QStringLiteral("Just now"), false }, AppLanguage::english, "Just now",
            "ACTIVE · SYNCED JUST NOW" },
        { Sync { std::nullopt, false }, AppLanguage::turkish, "Senkronize edilmedi", "AKTİF · SENKRONİZE EDİLMEDİ" },
        { Sync { std::nullopt, false }, AppLanguage::english, "Not synced", "ACTIVE · NOT SYNCED" },
        { Sync { std::nullopt, true }, AppLanguage::english, "Sync failed", "ACTIVE · SYNC FAILED" },
        { Sync { QStringLiteral("Just now"), true }, AppLanguage::english, "Sync failed",
            "ACTIVE · SYNC FAILED" },
        { Sync { QStringLiteral("Az önce"), true }, AppLanguage::turkish, "Senkronize edilemedi",
            "AKTİF · SENKRONİZE EDİLEMEDİ" },
        { Sync { QStringLiteral("Just now"), false, true }, AppLanguage::english, "No content",
            "ACTIVE · NO CONTENT" },
        { Sync { QStringLiteral("Az önce"), false, true }, AppLanguage::turkish, "İçerik yok",
            "AKTİF · İÇERİK YOK" },
        { Sync { std::nullopt, false, true }, AppLanguage::english, "Not synced", "ACTIVE · NOT SYNCED" },
    };
    for (const auto &c : syncCases) {
        // The badge is streamed into each failure message so a failing case can be told apart.
        EXPECT_EQ(DashboardText::lastSyncText(c.state, c.language), QString::fromUtf8(c.lastSync)) << c.badge;
        EXPECT_EQ(DashboardText::syncBadgeText(c.state, c.language), QString::fromUtf8(c.badge)) << c.badge;
    }

    EXPECT_EQ(DashboardText::percentText(0), QStringLiteral("0%"));
    EXPECT_EQ(DashboardText::percentText(0.5), QStringLiteral("50%"));
    // 0.999 gives 99%, not 100%: the fraction is cut to whole percents rather than rounded.
    EXPECT_EQ(DashboardText::percentText(0.999), QStringLiteral("99%"));
    EXPECT_EQ(DashboardText::percentText(1), QStringLiteral("100%"));
    EXPECT_EQ(DashboardText::stageSymbol(HomeLoadingStage::connecting), QStringLiteral("wifi"));
    EXPECT_EQ(DashboardText::stageSymbol(HomeLoadingStage::loadingSeries),
        QStringLiteral("play.rectangle.on.rectangle"));
    EXPECT_EQ(
        DashboardText::stageSymbol(HomeLoadingStage::complete), QStringLiteral("checkmark.circle.fill"));
}

} // namespace
