/*
 * Specifies the settings screen's controller through the SettingsScreenTest fixture. Each test
 * makes a controller, usually calls appear(), and acts through its values, alerts, playlist
 * methods and sheets. It then compares the store with the recorded engine calls, toasts, posted
 * notifications and client credentials. The helpers below seed data for one playlist: a channel
 * catalogue, a favourite and a history entry under its scope, and a check for preference keys that
 * still end in that scope. The cases cover saving versus applying to a running stream, adding,
 * activating, editing and deleting playlists with their data, confirmation alerts, the data
 * refresh, the PIN sheet, statistics and appearance.
 */
#include "SettingsTestSupport.h"
#include "tests/support/AsyncTest.h"

#include "shared/persistence/WatchHistoryItem.h"
#include "shared/platform/NotificationNames.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Writes a small catalogue for the active playlist, so that its cache
// directory and metadata exist.
void seedCatalogue(StorageService &storage, const Playlist &playlist, int channels)
{
    // Channel ids run from "0" to channels-1, so 3 gives ids 0, 1 and 2 and a summary count of 3.
    // The refresh test reads such counts back as 4 and 9.
    QList<Channel> list;
    for (int i = 0; i < channels; ++i) {
        Channel channel;
        channel.id = QString::number(i);
        channel.name = u"Channel %1"_s.arg(i);
        list.append(channel);
    }
    storage.saveLiveData(list, {}, playlist, false);
}

// A favourite channel and a history entry under the playlist's scope, and a
// catalogue in its cache folder; the active playlist stays as it was.
QString giveData(StorageService &storage, const Playlist &playlist)
{
    // The favourite and history writes land under the current playlist's scope. The target is
    // therefore made current for them, and afterwards the previous one is restored, even when
    // there was none.
    const std::optional<Playlist> before = storage.currentPlaylist();
    storage.setCurrentPlaylist(playlist);
    Channel channel;
    channel.id = u"7"_s;
    channel.name = u"Seven"_s;
    storage.addFavoriteChannel(channel);
    WatchHistoryItem item;
    item.id = u"movie_7"_s;
    item.title = u"Seen"_s;
    item.watchedAt = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
    storage.addToWatchHistory(item);
    seedCatalogue(storage, playlist, 3);
    // The folder comes from the same scope key that hasScopedData matches, so callers can check
    // that a deletion removed it.
    const QString folder
        = QDir(storage.cacheRootDirectory())
              .filePath(StorageService::cacheFolderName(StorageService::storageScopeKey(playlist)));
    storage.setCurrentPlaylist(before);
    return folder;
}

// Whether favourites or history are stored under the playlist's scope.
bool hasScopedData(const MemoryPreferences &preferences, const Playlist &playlist)
{
    // Any key ending in "_" plus the scope counts, favourites and history alike. Two playlists for
    // the same account share one scope, so this cannot tell them apart.
    const QString scope = StorageService::storageScopeKey(playlist);
    for (const QString &key : preferences.keys()) {
        if (key.endsWith(u'_' + scope))
            return true;
    }
    return false;
}

} // namespace

// ---- saving and applying

