/*
 * Tests the three playlist sheets of the home screen. AddSheetTest drives
 * AddPlaylistSheetController with the fixture's store and logging analytics, a parser with short
 * waits, an Xtream client factory without retry pauses, and a fixed clock. Its save action records
 * each playlist and answers with presenterStores. An account is handed over at once. A link is
 * downloaded and parsed first, unless it is a get.php link, in which case its account is tried and
 * used if accepted. The edit and delete sheet tests check, through emitted signals, how records
 * are rebuilt, validated and confirmed.
 */
#include "app/screens/home/AddPlaylistSheetController.h"
#include "app/screens/home/EditPlaylistSheetController.h"
#include "app/screens/home/PlaylistDeleteSheetController.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/LocalizationManager.h"
#include "shared/viewmodels/ErrorText.h"
#include "tests/screens/home/HomeTestSupport.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeXtreamPanel.h"
#include "tests/support/MessageCapture.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Three live entries and one movie entry, which successful imports report as channels=3 movies=1.
const QByteArray kPlaylist = "#EXTM3U\n"
                             "#EXTINF:-1 tvg-id=\"a\" group-title=\"News\",Alpha\n"
                             "http://media.example/live/1.ts\n"
                             "#EXTINF:-1 group-title=\"News\",Beta\n"
                             "http://media.example/live/2.ts\n"
                             "#EXTINF:-1 group-title=\"Sport\",Gamma\n"
                             "http://media.example/live/3.ts\n"
                             "#EXTINF:-1 group-title=\"Filmler\",Film One\n"
                             "http://media.example/movie/1.mp4\n";

// Sleeper that returns at once, so retries in the probe client do not wait.
QCoro::Task<> noWait(std::chrono::milliseconds)
{
    co_return;
}

// The client a "get.php" account is tried with, retrying without pauses.
std::unique_ptr<XtreamAPIService> probeClient()
{
    XtreamAPIService::Options options;
    options.sleeper = noWait;
    return std::make_unique<XtreamAPIService>(options);
}

QString text(LocalizedKey key)
{
    return LocalizationManager::shared().string(key);
}

class AddSheetTest : public ::testing::Test, protected HomeStoreFixture
{
protected:
    AddSheetTest()
        : parser(M3UParserService::Options {
            std::chrono::milliseconds(400), std::chrono::milliseconds(3000), 1 << 20 })
        , sheet(*store, parser, analytics, probeClient,
              [] { return QDateTime(QDate(2026, 5, 1), QTime(9, 0)); })
    {
        server.onGet(QStringLiteral("/list.m3u"), FakeResponse::text(kPlaylist, "audio/x-mpegurl"));
        sheet.setSaveAction([this](const Playlist &playlist) {
            saved.append(playlist);
            return presenterStores;
        });
        QObject::connect(&sheet, &AddPlaylistSheetController::dismissRequested, [this] { ++dismissals; });
    }

    void fillLink(const QString &link, const QString &name = QStringLiteral("Ev"))
    {
        sheet.selectType(PlaylistType::m3u);
        sheet.setName(name);
        sheet.setM3uURL(link);
        // Clearing here leaves only the events of the test's own save in the log.
        log->events.clear();
    }
    bool finished() { return !sheet.isLoading(); }

    // The servers outlive the clients, whose open connections would
    // otherwise hold up their shutdown.
    FakeHttpServer server;
    FakeXtreamPanel panel { QStringLiteral("demo"), QStringLiteral("secret") };
    M3UParserService parser;
    AddPlaylistSheetController sheet;
    // What the presenter was given, and whether it stores it.
    QList<Playlist> saved;
    bool presenterStores = true;
    int dismissals = 0;
};

