/*
 * Tests LoginController end to end through a Login fixture. The fixture joins the controller to
 * real storage in temporary folders, the session's keychain, a fake Xtream panel and a loopback
 * file server. Each test fills the account or link form, submits and waits for loading to end.
 * Results are checked in the stored and current playlists, in the keychain entry for the
 * playlist's password and in the shared client's credentials. The fixture first loads another
 * account into the shared client, so a failure can be seen to leave it unchanged.
 */
#include "app/shell/startup/LoginController.h"
#include "StartupFakes.h"
#include "app/services/ObservablePreferences.h"
#include "app/shell/startup/OnboardingFlag.h"
#include "app/shell/startup/RootContentController.h"
#include "shared/model/AppConstants.h"
#include "shared/persistence/KeychainService.h"
#include "shared/persistence/SQLiteIndexRebuilder.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/FilePreferences.h"
#include "shared/platform/Keychain.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/LocalizationManager.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeXtreamPanel.h"
#include "tests/support/TestDirectories.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Two entries in two groups, so the link test expects two channels and two categories.
const QByteArray kPlaylist = "#EXTM3U\n"
                             "#EXTINF:-1 tvg-id=\"news.tr\" group-title=\"Haber\",Haber Bir\n"
                             "http://streams.example/live/1.ts\n"
                             "#EXTINF:-1 tvg-id=\"sport.tr\" group-title=\"Spor\",Spor İki\n"
                             "http://streams.example/live/2.ts\n";

// The keychain the program would use here: the session's Secret Service
// (the test session starts one), else the user-only file.
std::unique_ptr<Keychain> realKeychain(const TestDirectories &)
{
    return Keychain::createDefault(Keychain::sharedTimeLimit);
}

// A login screen over the real state store in a temporary folder, the real
// keychain, a fake panel and a server of playlist files on loopback.
struct Login
{
    // Members are built in declaration order, so dirs exists before preferences and storage read
    // its paths, and keychain is made before storage takes it by reference.
    TestDirectories dirs;
    // Only this user and password are accepted by the panel, so the wrong-password case fails
    // authentication.
    FakeXtreamPanel panel { QStringLiteral("ayse"), QStringLiteral("gizli parola") };
    FakeHttpServer files;
    FilePreferences preferences { dirs.config() + QStringLiteral("/zumlitv/preferences.json") };
    std::unique_ptr<Keychain> keychain = realKeychain(dirs);
    NotificationCenter notifications;
    // The language list is fixed, so every expected message in these tests is in that language.
    LocalizationManager localization { preferences, notifications, [] { return QStringList { "tr-TR" }; } };
    StorageService storage { preferences, *keychain, dirs.data() };
    XtreamAPIService sharedClient;
    // Two 600 ms limits keep slow playlist servers inside the tests' waits.
    M3UParserService m3u { M3UParserService::Options { 600ms, 600ms } };
    // The controller is held by pointer so that a test can destroy it while a request is running.
    std::unique_ptr<LoginController> controller;
    QList<QUuid> created;

    Login()
    {
        // The index rebuilder is set before any login so that the link test can wait for a channel
        // index.
        storage.setIndexRebuilder(std::make_shared<SQLiteIndexRebuilder>());
        // The last argument builds a separate XtreamAPIService with 600 ms limits, apart from
        // sharedClient, which the tests expect to change only after a successful account login.
        controller = std::make_unique<LoginController>(storage, sharedClient, m3u, localization, [] {
            // Short limits so that a silent server fails within the test.
            XtreamAPIService::Options options;
            options.requestTimeout = 600ms;
            options.resourceTimeout = 600ms;
            return std::make_unique<XtreamAPIService>(options);
        });
        // Three playlist paths serve two entries, a header without entries and an HTML page, for
        // the success and the two parse-failure cases.
        files.onGet("/lists/tv.m3u", FakeResponse::text(kPlaylist, "audio/x-mpegurl"));
        files.onGet("/lists/empty.m3u", FakeResponse::text("#EXTM3U\n", "audio/x-mpegurl"));
        files.onGet(
            "/lists/page.m3u", FakeResponse::text("<html><body>Not a playlist</body></html>", "text/html"));
        // Whatever the shared client held before: another playlist's account.
        sharedClient.configure(
            QStringLiteral("http://previous.example"), QStringLiteral("old"), QStringLiteral("oldpass"));
    }