TEST_F(SettingsScreenTest, EachKindOfSettingChoosesBetweenSavedAndApplying)
{
    // Each case names a change, says whether the engine stub holds a stream, and lists the
    // expected engine calls in order and the single toast. Every change logs "reload".
    // Subtitle-look changes add "restart" only when a stream is held and the value really changes.
    // Buffer selection always appends "buffer:<level>/<level>".
    struct Case
    {
        const char *name;
        std::function<void(SettingsController &)> change;
        bool stream; // libvlc holds a stream
        QStringList engineCalls;
        const char *toast;
    };
    const QStringList reload { u"reload"_s };
    const QStringList restart { u"reload"_s, u"restart"_s };
    const Case cases[] = {
        { "engine choice", [](auto &c) { c.values()->setPlayerEngine(u"vlc"_s); }, true, reload,
            "Settings saved" },
        { "fallback", [](auto &c) { c.values()->setAutoFallbackEnabled(false); }, true, reload,
            "Settings saved" },
        { "badge", [](auto &c) { c.values()->setShowEngineBadge(true); }, true, reload, "Settings saved" },
        { "auto play", [](auto &c) { c.values()->setAutoPlay(true); }, true, reload, "Settings saved" },
        { "online subtitles", [](auto &c) { c.values()->setOnlineSubtitlesEnabled(true); }, true, reload,
            "Settings saved" },
        { "refresh interval", [](auto &c) { c.values()->setAutoRefreshInterval(u"manual"_s); }, true, reload,
            "Settings saved" },
        { "theme", [](auto &c) { c.chooseTheme(u"light"_s); }, true, reload, "Settings saved" },
        { "subtitle size while playing", [](auto &c) { c.values()->setFontSize(u"large"_s); }, true, restart,
            "Applying settings..." },
        { "subtitle size without a stream", [](auto &c) { c.values()->setFontSize(u"large"_s); }, false,
            reload, "Settings saved" },
        { "the same subtitle size", [](auto &c) { c.values()->setFontSize(u"medium"_s); }, true, reload,
            "Settings saved" },
        { "opacity step", [](auto &c) { c.values()->setBackgroundOpacity(0.5); }, true, restart,
            "Applying settings..." },
        { "outline off", [](auto &c) { c.values()->setOutline(false); }, true, restart,
            "Applying settings..." },
        { "another buffer level while playing", [](auto &c) { c.selectBufferLevel(u"high"_s); }, true,
            { u"reload"_s, u"restart"_s, u"buffer:high/high"_s }, "Applying settings..." },
        { "another buffer level without a stream", [](auto &c) { c.selectBufferLevel(u"low"_s); }, false,
            { u"reload"_s, u"buffer:low/low"_s }, "Settings saved" },
        { "the buffer level already set", [](auto &c) { c.selectBufferLevel(u"medium"_s); }, true,
            { u"reload"_s, u"buffer:medium/medium"_s }, "Settings saved" },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Every case starts from default settings, an empty call log and toast list, and a new
        // controller. The default font size and buffer level are "medium", which is why the medium
        // cases count as no change.
        storage.saveSettings(AppSettings());
        engines.calls.clear();
        engines.hasStream = test.stream;
        toasts.clear();
        auto controller = makeController();
        controller->appear();

        test.change(*controller);

        EXPECT_EQ(engines.calls, test.engineCalls);
        // Each change gives exactly one toast: "Applying settings..." when a restart was issued,
        // and "Settings saved" otherwise.
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts.first(), QString::fromUtf8(test.toast));
        // What the control wrote is what the store holds.
        EXPECT_EQ(storage.loadSettings().toJson(), controller->values()->record().toJson());
    }
}

TEST_F(SettingsScreenTest, ControlsReportTheWayTheirKindDoes)
{
    auto controller = makeController();
    controller->appear();
    SettingsValues &values = *controller->values();

    values.setPlayerEngine(u"auto"_s); // the value already chosen: a picker reports nothing
    values.setAutoPlay(false); // a switch already off
    values.setAutoRefreshInterval(u"2h"_s); // names no interval
    // An unknown font size is refused the same way, with no toast and no engine call.
    values.setFontSize(u"huge"_s);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(engines.calls.isEmpty());

    values.setTextColor(u"white"_s); // a menu entry already set still saves
    values.setAutoRefreshInterval(u"sixHours"_s); // the case name is not its raw value
    values.setAutoRefreshInterval(u"6h"_s);
    // Of the three calls since the empty check, only the text colour re-selection and "6h" saved;
    // "sixHours" was refused like "2h".
    EXPECT_EQ(toasts.size(), 2);

    values.setBackgroundOpacity(0.04); // the slider stops at 0.1
    // A value below the slider's minimum is clamped before saving, so 0.04 is stored as 0.1.
    EXPECT_DOUBLE_EQ(storage.loadSettings().subtitleSettings.backgroundOpacity, 0.1);
}

TEST_F(SettingsScreenTest, ResetStoresDefaultsButLeavesTheManagersAndEngines)
{
    theme.setThemeMode(AppThemeMode::light);
    theme.setCurrentPalette(ColorPalette::green);
    AppSettings changed;
    changed.autoPlay = true;
    changed.bufferLevel = AppSettings::BufferLevel::high;
    changed.parentControlPin = u"1234"_s;
    storage.saveSettings(changed);
    auto controller = makeController();
    controller->appear();

    // Reset goes through the alert flow. requestAlert only sets the title and message, and the
    // reset runs on confirmAlert.
    controller->requestAlert(u"resetSettings"_s);
    EXPECT_EQ(controller->alertTitle(), u"Reset Settings"_s);
    EXPECT_EQ(controller->alertMessage(), u"All settings will be reset to default values."_s);
    controller->confirmAlert();

    // The store gets plain defaults, PIN and buffer level included. The theme manager keeps light
    // mode and the green palette, and no engine call is made.
    EXPECT_EQ(storage.loadSettings().toJson(), AppSettings().toJson());
    EXPECT_FALSE(controller->values()->autoPlay());
    EXPECT_EQ(controller->alert(), QString());
    EXPECT_EQ(theme.themeMode(), AppThemeMode::light);
    EXPECT_EQ(theme.currentPalette(), ColorPalette::green);
    EXPECT_TRUE(engines.calls.isEmpty());
    // Reset reports with its own toast rather than "Settings saved".
    EXPECT_EQ(toasts, QStringList { u"Settings reset"_s });
}