TEST_F(AddSheetTest, AccountIsHandedOverAtOnceTrimmedExceptThePassword)
{
    // Trace: name, server and username are trimmed and no scheme is added. The password keeps its
    // blanks. The account is saved at once without a loading state and logged with zero counts.
    sheet.setName(QStringLiteral("  Salon \n"));
    sheet.setServerURL(QStringLiteral(" panel.example:8080 "));
    sheet.setUsername(QStringLiteral("\tali "));
    sheet.setPassword(QStringLiteral(" s3cret "));
    QSignalSpy loading(&sheet, &AddPlaylistSheetController::isLoadingChanged);

    sheet.save();

    ASSERT_EQ(saved.size(), 1);
    const Playlist &p = saved.first();
    EXPECT_EQ(p.name, QStringLiteral("Salon"));
    EXPECT_EQ(p.serverURL, QStringLiteral("panel.example:8080")) << "no scheme is added";
    EXPECT_EQ(p.username, QStringLiteral("ali"));
    EXPECT_EQ(p.password, QStringLiteral(" s3cret "));
    EXPECT_EQ(p.playlistType, PlaylistType::xtreamCodes);
    EXPECT_TRUE(p.isActive);
    EXPECT_FALSE(p.m3uURL.has_value());
    EXPECT_FALSE(p.id.isNull());
    EXPECT_EQ(p.createdAt, QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(loading.count(), 0) << "the account road never loads";
    EXPECT_EQ(log->events,
        QStringList({ "playlist_add_attempt type=xtream_api",
            "playlist_add_success channels=0 movies=0 series=0 size_bucket=0-1k type=xtream_api" }));
}

TEST_F(AddSheetTest, ValidityFollowsTheSelectedType)
{
    struct Case
    {
        PlaylistType type;
        QString name, server, user, password, link;
        bool valid;
    };
    // Only the fields of the selected type count, and blanks count as empty everywhere except the
    // password. Two cases are valid, so exactly two saves get through.
    const QList<Case> cases {
        { PlaylistType::xtreamCodes, "Ev", "s", "u", "p", "", true },
        { PlaylistType::xtreamCodes, "Ev", "s", "u", "   ", "", true }, // blanks are a password
        { PlaylistType::xtreamCodes, "  ", "s", "u", "p", "", false },
        { PlaylistType::xtreamCodes, "Ev", " \n", "u", "p", "", false },
        { PlaylistType::xtreamCodes, "Ev", "s", "  ", "p", "", false },
        { PlaylistType::xtreamCodes, "Ev", "s", "u", "", "", false },
        { PlaylistType::xtreamCodes, "Ev", "", "", "", "http://x/l.m3u", false },
        { PlaylistType::m3u, "Ev", "", "", "", "http://x/l.m3u", true },
        { PlaylistType::m3u, "Ev", "s", "u", "p", " \t", false },
        { PlaylistType::m3u, "\n", "", "", "", "x", false },
    };
    for (const Case &c : cases) {
        sheet.reset();
        sheet.selectType(c.type);
        sheet.setName(c.name);
        sheet.setServerURL(c.server);
        sheet.setUsername(c.user);
        sheet.setPassword(c.password);
        sheet.setM3uURL(c.link);
        EXPECT_EQ(sheet.isFormValid(), c.valid) << c.name.toStdString() << "|" << c.server.toStdString()
                                                << "|" << c.user.toStdString() << "|" << c.link.toStdString();
        sheet.save();
    }
    EXPECT_EQ(saved.size(), 2) << "an incomplete form saves nothing";
}

TEST_F(AddSheetTest, ChoosingATypeKeepsBothFormsClearsTheErrorAndIsReportedEveryTime)
{
    sheet.setServerURL(QStringLiteral("panel"));
    // The server field is filled before switching to the link form, to show that it survives the
    // switch.
    fillLink(QStringLiteral("http://bad host/list.m3u"));
    sheet.save();
    ASSERT_TRUE(sheet.hasError());

    sheet.selectType(PlaylistType::m3u);
    EXPECT_FALSE(sheet.hasError()) << "pressing the selected tile again clears the error";
    sheet.selectType(PlaylistType::xtreamCodes);
    // Every valid choice is logged, repeats included. The string "nonsense" selects nothing and
    // logs nothing, so the last event is the m3u one.
    sheet.selectType(QStringLiteral("m3u"));
    sheet.selectType(QStringLiteral("nonsense"));

    EXPECT_EQ(sheet.serverURL(), QStringLiteral("panel"));
    EXPECT_EQ(sheet.m3uURL(), QStringLiteral("http://bad host/list.m3u"));
    EXPECT_EQ(log->events,
        QStringList({ "playlist_add_attempt type=m3u", "playlist_add_failed reason=invalid_url type=m3u",
            "playlist_type_selected type=m3u", "playlist_type_selected type=xtream_api",
            "playlist_type_selected type=m3u" }));
}

TEST_F(AddSheetTest, UnparsableLinkFailsWithoutARequest)
{
    // A space in the host makes the link unparsable, so it fails before any request: no loading,
    // and the server sees nothing.
    fillLink(QStringLiteral("http://bad host/list.m3u"));
    sheet.save();

    EXPECT_FALSE(sheet.isLoading());
    EXPECT_EQ(sheet.errorText(), text(LocalizedKey::invalidM3ULink));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(dismissals, 0);
}

TEST_F(AddSheetTest, LinkIsCompletedDownloadedAndHandedOverWithItsCounts)
{
    // No scheme: "http://" goes in front and is what the playlist keeps.
    const QString bare = server.url(QStringLiteral("/list.m3u")).mid(7);
    fillLink(QStringLiteral("  ") + bare + QStringLiteral("\n"));
    sheet.save();
    EXPECT_TRUE(sheet.isLoading());
    // The name changes while the download runs; the playlist built afterwards takes this later
    // name, trimmed.
    sheet.setName(QStringLiteral(" Renamed meanwhile "));

    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    ASSERT_EQ(saved.size(), 1) << sheet.errorText().toStdString();
    const Playlist &p = saved.first();
    EXPECT_EQ(p.playlistType, PlaylistType::m3u);
    EXPECT_EQ(p.m3uURL, QStringLiteral("http://") + bare);
    EXPECT_EQ(p.name, QStringLiteral("Renamed meanwhile")) << "the name is read when the playlist is built";
    EXPECT_TRUE(p.serverURL.isEmpty() && p.username.isEmpty() && p.password.isEmpty());
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(log->events,
        QStringList({ "playlist_add_attempt type=m3u",
            "playlist_add_success channels=3 movies=1 series=0 size_bucket=0-1k type=m3u" }));
}

TEST_F(AddSheetTest, SchemeInCapitalsAlsoGetsHttpInFront)
{
    fillLink(QStringLiteral("HTTP://") + server.url(QStringLiteral("/list.m3u")).mid(7));
    sheet.save();
    // "http://HTTP://127.0.0.1:port/..." names the host "http": it cannot
    // be reached, and the failure is reported.
    ASSERT_TRUE(waitUntil([this] { return finished(); }, 10000));
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(sheet.hasError());
}

TEST_F(AddSheetTest, ImportFailuresShowTheErrorAndReportTheirReason)
{
    struct Case
    {
        const char *path;
        FakeResponse response;
        const char *reason;
    };
    FakeResponse slow = FakeResponse::text(kPlaylist, "audio/x-mpegurl");
    slow.delayMs = 1500; // beyond the parser's 400 ms wait for data
    // Traced mapping: 401 is auth_failed, 504 is timeout, 500 is unknown, and other codes become
    // http_ plus the code. An HTML body is parse_error, a header-only file is empty_playlist, and
    // a delay past the parser's wait is a timeout.
    const QList<Case> cases {
        { "/401.m3u", FakeResponse::text("no", "text/plain", 401), "auth_failed" },
        { "/403.m3u", FakeResponse::text("no", "text/plain", 403), "http_403" },
        { "/504.m3u", FakeResponse::text("no", "text/plain", 504), "timeout" },
        { "/512.m3u", FakeResponse::text("no", "text/plain", 512), "http_512" },
        { "/500.m3u", FakeResponse::text("no", "text/plain", 500), "unknown" },
        { "/html.m3u", FakeResponse::text("<html>login</html>", "text/html"), "parse_error" },
        { "/empty.m3u", FakeResponse::text("#EXTM3U\n", "audio/x-mpegurl"), "empty_playlist" },
        { "/slow.m3u", slow, "timeout" },
    };
    // All routes are registered before the loop, so each save reaches its own path.
    for (const Case &c : cases)
        server.onGet(QString::fromLatin1(c.path), c.response);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        fillLink(server.url(QString::fromLatin1(c.path)));
        sheet.save();
        ASSERT_TRUE(waitUntil([this] { return finished(); }, 10000));
        EXPECT_TRUE(saved.isEmpty());
        EXPECT_EQ(dismissals, 0) << "the sheet stays open";
        EXPECT_TRUE(sheet.hasError());
        EXPECT_EQ(sheet.m3uURL(), server.url(QString::fromLatin1(c.path))) << "the form is kept";
        EXPECT_EQ(log->events,
            QStringList({ "playlist_add_attempt type=m3u",
                QStringLiteral("playlist_add_failed reason=%1 type=m3u").arg(QLatin1StringView(c.reason)) }));
    }
    // The error is the download's own failure, in the interface's language.
    fillLink(server.url(QStringLiteral("/403.m3u")));
    sheet.save();
    // A new save clears the previous error as soon as it starts.
    EXPECT_FALSE(sheet.hasError()) << "a new press clears the message while it runs";
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    // The text is what ErrorText::describe gives for an HTTP 403 playlist error in the current
    // language.
    EXPECT_EQ(sheet.errorText(),
        ErrorText::describe(std::make_exception_ptr(M3UError::httpError(403)),
            LocalizationManager::shared().currentLanguage()));
    EXPECT_TRUE(sheet.errorText().contains(QStringLiteral("HTTP 403")));
}