    ~Login()
    {
        // Rebuilds are awaited before cleanup, and keychain entries are deleted because the real
        // keychain outlives the fixture's temporary folders.
        storage.waitForIndexRebuilds(10000);
        for (const Playlist &playlist : storage.loadPlaylists())
            storage.deletePlaylistPassword(playlist.id);
    }

    void fillAccount(const QString &server, const QString &user, const QString &password)
    {
        // The method is chosen before the fields are set; switching methods keeps each form's
        // texts, as a later test checks.
        controller->selectMethod(QStringLiteral("xtreamCodes"));
        controller->setPlaylistName(QStringLiteral("Ev"));
        controller->setServerURL(server);
        controller->setUsername(user);
        controller->setPassword(password);
    }

    void fillLink(const QString &link)
    {
        controller->selectMethod(QStringLiteral("m3u"));
        controller->setPlaylistName(QStringLiteral("Liste"));
        controller->setM3uLink(link);
    }

    // Submits and waits until the submission ends, one way or the other.
    void submitAndWait(int timeoutMs = 8000)
    {
        controller->submit();
        // An ASSERT in a void helper returns only from the helper, so after a timeout the calling
        // test records the failure and carries on.
        ASSERT_TRUE(waitUntil([&] { return !controller->isLoading(); }, timeoutMs));
    }

    std::optional<QString> storedPassword(const Playlist &playlist)
    {
        // Reads the password straight from the keychain under the playlist's account name, not
        // from what storage returned.
        return KeychainService(*keychain).load(KeychainService::playlistAccount(playlist.id));
    }

    void expectSharedClientUntouched()
    {
        const XtreamAPIService::Credentials held = sharedClient.credentials();
        EXPECT_EQ(held.baseURL, QStringLiteral("http://previous.example"));
        EXPECT_EQ(held.username, QStringLiteral("old"));
        EXPECT_EQ(held.password, QStringLiteral("oldpass"));
    }
};

TEST(Login, AnXtreamAccountIsStoredActiveWithItsPasswordInTheKeychain)
{
    Login login;
    const QString typedServer = QStringLiteral("  ") + login.panel.baseUrl().mid(7) + QStringLiteral("\n");
    login.fillAccount(typedServer, "ayse", "gizli parola");
    QSignalSpy succeeded(login.controller.get(), &LoginController::succeeded);
    login.submitAndWait();

    // The streamed error message explains a failed login in the test output.
    ASSERT_EQ(succeeded.count(), 1) << login.controller->errorMessage().toStdString();
    EXPECT_FALSE(login.controller->showError());
    const QList<Playlist> playlists = login.storage.loadPlaylists();
    ASSERT_EQ(playlists.size(), 1);
    const Playlist &stored = playlists.first();
    EXPECT_EQ(stored.name, "Ev");
    EXPECT_EQ(stored.serverURL, login.panel.baseUrl()) << "trimmed, with the scheme put in front";
    EXPECT_EQ(stored.username, "ayse");
    EXPECT_EQ(stored.password, "gizli parola");
    EXPECT_EQ(stored.playlistType, PlaylistType::xtreamCodes);
    EXPECT_TRUE(stored.isActive);
    EXPECT_FALSE(stored.m3uURL.has_value());
    EXPECT_EQ(login.storedPassword(stored), "gizli parola");

    const std::optional<Playlist> active = login.storage.getCurrentPlaylist();
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->id, stored.id);
    const XtreamAPIService::Credentials held = login.sharedClient.credentials();
    EXPECT_EQ(held.baseURL, login.panel.baseUrl());
    EXPECT_EQ(held.username, "ayse");
    EXPECT_EQ(held.password, "gizli parola");
    // The stored server is the cleaned one, while the form field keeps exactly what was typed.
    EXPECT_EQ(login.controller->serverURL(), typedServer) << "the form keeps its texts";
}