TEST_F(SettingsScreenTest, TheConfirmButtonSaysWhatTheAlertDoes)
{
    auto controller = makeController();
    EXPECT_EQ(controller->alertConfirmTitle(), QString()) << "no alert open";
    const struct
    {
        const char *alert;
        AppLanguage language;
        const char *confirm;
    } cases[] = {
        { "resetSettings", AppLanguage::english, "Reset" },
        { "resetSettings", AppLanguage::turkish, "Sıfırla" },
        { "clearHistory", AppLanguage::english, "Delete" },
        { "clearHistory", AppLanguage::turkish, "Sil" },
        { "clearFavorites", AppLanguage::turkish, "Sil" },
        { "clearCache", AppLanguage::english, "Delete" },
    };
    // One controller serves every case. The confirm title follows the language set before each
    // request, and dismissAlert closes each alert before the next one opens.
    for (const auto &c : cases) {
        localization.setCurrentLanguage(c.language);
        controller->requestAlert(QString::fromUtf8(c.alert));
        EXPECT_EQ(controller->alertConfirmTitle(), QString::fromUtf8(c.confirm)) << c.alert;
        controller->dismissAlert();
    }
}

TEST_F(SettingsScreenTest, AToastShownDuringAnotherGoesWhenTheFirstOnesTimeIsUp)
{
    auto controller = makeController();
    SettingsToast &toast = *controller->toast();
    // Timeline: show at 0, then a second show at 1000 while the first is up. At 2000 the first
    // show's hide takes down the second message. The third show at 2000 is hidden at 3000 by the
    // second show's hide, so each show hides the toast a fixed time later whatever came after.
    toast.show(u"first"_s);
    scheduler.advance(1000);
    toast.show(u"second"_s);
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.message(), u"second"_s);
    scheduler.advance(1000);
    EXPECT_FALSE(toast.isVisible()) << "the first show's hide is not cancelled";
    toast.show(u"third"_s);
    scheduler.advance(1000); // the second show's hide
    EXPECT_FALSE(toast.isVisible());
}

// ---- playlists

TEST_F(SettingsScreenTest, AddingTheFirstPlaylistActivatesItAndPostsOnce)
{
    auto controller = makeController();
    controller->appear();
    // clientCredentials entries read "server|username|password", as the edit test below builds
    // them.
    const Playlist sports = xtream(u"Sports"_s, u"http://a.example"_s);

    controller->addPlaylist(sports);

    EXPECT_EQ(storage.loadPlaylists().size(), 1);
    ASSERT_TRUE(storage.getCurrentPlaylist());
    EXPECT_EQ(storage.getCurrentPlaylist()->id, sports.id);
    // With no active playlist the new one is activated. That posts one refresh and reconfigures
    // the client, and its activation toast comes before "Playlist added", which is the message
    // left showing.
    EXPECT_EQ(posted, QStringList { u"RefreshPlaylistData"_s });
    EXPECT_EQ(clientCredentials, QStringList { u"http://a.example|u|p"_s });
    EXPECT_EQ(toasts, (QStringList { u"'Sports' activated"_s, u"Playlist added"_s }));
    EXPECT_EQ(controller->toast()->message(), u"Playlist added"_s);
    // The single row is marked active through IsActiveRole.
    EXPECT_EQ(controller->playlistRows()->data(
                  controller->playlistRows()->index(0), PlaylistRowsModel::IsActiveRole),
        true);
}

TEST_F(SettingsScreenTest, AddingWhileAnotherIsActiveOnlyAdds)
{
    const Playlist first = xtream(u"First"_s, u"http://a.example"_s);
    storage.savePlaylists({ first });
    storage.setCurrentPlaylist(first);
    // A catalogue for the active playlist lets the test see that adding another playlist leaves
    // its cache alone.
    seedCatalogue(storage, first, 3);
    auto controller = makeController();
    controller->appear();

    controller->addPlaylist(xtream(u"Second"_s, u"http://b.example"_s));

    EXPECT_EQ(storage.getCurrentPlaylist()->id, first.id);
    EXPECT_TRUE(storage.cacheSummary()) << "the active playlist's cache stays";
    // Because nothing is activated, there is no refresh post and no client change.
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(toasts, QStringList { u"Playlist added"_s });
    EXPECT_EQ(controller->playlistRows()->rowCount(), 2);
}