TEST_F(AddSheetTest, ReachableFailureReasonsOfTransfers)
{
    // Nothing listens on a port that was just closed: a refused connection.
    QString closed;
    {
        FakeHttpServer gone;
        closed = gone.url(QStringLiteral("/list.m3u"));
    }
    fillLink(closed);
    sheet.save();
    ASSERT_TRUE(waitUntil([this] { return finished(); }, 10000));
    // value(1) is the event that follows the attempt.
    EXPECT_EQ(log->events.value(1), QStringLiteral("playlist_add_failed reason=unknown type=m3u"));
}

class GetPhpSheetTest : public AddSheetTest
{
protected:
    QString getPhp(const QString &user, const QString &password)
    {
        // A get.php link with these credentials; the add sheet reads it as an account to try.
        return panel.baseUrl()
            + QStringLiteral("/get.php?username=%1&password=%2&type=m3u_plus").arg(user, password);
    }
};

TEST_F(GetPhpSheetTest, AcceptedAccountBecomesAnXtreamPlaylistWithoutTouchingTheSharedClient)
{
    XtreamAPIService &shared = XtreamAPIService::shared();
    shared.configure(QStringLiteral("http://active.example"), QStringLiteral("active"), QStringLiteral("pw"));
    // The slow panel keeps the account check in flight, long enough to inspect the shared client
    // while it runs.
    panel.setMode(QString(), FakeXtreamPanel::Mode::Slow);
    panel.setSlowDelayMs(300);

    fillLink(getPhp(QStringLiteral("demo"), QStringLiteral("secret")));
    sheet.save();
    // While the account is tried, the shared client still plays the
    // active playlist's account.
    ASSERT_TRUE(waitUntil([this] { return panel.requestCount(QString()) > 0; }));
    EXPECT_EQ(shared.baseURL(), QStringLiteral("http://active.example"));
    EXPECT_EQ(shared.username(), QStringLiteral("active"));
    ASSERT_TRUE(waitUntil([this] { return finished(); }));

    ASSERT_EQ(saved.size(), 1);
    const Playlist &p = saved.first();
    EXPECT_EQ(p.playlistType, PlaylistType::xtreamCodes);
    // The attempt is logged as m3u, because a link was entered, while the success is logged as
    // xtream_api, because an account was stored.
    EXPECT_EQ(p.serverURL, panel.baseUrl()) << "scheme, host and port of the link";
    EXPECT_EQ(p.username, QStringLiteral("demo"));
    EXPECT_EQ(p.password, QStringLiteral("secret"));
    EXPECT_FALSE(p.m3uURL.has_value());
    EXPECT_EQ(panel.server().requestCount(QStringLiteral("/get.php")), 0) << "nothing is downloaded";
    EXPECT_EQ(log->events,
        QStringList({ "playlist_add_attempt type=m3u",
            "playlist_add_success channels=0 movies=0 series=0 size_bucket=0-1k type=xtream_api" }));
    EXPECT_EQ(shared.baseURL(), QStringLiteral("http://active.example"));
    EXPECT_EQ(shared.username(), QStringLiteral("active"));
    EXPECT_EQ(shared.password(), QStringLiteral("pw"));
}