TEST(Login, StoresExactlyWhatWasCheckedWhenTheFormChangesDuringTheRequest)
{
    Login login;
    // A 300 ms delay leaves time to edit the form while the request is in flight.
    login.panel.setMode(QString(), FakeXtreamPanel::Mode::Slow);
    login.panel.setSlowDelayMs(300);
    login.fillAccount(login.panel.baseUrl(), "ayse", "gizli parola");
    login.controller->submit();
    ASSERT_TRUE(login.controller->isLoading());
    login.controller->setPassword("typed later");
    login.controller->setUsername("someone else");
    login.controller->setPlaylistName("Renamed");
    // A second submit while loading must not send another request, which the request count of 1
    // below checks.
    login.controller->submit(); // the button is disabled while loading
    ASSERT_TRUE(waitUntil([&] { return !login.controller->isLoading(); }, 8000));

    EXPECT_EQ(login.panel.requestCount(QString()), 1);
    const QList<Playlist> playlists = login.storage.loadPlaylists();
    ASSERT_EQ(playlists.size(), 1);
    EXPECT_EQ(playlists.first().name, "Ev");
    EXPECT_EQ(playlists.first().username, "ayse");
    EXPECT_EQ(login.storedPassword(playlists.first()), "gizli parola");
    EXPECT_EQ(login.sharedClient.password(), QStringLiteral("gizli parola"));
}

TEST(Login, AnM3ULinkSavesItsChannelsAndBuildsTheirIndex)
{
    Login login;
    const QString link = login.files.url("/lists/tv.m3u").mid(7); // typed without a scheme
    login.fillLink(QStringLiteral(" ") + link);
    QSignalSpy succeeded(login.controller.get(), &LoginController::succeeded);
    login.submitAndWait();

    ASSERT_EQ(succeeded.count(), 1) << login.controller->errorMessage().toStdString();
    const QList<Playlist> playlists = login.storage.loadPlaylists();
    ASSERT_EQ(playlists.size(), 1);
    const Playlist &stored = playlists.first();
    EXPECT_EQ(stored.playlistType, PlaylistType::m3u);
    EXPECT_EQ(stored.m3uURL, QStringLiteral("http://") + link);
    EXPECT_TRUE(stored.serverURL.isEmpty());
    EXPECT_TRUE(stored.username.isEmpty());
    EXPECT_FALSE(login.storedPassword(stored).has_value()) << "an M3U link has no password";
    ASSERT_EQ(login.storage.getCurrentPlaylist()->id, stored.id);

    const std::optional<StorageService::LiveCatalogue> live = login.storage.loadCachedLiveData();
    ASSERT_TRUE(live.has_value());
    EXPECT_EQ(live->channels.size(), 2);
    EXPECT_EQ(live->categories.size(), 2);
    // The index is built in the background, so the test waits for rebuilds before looking for its
    // file.
    ASSERT_TRUE(login.storage.waitForIndexRebuilds(10000));
    const std::optional<QString> index = login.storage.channelIndexURL();
    ASSERT_TRUE(index.has_value());
    EXPECT_TRUE(QFile::exists(*index));
    login.expectSharedClientUntouched();
}

TEST(Login, ALinkCarryingAnAccountIsStoredAsThatAccount)
{
    Login login;
    // A get.php link carries the account in its query, and the encoded %20 must come back as a
    // space in the stored password.
    const QString link = login.panel.baseUrl()
        + QStringLiteral("/get.php?username=ayse&password=gizli%20parola&type=m3u_plus&output=ts");
    login.fillLink(link);
    login.submitAndWait();

    const QList<Playlist> playlists = login.storage.loadPlaylists();
    ASSERT_EQ(playlists.size(), 1) << login.controller->errorMessage().toStdString();
    EXPECT_EQ(playlists.first().playlistType, PlaylistType::xtreamCodes);
    EXPECT_EQ(playlists.first().serverURL, login.panel.baseUrl());
    EXPECT_EQ(playlists.first().username, "ayse");
    EXPECT_EQ(login.storedPassword(playlists.first()), "gizli parola");
    EXPECT_FALSE(playlists.first().m3uURL.has_value());
    // The account form now shows what the link held; the method stays.
    EXPECT_EQ(login.controller->serverURL(), login.panel.baseUrl());
    EXPECT_EQ(login.controller->selectedMethod(), PlaylistType::m3u);
}