TEST_F(SettingsScreenTest, ActivatingClearsThePreviousCacheAndTellsTheScreens)
{
    const Playlist first = xtream(u"First"_s, u"http://a.example"_s);
    const Playlist sports = xtream(u"Sports"_s, u"http://b.example"_s, u"fan"_s);
    storage.savePlaylists({ first, sports });
    storage.setCurrentPlaylist(first);
    seedCatalogue(storage, first, 3);
    // This is read while First is active, so it names First's cache folder.
    const QString firstCache = storage.cacheDirectory().value();
    auto controller = makeController();
    controller->appear();
    ASSERT_TRUE(QDir(firstCache).exists());

    // Index 1 is Sports in the saved order. Activating it deletes the previous playlist's cache
    // folder, switches store and client to Sports' credentials and posts one refresh.
    controller->activatePlaylistAt(1);

    EXPECT_FALSE(QDir(firstCache).exists());
    EXPECT_EQ(storage.getCurrentPlaylist()->id, sports.id);
    EXPECT_EQ(controller->currentPlaylistName(), u"Sports"_s);
    EXPECT_EQ(posted, QStringList { u"RefreshPlaylistData"_s });
    EXPECT_EQ(clientCredentials, QStringList { u"http://b.example|fan|p"_s });
    EXPECT_EQ(toasts, QStringList { u"'Sports' activated"_s });
    // The saved list keeps its order and its flags.
    EXPECT_EQ(storage.loadPlaylists().at(0).id, first.id);
    auto &rows = *controller->playlistRows();
    // Activation does not reorder the rows: First stays at row 0, now inactive.
    EXPECT_EQ(rows.data(rows.index(0), PlaylistRowsModel::IsActiveRole), false);
    EXPECT_EQ(rows.data(rows.index(1), PlaylistRowsModel::IsActiveRole), true);
}

TEST_F(SettingsScreenTest, EditingTheActivePlaylistsSourceReconfiguresAndReloads)
{
    const Playlist active = xtream(u"Home"_s, u"http://a.example"_s);
    const Playlist other = xtream(u"Other"_s, u"http://b.example"_s);
    storage.savePlaylists({ active, other });
    storage.setCurrentPlaylist(active);
    auto controller = makeController();
    controller->appear();

    struct Case
    {
        const char *name;
        std::function<void(Playlist &)> edit;
        bool reload;
    };
    // Only fields that reach the server, that is URL, username and password, reconfigure the
    // client and post a refresh. A rename is stored and toasted like the others, but nothing
    // reloads.
    const Case cases[] = {
        { "name only", [](Playlist &p) { p.name = u"Renamed"_s; }, false },
        { "server", [](Playlist &p) { p.serverURL = u"http://c.example"_s; }, true },
        { "username", [](Playlist &p) { p.username = u"other"_s; }, true },
        { "password", [](Playlist &p) { p.password = u"secret"_s; }, true },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        posted.clear();
        clientCredentials.clear();
        toasts.clear();
        // Each case edits the controller's current copy, so edits pile up; the password case still
        // carries the new name and server from the cases before it.
        Playlist edited = *controller->currentPlaylist();
        test.edit(edited);

        controller->updatePlaylist(edited);

        EXPECT_EQ(storage.getCurrentPlaylist()->serverURL, edited.serverURL);
        EXPECT_EQ(storage.getCurrentPlaylist()->password, edited.password);
        // The active playlist is first in the saved list, so index 0 shows the stored edit.
        EXPECT_EQ(storage.loadPlaylists().at(0).name, edited.name);
        EXPECT_EQ(posted.size(), test.reload ? 1 : 0);
        EXPECT_EQ(clientCredentials,
            test.reload ? QStringList { edited.serverURL + u'|' + edited.username + u'|' + edited.password }
                        : QStringList {});
        EXPECT_EQ(toasts, QStringList { u"Playlist updated"_s });
    }

    // Editing another playlist leaves the active one and the client alone.
    posted.clear();
    clientCredentials.clear();
    Playlist otherEdited = other;
    otherEdited.serverURL = u"http://d.example"_s;
    controller->updatePlaylist(otherEdited);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(clientCredentials.isEmpty());

    // An edit of a playlist that is gone is dropped without a toast.
    toasts.clear();
    controller->updatePlaylist(xtream(u"Gone"_s, u"http://e.example"_s));
    EXPECT_TRUE(toasts.isEmpty());
    // The list stays at two, so the unknown playlist is not appended either.
    EXPECT_EQ(storage.loadPlaylists().size(), 2);
}