TEST_F(GetPhpSheetTest, RefusedAccountIsImportedAsALink)
{
    XtreamAPIService &shared = XtreamAPIService::shared();
    shared.configure(QStringLiteral("http://active.example"), QStringLiteral("active"), QStringLiteral("pw"));
    // With the wrong password the panel refuses the account; the sheet then downloads the link as
    // a playlist, and this route answers with kPlaylist.
    panel.server().onGet(QStringLiteral("/get.php"), FakeResponse::text(kPlaylist, "audio/x-mpegurl"));

    const QString link = getPhp(QStringLiteral("demo"), QStringLiteral("wrong"));
    fillLink(link);
    sheet.save();
    ASSERT_TRUE(waitUntil([this] { return finished(); }));

    ASSERT_EQ(saved.size(), 1) << sheet.errorText().toStdString();
    EXPECT_EQ(saved.first().playlistType, PlaylistType::m3u);
    EXPECT_EQ(saved.first().m3uURL, link);
    EXPECT_GE(panel.requestCount(QString()), 1) << "the account was tried first";
    EXPECT_EQ(log->events.last(),
        QStringLiteral("playlist_add_success channels=3 movies=1 series=0 size_bucket=0-1k type=m3u"));
    EXPECT_EQ(shared.username(), QStringLiteral("active"))
        << "the refused account is not left in the shared client";
}