TEST(Login, EveryFailureShowsItsTextAndStoresNothing)
{
    enum Method { account, link };
    const struct
    {
        const char *scenario;
        Method method;
        std::function<void(Login &)> prepare; // fills the form, sets the fakes
        QString message;
        // Whether the panel or the file server should see any request; form checks must fail
        // before anything is sent.
        bool reachesNetwork;
    } cases[] = {
        { "empty name", account,
            [](Login &l) {
                l.fillAccount(l.panel.baseUrl(), "ayse", "gizli parola");
                // Clearing only the name after an otherwise valid form shows that the name alone
                // is required.
                l.controller->setPlaylistName({});
            },
            "Lütfen tüm alanları doldurun", false },
        { "empty password", account, [](Login &l) { l.fillAccount(l.panel.baseUrl(), "ayse", {}); },
            "Lütfen tüm alanları doldurun", false },
        { "empty link", link, [](Login &l) { l.fillLink({}); }, "Lütfen tüm alanları doldurun", false },
        { "blank server", account, [](Login &l) { l.fillAccount("   ", "ayse", "gizli parola"); },
            "Geçersiz URL", false },
        { "malformed server", account,
            [](Login &l) { l.fillAccount("http://bad host:80", "ayse", "gizli parola"); }, "Geçersiz URL",
            false },
        { "server with another scheme", account,
            [](Login &l) { l.fillAccount("ftp://127.0.0.1:21", "ayse", "gizli parola"); }, "Geçersiz URL",
            false },
        { "malformed link", link, [](Login &l) { l.fillLink("http://bad host/list.m3u"); },
            "Geçersiz M3U linki", false },
        { "link with another scheme", link, [](Login &l) { l.fillLink("ftp://files.example/list.m3u"); },
            "Geçersiz M3U linki", false },
        { "wrong password", account, [](Login &l) { l.fillAccount(l.panel.baseUrl(), "ayse", "yanlış"); },
            "Kimlik doğrulama başarısız", true },
        { "server answers 401", account,
            [](Login &l) {
                l.panel.setMode(QString(), FakeXtreamPanel::Mode::Status401);
                l.fillAccount(l.panel.baseUrl(), "ayse", "gizli parola");
            },
            "Ağ hatası: sunucu hata ile yanıt verdi (HTTP 401)", true },
        { "server answers an HTML page", account,
            [](Login &l) {
                l.panel.setMode(QString(), FakeXtreamPanel::Mode::LoginPage);
                l.fillAccount(l.panel.baseUrl(), "ayse", "gizli parola");
            },
            "Veri çözümlenemedi", true },
        { "server times out", account,
            [](Login &l) {
                l.panel.setMode(QString(), FakeXtreamPanel::Mode::Slow);
                // A 3000 ms delay is longer than the 600 ms limits of the client the controller
                // builds, so the request times out.
                l.panel.setSlowDelayMs(3000);
                l.fillAccount(l.panel.baseUrl(), "ayse", "gizli parola");
            },
            "İstek çok uzun sürdü: sunucu süresi içinde yanıt vermedi.", true },
        { "playlist without entries", link, [](Login &l) { l.fillLink(l.files.url("/lists/empty.m3u")); },
            "Çalma listesinde kanal bulunamadı", true },
        { "playlist link answers a web page", link,
            [](Login &l) { l.fillLink(l.files.url("/lists/page.m3u")); }, "Geçerli bir M3U çalma listesi değil",
            true },
        { "playlist missing", link, [](Login &l) { l.fillLink(l.files.url("/lists/gone.m3u")); },
            "Adres bulunamadı (HTTP 404)", true },
        // A transfer failure reads as on the account road: one prefix, and
        // what happened, in the interface's language.
        { "playlist server refuses", link, [](Login &l) { l.fillLink("http://127.0.0.1:1/list.m3u"); },
            "Ağ hatası: sunucu bağlantıyı reddetti", false },
    };
    // Each case gets a fresh Login, so no playlist, keychain entry or request count carries over
    // to the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scenario);
        Login login;
        c.prepare(login);
        QSignalSpy succeeded(login.controller.get(), &LoginController::succeeded);
        login.submitAndWait();

        EXPECT_TRUE(login.controller->showError());
        // startsWith is used because some messages go on with detail after the expected text.
        EXPECT_TRUE(login.controller->alertMessage().startsWith(c.message))
            << login.controller->alertMessage().toStdString();
        EXPECT_EQ(succeeded.count(), 0);
        EXPECT_TRUE(login.storage.loadPlaylists().isEmpty());
        EXPECT_FALSE(login.storage.getCurrentPlaylist().has_value());
        login.expectSharedClientUntouched();
        // Requests to both fakes count; the refused-connection case targets port 1, served by
        // neither fake, so it expects none even though it tries the network.
        const int requests = login.panel.requests().size() + login.files.requests().size();
        EXPECT_EQ(requests > 0, c.reachesNetwork);

        // The alert closes; the form keeps its input.
        const QString name = login.controller->playlistName();
        login.controller->dismissError();
        EXPECT_FALSE(login.controller->showError());
        EXPECT_EQ(login.controller->playlistName(), name);
    }
}