TEST_F(SettingsScreenTest, DeletingTheActivePlaylistMovesToTheFirstRemaining)
{
    const Playlist a = xtream(u"A"_s, u"http://a.example"_s);
    const Playlist b = xtream(u"B"_s, u"http://b.example"_s);
    const Playlist c = xtream(u"C"_s, u"http://c.example"_s);
    storage.savePlaylists({ a, b, c });
    storage.setCurrentPlaylist(b);
    auto controller = makeController();
    controller->appear();

    // Deletion from the list takes two steps. askDeletePlaylistAt only marks the playlist in
    // deletedPlaylist for the sheet, and deletePlaylistFromSheet performs the deletion.
    controller->askDeletePlaylistAt(1);
    ASSERT_TRUE(controller->deletedPlaylist());
    EXPECT_EQ(storage.loadPlaylists().size(), 3) << "the trash button stores nothing";
    controller->deletePlaylistFromSheet();
    controller->closePlaylistSheets();

    EXPECT_EQ(storage.loadPlaylists().size(), 2);
    // B was active, so A, the first remaining one, becomes current in both the store and the
    // controller, and a refresh is posted.
    EXPECT_EQ(storage.getCurrentPlaylist()->id, a.id);
    EXPECT_EQ(controller->currentPlaylist()->id, a.id);
    EXPECT_EQ(posted, QStringList { u"RefreshPlaylistData"_s });
    EXPECT_EQ(toasts, QStringList { u"Playlist deleted"_s });

    // Deleting a playlist that is not active changes nothing else.
    posted.clear();
    // deletePlaylist removes the playlist directly, without the sheet.
    controller->deletePlaylist(c);
    EXPECT_EQ(storage.getCurrentPlaylist()->id, a.id);
    EXPECT_TRUE(posted.isEmpty());

    // The last one leaves no active playlist, also in the store.
    controller->deletePlaylist(a);
    EXPECT_FALSE(storage.getCurrentPlaylist());
    EXPECT_FALSE(storage.loadCurrentPlaylist());
    EXPECT_FALSE(controller->hasCurrentPlaylist());
    // With no playlist left the client is given empty credentials, which are recorded as "||".
    EXPECT_EQ(clientCredentials.last(), u"||"_s) << "the client forgets the deleted account";
}

TEST_F(SettingsScreenTest, DeletingAPlaylistTakesItsDataAndLeavesTheOthersData)
{
    const Playlist a = xtream(u"A"_s, u"http://a.example"_s);
    const Playlist b = xtream(u"B"_s, u"http://b.example"_s);
    Playlist twin = xtream(u"B twin"_s, u"http://b.example"_s); // the same account as B
    const Playlist c = xtream(u"C"_s, u"http://c.example"_s);
    storage.savePlaylists({ a, b, twin, c });
    // Each giveData call restores the playlist that was active before it, so all three get
    // favourites, history and a folder before A is made active.
    const QString folderOfA = giveData(storage, a);
    const QString folderOfB = giveData(storage, b);
    const QString folderOfC = giveData(storage, c);
    storage.setCurrentPlaylist(a);
    auto controller = makeController();
    controller->appear();
    ASSERT_TRUE(QDir(folderOfB).exists());

    // A second record of the same account: only its password goes.
    controller->deletePlaylist(twin);
    // The twin has B's server and account, so its scope key and folder are B's as well. Deleting
    // the twin must leave them alone and remove only the twin's own keychain entry.
    EXPECT_TRUE(hasScopedData(preferences, b));
    EXPECT_TRUE(QDir(folderOfB).exists());
    EXPECT_FALSE(keychain.load(KeychainService::serviceName, KeychainService::playlistAccount(twin.id)));

    // Another playlist than the active one: its favourites, history,
    // password and cache folder go; the active one keeps everything.
    controller->deletePlaylist(b);
    EXPECT_FALSE(hasScopedData(preferences, b));
    EXPECT_FALSE(QDir(folderOfB).exists());
    EXPECT_FALSE(keychain.load(KeychainService::serviceName, KeychainService::playlistAccount(b.id)));
    EXPECT_TRUE(hasScopedData(preferences, a));
    EXPECT_TRUE(QDir(folderOfA).exists());
    // A's one favourite channel is still there, since reads follow the active playlist's scope.
    EXPECT_EQ(storage.getFavoriteChannels().size(), 1);

    // The active one: its data goes, the next one's stays, catalogue too.
    controller->deletePlaylist(a);
    // With B and the twin gone, C is the first remaining playlist, so it becomes active.
    ASSERT_TRUE(storage.getCurrentPlaylist());
    EXPECT_EQ(storage.getCurrentPlaylist()->id, c.id);
    EXPECT_FALSE(hasScopedData(preferences, a));
    EXPECT_FALSE(QDir(folderOfA).exists());
    EXPECT_TRUE(hasScopedData(preferences, c));
    EXPECT_TRUE(QDir(folderOfC).exists())
        << "the next playlist's catalogue stays until a download replaces it";
    EXPECT_EQ(storage.getFavoriteChannels().size(), 1);
}