TEST_F(AddSheetTest, CancelStopsTheImportAndAddsNothing)
{
    FakeResponse slow = FakeResponse::text(kPlaylist, "audio/x-mpegurl");
    slow.delayMs = 250;
    server.onGet(QStringLiteral("/slow.m3u"), slow);
    fillLink(server.url(QStringLiteral("/slow.m3u")));

    sheet.save();
    ASSERT_TRUE(sheet.isLoading());
    // cancel ends loading at once and dismisses the sheet.
    sheet.cancel();
    EXPECT_FALSE(sheet.isLoading());
    EXPECT_EQ(dismissals, 1);

    pumpEvents(600); // well past the answer
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(log->events, QStringList({ "playlist_add_attempt type=m3u" }))
        << "no success or failure after Cancel";
    EXPECT_FALSE(sheet.hasError());

    // The sheet works again afterwards.
    fillLink(server.url(QStringLiteral("/list.m3u")));
    sheet.save();
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(saved.size(), 1);
}

TEST_F(AddSheetTest, ControllerGoneMidImportWritesNothing)
{
    FakeResponse slow = FakeResponse::text(kPlaylist, "audio/x-mpegurl");
    slow.delayMs = 200;
    server.onGet(QStringLiteral("/slow.m3u"), slow);
    int handedOver = 0;
    {
        // This controller uses the constructor without a client factory or clock, and is destroyed
        // before the slow response arrives.
        AddPlaylistSheetController doomed(*store, parser, analytics);
        doomed.setSaveAction([&](const Playlist &) { return ++handedOver > 0; });
        doomed.selectType(PlaylistType::m3u);
        doomed.setName(QStringLiteral("x"));
        doomed.setM3uURL(server.url(QStringLiteral("/slow.m3u")));
        log->events.clear();
        doomed.save();
    }
    pumpEvents(500);
    // The save action never ran and nothing beyond the attempt was logged.
    EXPECT_EQ(handedOver, 0);
    EXPECT_EQ(log->events, QStringList({ "playlist_add_attempt type=m3u" }));
}