TEST(Login, TheNextSubmissionClearsTheLastErrorAndSwitchingMethodsKeepsBothForms)
{
    Login login;
    login.fillAccount(login.panel.baseUrl(), "ayse", "yanlış");
    login.submitAndWait();
    ASSERT_TRUE(login.controller->showError());
    login.controller->dismissError();
    // Dismissing closes the alert but keeps the text; only the next submit clears it.
    EXPECT_EQ(login.controller->errorMessage(), "Kimlik doğrulama başarısız") << "kept until the next try";

    login.controller->selectMethod("m3u");
    login.controller->setM3uLink(login.files.url("/lists/tv.m3u"));
    login.controller->selectMethod("xtreamCodes");
    EXPECT_EQ(login.controller->password(), "yanlış");
    login.controller->setPassword("gizli parola");
    // The message is checked right after submit, before waiting, to show that it is cleared when
    // the submission starts.
    login.controller->submit();
    EXPECT_TRUE(login.controller->errorMessage().isEmpty()) << "cleared when the submission starts";
    ASSERT_TRUE(waitUntil([&] { return !login.controller->isLoading(); }, 8000));
    ASSERT_EQ(login.storage.loadPlaylists().size(), 1);
    EXPECT_EQ(login.storage.loadPlaylists().first().playlistType, PlaylistType::xtreamCodes)
        << "the submit button runs the method shown";
    // The link typed while the link form was shown survives the switch back and the account login.
    EXPECT_EQ(login.controller->m3uLink(), login.files.url("/lists/tv.m3u"));
}

TEST(Login, AScreenThatGoesAwayDuringTheRequestLeavesNothingBehind)
{
    // Both ways run in turn, each against a server that answers after 400 ms.
    for (const bool viaLink : { false, true }) {
        SCOPED_TRACE(viaLink ? "M3U link" : "account");
        Login login;
        login.panel.setMode(QString(), FakeXtreamPanel::Mode::Slow);
        login.panel.setSlowDelayMs(400);
        login.files.onGet("/lists/slow.m3u", [](const FakeRequest &) {
            FakeResponse response = FakeResponse::text(kPlaylist, "audio/x-mpegurl");
            response.delayMs = 400;
            return response;
        });
        if (viaLink)
            login.fillLink(login.files.url("/lists/slow.m3u"));
        else
            login.fillAccount(login.panel.baseUrl(), "ayse", "gizli parola");
        login.controller->submit();
        ASSERT_TRUE(login.controller->isLoading());
        // The controller is destroyed while loading, and 700 ms of events let the delayed answer
        // arrive; nothing may be saved from it.
        login.controller.reset();
        pumpEvents(700);
        EXPECT_TRUE(login.storage.loadPlaylists().isEmpty());
        EXPECT_FALSE(login.storage.getCurrentPlaylist().has_value());
        login.expectSharedClientUntouched();
    }
}

TEST(Login, ASuccessfulLoginTakesTheRootToTheMainNavigation)
{
    Login login;
    // The version check is answered by hand so that the root's gate can be followed step by step.
    ControlledVersionCheck check;
    ObservablePreferences preferences(login.preferences);
    OnboardingFlag onboarding(preferences);
    onboarding.setValue(true);
    // The root decides from whether storage has a current playlist, so its gate can move once the
    // login saves one.
    RootContentController root(
        [&] { return login.storage.getCurrentPlaylist().has_value(); }, check, onboarding);
    QObject::connect(
        login.controller.get(), &LoginController::succeeded, &root, &RootContentController::loginSucceeded);
    root.appeared();
    check.answer(UpdateStatus::upToDate());
    ASSERT_EQ(root.gate(), RootContentController::Gate::login);

    login.fillLink(login.files.url("/lists/tv.m3u"));
    login.submitAndWait();
    // The succeeded signal, connected above, is what moves the root from login to main navigation.
    EXPECT_EQ(root.gate(), RootContentController::Gate::mainNavigation);
    EXPECT_TRUE(login.storage.getCurrentPlaylist().has_value());
}

} // namespace