// ---- confirmations

TEST_F(SettingsScreenTest, ClearingTheCacheRemovesWhatTheConfirmationPromises)
{
    const Playlist active = xtream(u"Home"_s, u"http://a.example"_s);
    storage.savePlaylists({ active });
    storage.setCurrentPlaylist(active);
    seedCatalogue(storage, active, 5);
    Movie film;
    film.id = u"7"_s;
    film.streamId = 7;
    storage.saveMoviePosition(film, 120, 3600); // recent: a pruning would keep it
    const QString cache = storage.cacheDirectory().value();
    auto controller = makeController();
    controller->appear();
    // loadCacheInfo is called so that hasCache reflects the seeded catalogue before the clear.
    controller->playlistData()->loadCacheInfo();
    ASSERT_TRUE(controller->playlistData()->hasCache());

    controller->requestAlert(u"clearCache"_s);
    EXPECT_EQ(controller->alertMessage(), u"App cache will be cleared. Playback positions will be reset."_s);
    controller->confirmAlert();

    // Either a removed folder or an empty one passes.
    EXPECT_FALSE(QDir(cache).exists() && !QDir(cache).isEmpty());
    EXPECT_FALSE(storage.cacheSummary());
    EXPECT_FALSE(storage.moviePosition(film));
    // The clear also resets metadata once, drops the recent movie position, empties the card and
    // posts a refresh so the screens reload.
    EXPECT_EQ(metadataClears, 1);
    EXPECT_FALSE(controller->playlistData()->hasCache());
    EXPECT_EQ(posted, QStringList { u"RefreshPlaylistData"_s });
    EXPECT_EQ(toasts, QStringList { u"Cache cleared"_s });
}

TEST_F(SettingsScreenTest, ClearingHistoryAndFavouritesEmptiesTheActivePlaylists)
{
    const Playlist active = xtream(u"Home"_s, u"http://a.example"_s);
    storage.savePlaylists({ active });
    storage.setCurrentPlaylist(active);
    Channel channel;
    channel.id = u"c1"_s;
    channel.name = u"News"_s;
    storage.addFavoriteChannel(channel);
    Movie film;
    film.id = u"m1"_s;
    film.streamId = 1;
    storage.addFavoriteMovie(film);
    WatchHistoryItem item;
    item.id = u"movie_1"_s;
    item.title = u"Film"_s;
    item.watchedAt = now;
    storage.addToWatchHistory(item);
    auto controller = makeController();
    controller->appear();
    // The counts follow the store's read of the series it had not read yet.
    EXPECT_TRUE(waitUntil([&] { return controller->favoritesText() == u"1 channel, 1 movie, 0 series"_s; }))
        << qPrintable(controller->favoritesText());
    EXPECT_EQ(controller->watchHistoryText(), u"1 record"_s);

    controller->requestAlert(u"clearHistory"_s);
    controller->dismissAlert(); // cancel changes nothing
    EXPECT_EQ(storage.getWatchHistory().size(), 1);

    controller->requestAlert(u"clearHistory"_s);
    // Each confirm acts on the alert opened just before it, so the two clears run in order and
    // give two toasts in that order.
    controller->confirmAlert();
    controller->requestAlert(u"clearFavorites"_s);
    controller->confirmAlert();

    EXPECT_TRUE(storage.getWatchHistory().isEmpty());
    EXPECT_TRUE(storage.getFavoriteChannels().isEmpty());
    EXPECT_TRUE(storage.getFavoriteMovies().isEmpty());
    // Zero counts take the plural form ("0 channels"), while one takes the singular ("1 channel").
    EXPECT_EQ(controller->favoritesText(), u"0 channels, 0 movies, 0 series"_s);
    EXPECT_EQ(controller->watchHistoryText(), u"0 records"_s);
    EXPECT_EQ(toasts, (QStringList { u"Watch history cleared"_s, u"Favorites cleared"_s }));
}

// ---- playlist data