// Success is reported only once the presenter stored the playlist; one
// that did not leaves the form open with an error, on both roads.
TEST_F(AddSheetTest, APlaylistThePresenterDoesNotStoreIsAFailure)
{
    presenterStores = false;
    sheet.setName(QStringLiteral("Salon"));
    sheet.setServerURL(QStringLiteral("panel.example:8080"));
    sheet.setUsername(QStringLiteral("ali"));
    sheet.setPassword(QStringLiteral("pw"));
    sheet.save();
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(dismissals, 0) << "the sheet stays open";
    // A save action answering false is reported with the unknown-error text.
    EXPECT_EQ(sheet.errorText(), text(LocalizedKey::unknownError));
    EXPECT_EQ(sheet.name(), QStringLiteral("Salon")) << "the form stays as typed";
    EXPECT_EQ(log->events,
        QStringList({ "playlist_add_attempt type=xtream_api", "playlist_add_failed reason=unknown type=xtream_api" }));

    fillLink(server.url(QStringLiteral("/list.m3u")));
    sheet.save();
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(saved.size(), 2);
    EXPECT_EQ(dismissals, 0);
    EXPECT_TRUE(sheet.hasError());
    EXPECT_EQ(log->events, QStringList({ "playlist_add_attempt type=m3u", "playlist_add_failed reason=unknown type=m3u" }));

    // Stored on the next try: now it is a success.
    presenterStores = true;
    log->events.clear();
    // This save reuses the link form that is still filled in.
    sheet.save();
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(log->events.value(1),
        QStringLiteral("playlist_add_success channels=3 movies=1 series=0 size_bucket=0-1k type=m3u"));
}

// A view's save action: a script function answering true once stored. One
// that throws (a presenter the view no longer reaches) or answers anything
// else has not stored it, and the error is printed with its place.
TEST_F(AddSheetTest, AScriptSaveActionStoresOnlyWhenItAnswersTrue)
{
    QJSEngine engine;
    QJSEngine::setObjectOwnership(&sheet, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("sheet"), engine.newQObject(&sheet));
    struct Case
    {
        const char *action;
        bool stored;
    };
    const Case cases[] {
        { "(function (playlist) { return playlist !== undefined && playlist !== null })", true },
        { "(function (playlist) { return false })", false },
        { "(function (playlist) { })", false },
        { "(function (playlist) { return 1 })", false },
        { "(function (playlist) { return controller.addPlaylist(playlist) })", false },
        { "42", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        const QJSValue action = engine.evaluate(QString::fromLatin1(c.action), QStringLiteral("HomeView.qml"), 7);
        // Only the controller case throws, and it does so when called, not while being evaluated.
        ASSERT_FALSE(action.isError()) << action.toString().toStdString();
        sheet.reset();
        sheet.setSaveFunction(action);
        sheet.setName(QStringLiteral("Salon"));
        sheet.setServerURL(QStringLiteral("panel.example:8080"));
        sheet.setUsername(QStringLiteral("ali"));
        sheet.setPassword(QStringLiteral("pw"));
        log->events.clear();
        dismissals = 0;
        MessageCapture console;
        sheet.save();
        EXPECT_EQ(dismissals, c.stored ? 1 : 0);
        EXPECT_EQ(sheet.hasError(), !c.stored);
        EXPECT_EQ(log->events.value(1).startsWith(QStringLiteral("playlist_add_success")), c.stored)
            << log->events.join(u'|').toStdString();
        // MessageCapture collects console output during save, and exactly one ReferenceError line
        // must appear.
        if (QByteArrayView(c.action).contains("controller.")) {
            EXPECT_EQ(console.count(QStringLiteral("HomeView.qml:7: ReferenceError: controller is not defined")), 1)
                << console.messages().join(u'|').toStdString();
        }
    }
}

TEST_F(AddSheetTest, ResetStartsAFreshForm)
{
    fillLink(QStringLiteral("http://bad host"), QStringLiteral("x"));
    sheet.save();
    // reset returns the sheet to the account type with empty fields and no error.
    sheet.reset();
    EXPECT_EQ(sheet.selectedType(), PlaylistType::xtreamCodes);
    EXPECT_TRUE(sheet.name().isEmpty());
    EXPECT_TRUE(sheet.m3uURL().isEmpty());
    EXPECT_FALSE(sheet.hasError());
    EXPECT_FALSE(sheet.isFormValid());
}

// ---- edit sheet ----

TEST(EditSheetTest, RebuildsTheRecordByItsType)
{
    // The account record carries a leftover link, and the link record carries stale account
    // fields. This shows that save keeps only the fields of the record's type, while id, active
    // flag and createdAt come from the record.
    Playlist accountRecord = HomeStoreFixture::account(QStringLiteral("Ev"), QStringLiteral("http://a:8080"));
    accountRecord.m3uURL = QStringLiteral("http://left.over/list.m3u");
    accountRecord.isActive = false;
    Playlist linkRecord = HomeStoreFixture::link(QStringLiteral("Ofis"), QStringLiteral("http://l/list.m3u"));
    linkRecord.serverURL = QStringLiteral("stale");
    linkRecord.username = QStringLiteral("stale");
    linkRecord.password = QStringLiteral("stale");

    EditPlaylistSheetController sheet;
    QList<Playlist> saved;
    int dismissals = 0;
    QObject::connect(&sheet, &EditPlaylistSheetController::saved,
        [&](const QVariant &value) { saved.append(value.value<Playlist>()); });
    QObject::connect(&sheet, &EditPlaylistSheetController::dismissRequested, [&] { ++dismissals; });

    sheet.setPlaylistValue(QVariant::fromValue(accountRecord));
    EXPECT_FALSE(sheet.isM3U());
    sheet.setName(QStringLiteral(" Ev 2 "));
    sheet.setServerURL(QStringLiteral(" panel:80 \n"));
    sheet.setUsername(QStringLiteral(" bob "));
    sheet.setPassword(QStringLiteral("   "));
    EXPECT_EQ(sheet.originalName(), QStringLiteral("Ev")) << "the header keeps the name it opened with";
    ASSERT_TRUE(sheet.isFormValid()) << "a password of blanks is filled";
    sheet.save();

    // Switching records switches the form to the new record's type.
    sheet.setPlaylist(linkRecord);
    EXPECT_TRUE(sheet.isM3U());
    sheet.setM3uURL(QStringLiteral("  example.com/new.m3u\n"));
    sheet.save();

    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(dismissals, 2);
    const Playlist &a = saved.at(0);
    EXPECT_EQ(a.id, accountRecord.id);
    EXPECT_EQ(a.isActive, false);
    EXPECT_EQ(a.createdAt, accountRecord.createdAt);
    EXPECT_EQ(a.playlistType, PlaylistType::xtreamCodes);
    EXPECT_EQ(a.name, QStringLiteral("Ev 2"));
    EXPECT_EQ(a.serverURL, QStringLiteral("panel:80"));
    EXPECT_EQ(a.username, QStringLiteral("bob"));
    EXPECT_EQ(a.password, QStringLiteral("   "));
    EXPECT_FALSE(a.m3uURL.has_value()) << "an account carries no link";
    const Playlist &l = saved.at(1);
    EXPECT_EQ(l.id, linkRecord.id);
    EXPECT_EQ(l.playlistType, PlaylistType::m3u);
    EXPECT_TRUE(l.serverURL.isEmpty() && l.username.isEmpty() && l.password.isEmpty());
    EXPECT_EQ(l.m3uURL, QStringLiteral("example.com/new.m3u")) << "trimmed, and no scheme is added";
}

TEST(EditSheetTest, EyebrowNamesTheTypeInTheInterfacesLanguage)
{
    LocalizationManager &localization = LocalizationManager::shared();
    // The language manager is shared, so the starting language is restored at the end.
    const AppLanguage before = localization.currentLanguage();
    EditPlaylistSheetController sheet;
    const struct
    {
        bool link;
        AppLanguage language;
        const char *eyebrow;
    } cases[] = {
        { false, AppLanguage::english, "XTREAM PLAYLIST" },
        { true, AppLanguage::english, "M3U PLAYLIST" },
        { false, AppLanguage::turkish, "XTREAM ÇALMA LİSTESİ" },
        { true, AppLanguage::turkish, "M3U ÇALMA LİSTESİ" },
    };
    for (const auto &c : cases) {
        sheet.setPlaylist(c.link ? HomeStoreFixture::link(QStringLiteral("Ofis"), QStringLiteral("http://l/a.m3u"))
                                 : HomeStoreFixture::account(QStringLiteral("Ev"), QStringLiteral("http://a")));
        // The language is changed after the record is set, and the eyebrow follows both.
        localization.setCurrentLanguage(c.language);
        EXPECT_EQ(sheet.eyebrow(), QString::fromUtf8(c.eyebrow));
    }
    int changes = 0;
    QObject::connect(&sheet, &EditPlaylistSheetController::eyebrowChanged, [&] { ++changes; });
    localization.setCurrentLanguage(AppLanguage::english);
    EXPECT_EQ(changes, 1) << "a language change redraws the eyebrow";
    localization.setCurrentLanguage(before);
}

TEST(EditSheetTest, IncompleteFormsKeepUpdateDisabled)
{
    EditPlaylistSheetController sheet;
    int saves = 0;
    QObject::connect(&sheet, &EditPlaylistSheetController::saved, [&] { ++saves; });

    EXPECT_FALSE(sheet.isFormValid()) << "no record";
    sheet.setPlaylist(HomeStoreFixture::link(QStringLiteral("Ofis"), std::nullopt));
    EXPECT_TRUE(sheet.m3uURL().isEmpty());
    // A link record with no link shows an empty field and cannot be saved.
    EXPECT_FALSE(sheet.isFormValid()) << "a link playlist without a link";
    sheet.save();

    sheet.setPlaylist(HomeStoreFixture::account(QStringLiteral("Ev"), QStringLiteral("s")));
    EXPECT_TRUE(sheet.isFormValid());
    sheet.setUsername(QStringLiteral("  "));
    EXPECT_FALSE(sheet.isFormValid()) << "a username of blanks";
    sheet.save();
    // Saves on invalid forms emit nothing.
    EXPECT_EQ(saves, 0);
}

// ---- delete sheet ----

TEST(DeleteSheetTest, ConfirmsOncePerPresentationAndShowsTheAddress)
{
    PlaylistDeleteSheetController sheet;
    QList<QUuid> confirmed;
    int dismissals = 0;
    QObject::connect(&sheet, &PlaylistDeleteSheetController::deleteConfirmed,
        [&](const QVariant &value) { confirmed.append(value.value<Playlist>().id); });
    QObject::connect(&sheet, &PlaylistDeleteSheetController::dismissRequested, [&] { ++dismissals; });

    Playlist noLink = HomeStoreFixture::link(QStringLiteral("It's 'mine'"), std::nullopt);
    noLink.serverURL = QStringLiteral("http://fallback");
    sheet.setPlaylistValue(QVariant::fromValue(noLink));
    // The link is absent, so the source falls back to serverURL.
    EXPECT_EQ(sheet.sourceText(), QStringLiteral("http://fallback"));
    EXPECT_EQ(sheet.name(), QStringLiteral("It's 'mine'"));
    sheet.confirm();
    // Every confirm dismisses, but only the first confirm for a presented playlist emits
    // deleteConfirmed. Three confirms therefore give two ids and three dismissals.
    sheet.confirm();

    const Playlist account = HomeStoreFixture::account(QStringLiteral("Ev"), QStringLiteral("http://srv"));
    sheet.setPlaylist(account);
    EXPECT_EQ(sheet.sourceText(), QStringLiteral("http://srv"));
    EXPECT_FALSE(sheet.isM3U());
    sheet.confirm();

    EXPECT_EQ(confirmed, QList<QUuid>({ noLink.id, account.id }));
    EXPECT_EQ(dismissals, 3);
}

} // namespace