TEST_F(SettingsScreenTest, UpdatingThePlaylistDataReportsOnlyWhatArrived)
{
    const Playlist active = xtream(u"Home"_s, u"http://a.example"_s);
    storage.savePlaylists({ active });
    storage.setCurrentPlaylist(active);
    seedCatalogue(storage, active, 4);
    auto controller = makeController();
    controller->appear();
    PlaylistDataCard &card = *controller->playlistData();
    card.loadCacheInfo();

    // The second call is ignored while the first runs, so the refresher records a single start
    // under the playlist name.
    card.updatePlaylistData();
    card.updatePlaylistData(); // disabled while one runs
    EXPECT_EQ(refresher.started, QStringList { u"Home"_s });
    EXPECT_TRUE(card.isRefreshing());
    EXPECT_TRUE(storage.cacheSummary()) << "the old catalogue stays while the new one downloads";
    EXPECT_EQ(toasts, QStringList { u"Updating list..."_s });
    EXPECT_FALSE(controller->toast()->isFailure());
    EXPECT_TRUE(posted.isEmpty());

    // Finishing with false means the download failed. The old catalogue and counts stay, the toast
    // is marked as a failure and nothing is posted.
    refresher.finish(false);
    EXPECT_FALSE(card.isRefreshing());
    EXPECT_EQ(storage.cacheSummary()->channels, 4) << "a failed download keeps the old data";
    EXPECT_EQ(card.countsText(), u"4 channels, 0 movies, 0 series"_s);
    EXPECT_EQ(toasts.last(), u"The list could not be updated; the previous data is kept"_s);
    EXPECT_TRUE(controller->toast()->isFailure()) << "a failure never shows the success mark";
    EXPECT_TRUE(posted.isEmpty());

    card.updatePlaylistData();
    now = now.addSecs(60);
    seedCatalogue(storage, active, 9); // what the download stored
    // The catalogue is stored 60 s after the start and the finish comes three hours after that, so
    // the last update reads as three hours old.
    now = now.addSecs(3 * 3600);
    refresher.finish(true);
    EXPECT_EQ(card.countsText(), u"9 channels, 0 movies, 0 series"_s);
    EXPECT_EQ(card.lastUpdateText(), u"Last update: 3 hr. ago"_s);
    EXPECT_EQ(toasts.last(), u"List updated!"_s);
    EXPECT_FALSE(controller->toast()->isFailure());
    // Only a successful download posts the refresh notification.
    EXPECT_EQ(posted, QStringList { u"RefreshPlaylistData"_s });
}

TEST_F(SettingsScreenTest, ADownloadEndingAfterTheScreenWentWritesNothing)
{
    const Playlist active = xtream(u"Home"_s, u"http://a.example"_s);
    storage.setCurrentPlaylist(active);
    auto controller = makeController();
    controller->playlistData()->updatePlaylistData();
    // The controller is destroyed while its download runs, and the late finish must then neither
    // post nor toast.
    controller.reset();
    toasts.clear();
    refresher.finish(true);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
}

// ---- parental control and statistics

TEST_F(SettingsScreenTest, ParentalControlSwitchAndPinSheet)
{
    auto controller = makeController();
    controller->appear();
    SettingsValues &values = *controller->values();
    // The sheet writes these two properties, as it writes any presenter's.
    QObject &sheetTarget = *controller->pinSheet();
    // saveInSheet imitates the sheet's Save by writing PIN and switch onto the pin sheet object
    // and then committing. cancelSheet writes the switch off and closes the sheet.
    auto saveInSheet = [&](const QString &pin) {
        sheetTarget.setProperty("parentControlPin", pin);
        sheetTarget.setProperty("parentControlEnabled", true);
        controller->pinSheet()->commit();
    };
    auto cancelSheet = [&] {
        sheetTarget.setProperty("parentControlEnabled", false);
        controller->pinSheet()->closed();
    };

    // On: only the sheet opens; nothing is stored yet.
    values.setParentControlEnabled(true);
    EXPECT_TRUE(controller->showParentControlSheet());
    EXPECT_FALSE(storage.loadSettings().parentControlEnabled);
    EXPECT_TRUE(toasts.isEmpty());

    saveInSheet(u"1234"_s);
    EXPECT_FALSE(controller->showParentControlSheet());
    EXPECT_TRUE(storage.loadSettings().parentControlEnabled);
    EXPECT_EQ(storage.loadSettings().parentControlPin, u"1234"_s);
    EXPECT_EQ(toasts, QStringList { u"Settings saved"_s });

    // Changing the PIN and cancelling keeps the stored PIN and the protection.
    controller->openParentControlSheet();
    cancelSheet();
    EXPECT_FALSE(controller->showParentControlSheet());
    EXPECT_TRUE(values.parentControlEnabled());
    EXPECT_TRUE(storage.loadSettings().parentControlEnabled);
    EXPECT_EQ(storage.loadSettings().parentControlPin, u"1234"_s);

    // Changing it for real replaces it without asking for the old one.
    controller->openParentControlSheet();
    saveInSheet(u"9876"_s);
    EXPECT_EQ(storage.loadSettings().parentControlPin, u"9876"_s);

    // Off clears the PIN and saves at once.
    values.setParentControlEnabled(false);
    EXPECT_FALSE(storage.loadSettings().parentControlEnabled);
    // The PIN is optional, and turning protection off leaves it unset.
    EXPECT_FALSE(storage.loadSettings().parentControlPin);

    // On again always asks for a new PIN; cancelling without one turns it off.
    values.setParentControlEnabled(true);
    EXPECT_TRUE(controller->showParentControlSheet());
    cancelSheet();
    EXPECT_FALSE(values.parentControlEnabled());
    EXPECT_FALSE(storage.loadSettings().parentControlEnabled);

    // The close button leaves the switch as it was, unsaved.
    values.setParentControlEnabled(true);
    controller->pinSheet()->closed();
    EXPECT_FALSE(controller->showParentControlSheet());
    EXPECT_TRUE(values.parentControlEnabled());
    EXPECT_FALSE(storage.loadSettings().parentControlEnabled);
}

TEST_F(SettingsScreenTest, StatisticsSwitchStopsEventsBeforeSaving)
{
    auto controller = makeController();
    controller->appear();
    // Each flip updates the analytics service and the stored setting together.
    controller->values()->setAnalyticsEnabled(false);
    EXPECT_FALSE(analytics.isEnabled());
    EXPECT_FALSE(storage.loadSettings().analyticsEnabled);
    controller->values()->setAnalyticsEnabled(true);
    EXPECT_TRUE(analytics.isEnabled());
    EXPECT_TRUE(storage.loadSettings().analyticsEnabled);
}

TEST_F(SettingsScreenTest, ResettingTheSettingsTurnsTheStatisticsBackOnAtOnce)
{
    auto controller = makeController();
    controller->appear();
    controller->values()->setAnalyticsEnabled(false);
    ASSERT_FALSE(analytics.isEnabled());

    controller->requestAlert(u"resetSettings"_s);
    controller->confirmAlert();
    // The switch shows the default; the events follow it without a restart.
    EXPECT_TRUE(controller->values()->analyticsEnabled());
    EXPECT_TRUE(storage.loadSettings().analyticsEnabled);
    EXPECT_TRUE(analytics.isEnabled());
}

// ---- appearance

TEST_F(SettingsScreenTest, AppearanceChoicesGoToTheManagersFirst)
{
    auto controller = makeController();
    controller->appear();

    // chooseTheme sets the theme manager and mirrors the mode's name into the stored settings and
    // the controller.
    controller->chooseTheme(u"system"_s);
    EXPECT_EQ(theme.themeMode(), AppThemeMode::system);
    EXPECT_EQ(storage.loadSettings().theme, u"system"_s);
    EXPECT_EQ(controller->themeMode(), u"system"_s);

    const QJsonObject before = storage.loadSettings().toJson();
    toasts.clear();
    controller->choosePalette(u"orange"_s);
    EXPECT_EQ(theme.currentPalette(), ColorPalette::orange);
    EXPECT_EQ(storage.loadSettings().toJson(), before) << "the palette is not mirrored";
    EXPECT_TRUE(toasts.isEmpty());

    // After switching to Turkish, the toast and the section title come out in Turkish at once.
    controller->chooseLanguage(u"tr"_s);
    EXPECT_EQ(localization.currentLanguage(), AppLanguage::turkish);
    EXPECT_EQ(storage.loadSettings().language, u"tr"_s);
    EXPECT_EQ(toasts.last(), u"Ayarlar kaydedildi"_s);
    EXPECT_EQ(controller->selectedSectionTitle(), u"Görünüm"_s);
}

TEST_F(SettingsScreenTest, EveryAppearanceLoadsAgainAndRevealsOnce)
{
    auto controller = makeController();
    // didReveal stays false until the first appear(), and the screen opens on the appearance
    // section.
    EXPECT_FALSE(controller->didReveal());
    EXPECT_EQ(controller->selectedSection(), u"appearance"_s);
    controller->appear();
    EXPECT_TRUE(controller->didReveal());

    AppSettings stored;
    stored.autoPlay = true;
    storage.saveSettings(stored);
    controller->values()->setShowEngineBadge(true); // the working copy is stored whole
    EXPECT_TRUE(storage.loadSettings().showEngineBadge);
    EXPECT_FALSE(storage.loadSettings().autoPlay) << "an edit stores the working copy, not a merge";

    storage.saveSettings(stored);
    // appear() rereads the store and replaces the working copy, so the badge set above is gone and
    // the stored autoPlay shows.
    controller->appear();
    EXPECT_TRUE(controller->values()->autoPlay());
    EXPECT_FALSE(controller->values()->showEngineBadge());

    // An unknown section key leaves the selection unchanged, while "playlists" is accepted.
    controller->selectSection(u"playlist"_s);
    EXPECT_EQ(controller->selectedSection(), u"appearance"_s);
    controller->selectSection(u"playlists"_s);
    EXPECT_EQ(controller->selectedSectionTitle(), u"Playlists"_s);
}
