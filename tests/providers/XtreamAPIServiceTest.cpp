/*
 * Tests the Xtream panel client: its error texts, how it builds request, stream and guide
 * addresses, and its calls against a local fake panel and HTTP server. Most tests use a fixture
 * that builds the client from virtualClockOptions with a shared WaitLog, then points it at the
 * panel's base URL and credentials. Each call is driven to its end by await, or by errorOf when a
 * failure is expected. The panel's recorded requests show how many attempts were sent, and the
 * wait log shows how long the client chose to wait between them. Some tests build their own panel,
 * server or client options in place of the fixture's.
 */
#include "tests/providers/XtreamTestSupport.h"
#include "tests/support/AsyncTest.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <stop_token>
#include <thread>

using namespace std::chrono_literals;
using namespace xtreamtest;
using Mode = FakeXtreamPanel::Mode;

namespace {

class XtreamAPIServiceTest : public ::testing::Test
{
protected:
    // Shared with the options given to the client, so the client and the test read the same log.
    // Tests that loop over cases clear waits->waits between them, because the fixture lives for
    // the whole test.
    std::shared_ptr<WaitLog> waits = std::make_shared<WaitLog>();
    // Declared before client, so members are destroyed in reverse order and the client goes first,
    // while the panel it talks to still exists.
    FakeXtreamPanel panel;
    std::unique_ptr<XtreamAPIService> client;

    void SetUp() override
    {
        // A fresh client for every test, so no retry state or credentials carry over from an
        // earlier test.
        client = std::make_unique<XtreamAPIService>(virtualClockOptions(waits));
        client->configure(panel.baseUrl(), panel.username(), panel.password());
    }
};

QString encoded(const std::optional<QUrl> &url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("<none>");
}

} // namespace

// ---------------------------------------------------------------------------
// Error texts

TEST(APIErrorTest, EveryKindHasItsTurkishText)
{
    struct Case
    {
        APIError error;
        APIError::Kind kind;
        QString text;
    };
    const Case cases[] = {
        { APIError::networkError(QStringLiteral("HTTP 503")), APIError::Kind::networkError,
            QStringLiteral("Ağ hatası: HTTP 503") },
        { APIError::networkError(QStringLiteral("İstek iptal edildi")), APIError::Kind::networkError,
            QStringLiteral("Ağ hatası: İstek iptal edildi") },
        { APIError::invalidURL(), APIError::Kind::invalidURL, QStringLiteral("Geçersiz URL") },
        { APIError::noData(), APIError::Kind::noData, QStringLiteral("Veri bulunamadı") },
        { APIError::decodingError(), APIError::Kind::decodingError, QStringLiteral("Veri çözümlenemedi") },
        { APIError::authenticationFailed(), APIError::Kind::authenticationFailed,
            QStringLiteral("Kimlik doğrulama başarısız") },
        { APIError::invalidResponse(), APIError::Kind::invalidResponse, QStringLiteral("Geçersiz yanıt") },
    };
    // Each case is checked through every text accessor, and once more through a ZumliError
    // reference. This means code that only knows the base type still sees the same text.
    for (const auto &c : cases) {
        EXPECT_EQ(c.error.kind(), c.kind);
        EXPECT_EQ(c.error.message(), c.text);
        EXPECT_EQ(c.error.errorDescription(), c.text);
        // what() gives C bytes, so the expected text is compared as its UTF-8 encoding, and the
        // non-ASCII letters must arrive as UTF-8.
        EXPECT_STREQ(c.error.what(), c.text.toUtf8().constData());
        const ZumliError &base = c.error; // screens catch the common base
        EXPECT_EQ(base.message(), c.text);
    }
    // The same text as the detail of the second networkError case, so a cancelled request reads
    // like any other network error with this detail.
    EXPECT_EQ(APIError::cancellationDetail(), QStringLiteral("İstek iptal edildi"));
}

// ---------------------------------------------------------------------------
// Addresses

TEST(XtreamAddressTest, RequestAddressTrimsTheBaseAndEncodesCredentialsAsQueryValues)
{
    struct Case
    {
        const char *base;
        QString user;
        QString pass;
        const char *action;
        const char *expected;
    };
    // Traced on the first case: the blanks and line break are trimmed, then one trailing slash is
    // dropped, and "/player_api.php" is appended. The space in the username becomes %20, not '+'.
    // In the second case only one of the two slashes is dropped, which gives "//player_api.php".
    const Case cases[] = {
        // blanks, a trailing slash and a line break around the base
        { " http://panel.example:8080/ \n", QStringLiteral("ab cd"), QStringLiteral("secret"),
            "get_live_streams",
            "http://panel.example:8080/"
            "player_api.php?username=ab%20cd&password=secret&action=get_live_streams" },
        // two trailing slashes: one stays
        { "http://panel.example//", QStringLiteral("u"), QStringLiteral("p"), "get_vod_categories",
            "http://panel.example//player_api.php?username=u&password=p&action=get_vod_categories" },
        // the account call has no action
        { "https://panel.example", QStringLiteral("u"), QStringLiteral("p"), "",
            "https://panel.example/player_api.php?username=u&password=p" },
        // query delimiters and other reserved characters in credentials are encoded
        { "http://panel.example", QStringLiteral("a&b=c"), QStringLiteral("x+y#z/w?%"), "get_series",
            "http://panel.example/"
            "player_api.php?username=a%26b%3Dc&password=x%2By%23z%2Fw%3F%25&action=get_series" },
        // non-ASCII as UTF-8 bytes
        { "http://panel.example", QStringLiteral("çağrı"), QStringLiteral("şifre!"), "",
            "http://panel.example/player_api.php?username=%C3%A7a%C4%9Fr%C4%B1&password=%C5%9Fifre%21" },
        // an action carrying its own argument
        { "http://panel.example", QStringLiteral("u"), QStringLiteral("p"), "get_vod_info&vod_id=42",
            "http://panel.example/player_api.php?username=u&password=p&action=get_vod_info&vod_id=42" },
    };
    for (const auto &c : cases) {
        // The base is built from UTF-8 so that the blanks and line break in the first case reach
        // requestURL unchanged.
        const XtreamAPIService::Credentials credentials { QString::fromUtf8(c.base), c.user, c.pass };
        // The failing case is named by its raw base text, which is the only field that differs
        // between most cases.
        EXPECT_EQ(encoded(XtreamAPIService::requestURL(credentials, QString::fromUtf8(c.action))),
            QString::fromUtf8(c.expected))
            << c.base;
    }
}

TEST(XtreamAddressTest, RequestAddressNeedsAllCredentialsAndAnHttpAddress)
{
    using C = XtreamAPIService::Credentials;
    const QString base = QStringLiteral("http://panel.example");
    const QString u = QStringLiteral("u");
    // Each entry lacks one credential, or has a base that is not an http or https address with a
    // valid host. The empty string is included as its own case.
    const C missing[] = {
        C { std::nullopt, u, u },
        C { base, std::nullopt, u },
        C { base, u, std::nullopt },
        C { QStringLiteral("not a url"), u, u },
        C { QStringLiteral("panel.example:8080"), u, u }, // no scheme
        C { QStringLiteral("ftp://panel.example"), u, u },
        C { QStringLiteral("http://bad host.example"), u, u },
        C { QString(), u, u },
    };
    // requestURL gives an empty optional for each of these. value_or("-") keeps the trace
    // printable when the base itself is absent.
    for (const auto &c : missing)
        EXPECT_FALSE(XtreamAPIService::requestURL(c, QStringLiteral("get_live_streams")))
            << c.baseURL.value_or("-").toStdString();
}

TEST(XtreamAddressTest, StreamAddresses)
{
    // A default-built client, configured by hand, so these address checks need no panel or
    // fixture.
    XtreamAPIService client;
    client.configure(
        QStringLiteral("http://panel.example:8080"), QStringLiteral("user"), QStringLiteral("pass"));
    struct Case
    {
        qint64 id;
        const char *type;
        std::optional<QString> direct, sid, container, override_;
        const char *expected;
    };
    // Traced: "Live" maps to the live path with .ts, so the type is matched without regard to
    // case. The unknown "raw" also takes the live path, but with .m3u8. For movies the override
    // container beats the stored one (mp4 over mkv). A series with sid "abc" uses the sid as the
    // file name and falls back to .m3u8. Empty texts count as absent. A negative id is kept as
    // "-3", and a non-empty direct source wins over everything else.
    const Case cases[] = {
        { 42, "Live", {}, {}, {}, {}, "http://panel.example:8080/live/user/pass/42.ts" },
        { 42, "raw", {}, {}, {}, {}, "http://panel.example:8080/live/user/pass/42.m3u8" },
        { 7, "movie", {}, {}, QStringLiteral("mkv"), {}, "http://panel.example:8080/movie/user/pass/7.mkv" },
        { 7, "movie", {}, {}, QStringLiteral("mkv"), QStringLiteral("mp4"),
            "http://panel.example:8080/movie/user/pass/7.mp4" },
        { 7, "series", {}, QStringLiteral("abc"), QString(), {},
            "http://panel.example:8080/series/user/pass/abc.m3u8" },
        { 7, "live", {}, QString(), QString(), QString(), "http://panel.example:8080/live/user/pass/7.ts" },
        { -3, "live", QString(), {}, {}, {}, "http://panel.example:8080/live/user/pass/-3.ts" },
        { 1, "live", QStringLiteral("http://cdn.example/a.m3u8"), QStringLiteral("x"), QStringLiteral("ts"),
            {}, "http://cdn.example/a.m3u8" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(
            client.streamURL(c.id, QString::fromUtf8(c.type), c.direct, c.sid, c.container, c.override_),
            QString::fromUtf8(c.expected));
    }
}

TEST(XtreamAddressTest, StreamAndGuideAddressesKeepTheBaseAsStoredAndEncodeCredentials)
{
    // Unconfigured: only an address that needs no credentials can be built.
    XtreamAPIService client;
    // A direct source needs no credentials; the rest needs all three.
    EXPECT_EQ(client.streamURL(1, QStringLiteral("live"), QStringLiteral("http://cdn.example/x")),
        QStringLiteral("http://cdn.example/x"));
    EXPECT_FALSE(client.streamURL(1, QStringLiteral("live")));
    EXPECT_FALSE(client.xmltvURL());

    // The base keeps its trailing slash, so stream paths get "//live". In the path segment, space,
    // '/', '?', '#' and '%' are encoded, while &=+:@ stay literal. In the guide's query those are
    // encoded as well, because there they would split or end a query value.
    client.configure(QStringLiteral("http://panel.example/"), QStringLiteral("ali veli"),
        QStringLiteral("p/a?s#s%w&=+:@"));
    EXPECT_EQ(client.streamURL(5, QStringLiteral("live")),
        QStringLiteral("http://panel.example//live/ali%20veli/p%2Fa%3Fs%23s%25w&=+:@/5.ts"));
    EXPECT_EQ(encoded(client.xmltvURL()),
        QStringLiteral(
            "http://panel.example//xmltv.php?username=ali%20veli&password=p%2Fa%3Fs%23s%25w%26%3D%2B%3A%40"));

    // Clearing one credential is enough to make both address kinds fail again.
    client.setPassword(std::nullopt);
    EXPECT_FALSE(client.xmltvURL());
    EXPECT_FALSE(client.streamURL(5, QStringLiteral("live")));
}

// ---------------------------------------------------------------------------
// Requests through the fake panel

TEST_F(XtreamAPIServiceTest, CredentialsWithReservedCharactersReachThePanelIntact)
{
    // Credentials that contain query delimiters and an "action=" of their own. If they were not
    // encoded they would add or override query items.
    FakeXtreamPanel special(QStringLiteral("ali veli&x=1"), QStringLiteral("p+a#s/s?w=rd&action=zz"));
    // Replaces the fixture's client. It is reset below, before the local panel named special is
    // destroyed at the end of the test.
    client = std::make_unique<XtreamAPIService>(virtualClockOptions(waits)); // closed before `special` goes
    client->configure(special.baseUrl(), special.username(), special.password());

    const AccountInfo account = await(client->authenticate());
    EXPECT_EQ(account.username, special.username());
    const auto channels = await(client->fetchLiveStreams());
    EXPECT_FALSE(channels.isEmpty());

    // Destroys the client before the recorded requests are read.
    client.reset();
    const auto requests = special.requests();
    // Exactly one authenticate request without an action, then one get_live_streams request.
    // Nothing was retried or split.
    ASSERT_EQ(requests.size(), 2);
    // Fully decoded values must equal the raw credentials. This proves the panel received the
    // reserved characters as data and not as syntax.
    EXPECT_EQ(
        requests[0].query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), special.username());
    EXPECT_EQ(
        requests[0].query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), special.password());
    EXPECT_FALSE(requests[0].query.hasQueryItem(QStringLiteral("action")));
    EXPECT_EQ(requests[1].query.queryItemValue(QStringLiteral("action")), QStringLiteral("get_live_streams"));
}

TEST_F(XtreamAPIServiceTest, TheGuideAddressReachesThePanelsGuide)
{
    FakeXtreamPanel special(QStringLiteral("a b"), QStringLiteral("p&w=+#"));
    // A separate client is used, because xmltvURL only builds an address. The request is sent by a
    // plain QNetworkAccessManager below.
    XtreamAPIService own;
    own.configure(special.baseUrl(), special.username(), special.password());
    const auto url = own.xmltvURL();
    ASSERT_TRUE(url);
    QNetworkAccessManager nam;
    QNetworkReply *reply = nam.get(QNetworkRequest(*url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Blocks until the reply finishes. There is no timeout, so a panel that never answers would
    // hang here.
    loop.exec();
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_TRUE(reply->readAll().contains("<programme")); // the panel accepted the credentials
    reply->deleteLater();
    // One guide request, with no retries hidden behind the success.
    EXPECT_EQ(special.requestCount(QStringLiteral("xmltv")), 1);
}

TEST_F(XtreamAPIServiceTest, ServerErrorsAreRetriedThreeTimesWithGrowingWaits)
{
    struct Case
    {
        Mode mode;
        const char *text;
    };
    // 404 and 403 are retried like the 5xx statuses, and each keeps its status in the text.
    const Case cases[] = {
        { Mode::Status503, "Ağ hatası: HTTP 503" },
        { Mode::Status500, "Ağ hatası: HTTP 500" },
        { Mode::Status512, "Ağ hatası: HTTP 512" },
        { Mode::Status404, "Ağ hatası: HTTP 404" },
        { Mode::Status403, "Ağ hatası: HTTP 403" },
    };
    for (const auto &c : cases) {
        // Requests and waits from the previous case are cleared, so each case's counts start at
        // zero.
        panel.server().clearRequests();
        waits->waits.clear();
        panel.setMode(QStringLiteral("get_live_categories"), c.mode);
        const auto error = errorOf(client->fetchLiveCategories());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), APIError::Kind::networkError);
        EXPECT_EQ(error->message(), QString::fromUtf8(c.text));
        // Empty, because the cause was an HTTP status and not a decoding error that needs its own
        // wording.
        EXPECT_FALSE(error->retriedCause());
        EXPECT_EQ(panel.requestCount(QStringLiteral("get_live_categories")), 3);
        // Three tries, so two waits between them, doubling from 1000ms to 2000ms.
        EXPECT_EQ(waits->all(), (QList<std::chrono::milliseconds> { 1000ms, 2000ms }));
    }
}

TEST_F(XtreamAPIServiceTest, ARecoveredServerGivesItsAnswerAfterOneWait)
{
    // Only the first try fails. The second gets the normal answer after a single 1000ms wait.
    panel.failNext(QStringLiteral("get_live_streams"), 1, Mode::Status503);
    const auto channels = await(client->fetchLiveStreams());
    EXPECT_EQ(channels.size(), 5);
    EXPECT_EQ(panel.requestCount(QStringLiteral("get_live_streams")), 2);
    EXPECT_EQ(waits->all(), (QList<std::chrono::milliseconds> { 1000ms }));

    waits->waits.clear();
    // Two failures use both waits, and the third and last try still succeeds.
    panel.failNext(QStringLiteral("get_live_streams"), 2, Mode::Status500);
    EXPECT_EQ(await(client->fetchLiveStreams()).size(), 5);
    EXPECT_EQ(waits->all(), (QList<std::chrono::milliseconds> { 1000ms, 2000ms }));
}

TEST_F(XtreamAPIServiceTest, FailedTransfersAreRetriedAndCarryTheClientsDescription)
{
    // A port with nobody listening.
    QTcpServer probe;
    // Listens on a free local port and closes it at once. Connections to that port are then
    // refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    client->configure(
        QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("u"), QStringLiteral("p"));

    const auto error = errorOf(client->fetchLiveStreams());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), APIError::Kind::networkError);
    EXPECT_TRUE(error->message().startsWith(QStringLiteral("Ağ hatası: ")));
    // The detail comes from the transfer's own error text, not from an HTTP status. The detail
    // must still not be empty.
    EXPECT_FALSE(error->detail().contains(QStringLiteral("HTTP")));
    EXPECT_FALSE(error->detail().isEmpty());
    // A refused connection is retried on the same 1000ms, 2000ms schedule as a server error.
    EXPECT_EQ(waits->all(), (QList<std::chrono::milliseconds> { 1000ms, 2000ms }));
}

TEST_F(XtreamAPIServiceTest, SlowAnswersTimeOutAndAreRetried)
{
    // Once with the limit on waiting for data, once with the limit on the
    // whole transfer.
    for (const bool idleLimit : { true, false }) {
        auto log = std::make_shared<WaitLog>();
        // The first duration limits waiting for data and the second limits the whole transfer, so
        // each loop pass sets only one of the two limits to 150ms.
        XtreamAPIService quick(
            idleLimit ? virtualClockOptions(log, 150ms, 10s) : virtualClockOptions(log, 10s, 150ms));
        quick.configure(panel.baseUrl(), panel.username(), panel.password());
        panel.server().clearRequests();
        // 700ms is well above the 150ms limit, so each try ends on the limit before the answer
        // comes.
        panel.setSlowDelayMs(700);
        panel.setMode(QStringLiteral("get_live_categories"), Mode::Slow);

        // A timeout, not the slow answer: every one of the three tries ended
        // on the short limit (an answer waited for would have been a list).
        // The wall time is not looked at: on a busy machine even short
        // limits add up.
        const auto error = errorOf(quick.fetchLiveCategories());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), QStringLiteral("Ağ hatası: The request timed out."));
        EXPECT_EQ(log->all(), (QList<std::chrono::milliseconds> { 1000ms, 2000ms }));
        // The server's threads may not have taken the given-up requests in
        // yet on a starved machine.
        waitUntil([&] { return panel.requestCount(QStringLiteral("get_live_categories")) >= 3; }, 20000);
        EXPECT_EQ(panel.requestCount(QStringLiteral("get_live_categories")), 3);
    }
    // Restores normal answers for the rest of the test.
    panel.setMode(QStringLiteral("get_live_categories"), Mode::Normal);
}

TEST_F(XtreamAPIServiceTest, AnAnswerThatIsNoListIsADecodingErrorNotAnEmptyCatalogue)
{
    // An empty list would replace the user's cached catalogue; a broken
    // answer must not. Decoding errors are not retried.
    for (const Mode mode : { Mode::NotAList, Mode::LoginPage, Mode::MalformedJson }) {
        panel.server().clearRequests();
        // Every action answers with the broken shape, including the category list.
        panel.setMode(FakeXtreamPanel::AllActions, mode);
        for (const auto &error : { errorOf(client->fetchLiveStreams()),
                 errorOf(client->fetchLiveStreamsInCategory(QStringLiteral("10"))) }) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind(), APIError::Kind::decodingError);
            EXPECT_EQ(error->message(), QStringLiteral("Veri çözümlenemedi"));
        }
        const auto categories = errorOf(client->fetchLiveCategories());
        ASSERT_TRUE(categories);
        EXPECT_EQ(categories->kind(), APIError::Kind::decodingError);
        // One request per call over the three calls. Decoding errors are not retried, so the wait
        // log stays empty.
        EXPECT_EQ(panel.requests().size(), 3);
        EXPECT_TRUE(waits->all().isEmpty());
    }
    panel.setMode(FakeXtreamPanel::AllActions, Mode::Normal);
    // An empty list is a real (empty) catalogue.
    panel.setAnswer(QStringLiteral("get_live_streams"), "[]");
    EXPECT_TRUE(await(client->fetchLiveStreams()).isEmpty());
}

TEST_F(XtreamAPIServiceTest, LiveCatalogueEndToEnd)
{
    const auto categories = await(client->fetchLiveCategories());
    // "category_id" as a bare number is the same id as its text; as a
    // Boolean it fails its element only; "parent_id" as a numeric text is
    // cleaned up first.
    ASSERT_EQ(categories.size(), 4);
    EXPECT_EQ(categories[0].categoryId, QStringLiteral("10"));
    EXPECT_EQ(categories[0].categoryName, QStringLiteral("TR | Ulusal"));
    EXPECT_EQ(categories[1].categoryId, QStringLiteral("11"));
    EXPECT_EQ(categories[2].categoryId, QStringLiteral("12"));
    EXPECT_EQ(categories[2].categoryName, QStringLiteral("TR | Belgesel"));
    EXPECT_EQ(categories[3].categoryId, QStringLiteral("13"));
    for (const auto &c : categories) {
        EXPECT_EQ(c.categoryType, Category::CategoryType::channel);
        EXPECT_FALSE(c.parentId);
        // Each decoded category gets a generated 36-character id. The second fetch below shows
        // that it is made anew on each decode: the categoryId is the same, but the id differs.
        EXPECT_EQ(c.id.size(), 36);
    }
    const auto again = await(client->fetchLiveCategories());
    ASSERT_EQ(again.size(), 4);
    EXPECT_EQ(again[0].categoryId, categories[0].categoryId);
    EXPECT_NE(again[0].id, categories[0].id);
    EXPECT_EQ(await(client->fetchMovieCategories())[0].categoryType, Category::CategoryType::movie);
    EXPECT_EQ(await(client->fetchSeriesCategories())[0].categoryType, Category::CategoryType::series);

    const auto channels = await(client->fetchLiveStreams());
    // Five channels remain after the element that is a bare number is dropped. The other elements
    // still decode.
    ASSERT_EQ(channels.size(), 5); // the bare number element is skipped
    EXPECT_EQ(channels[0].id, QStringLiteral("1001"));
    EXPECT_EQ(channels[0].streamIcon, QStringLiteral("http://logo.example/trt1.png"));
    EXPECT_EQ(channels[0].tvArchiveDuration, 7);
    // Texts under cleaned-up keys arrive as numbers.
    EXPECT_EQ(channels[1].num, 2);
    EXPECT_EQ(channels[1].streamId, 1002);
    EXPECT_EQ(channels[1].tvArchive, 0);
    EXPECT_EQ(channels[1].tvArchiveDuration, 3);
    EXPECT_FALSE(channels[1].epgChannelId);
    EXPECT_EQ(channels[2].name, QStringLiteral("TR: Spor Özel"));
    EXPECT_EQ(channels[2].directSource, QStringLiteral("http://cdn.example/spor.m3u8"));
    EXPECT_EQ(channels[3].streamType, QStringLiteral("radio_streams"));
    // A radio entry without a stream id still gets a generated 36-character id, so it stays
    // addressable.
    EXPECT_FALSE(channels[3].streamId);
    EXPECT_EQ(channels[3].id.size(), 36);
    EXPECT_FALSE(channels[3].tvArchive);
    EXPECT_FALSE(channels[4].tvArchive);

    const auto inCategory = await(client->fetchLiveStreamsInCategory(QStringLiteral("10")));
    ASSERT_EQ(inCategory.size(), 2);
    // The filtered call reuses the get_live_streams action and adds category_id, instead of using
    // an action of its own.
    const auto last = panel.requests().last();
    EXPECT_EQ(last.query.queryItemValue(QStringLiteral("action")), QStringLiteral("get_live_streams"));
    EXPECT_EQ(last.query.queryItemValue(QStringLiteral("category_id")), QStringLiteral("10"));
}

TEST_F(XtreamAPIServiceTest, ShortGuideEndToEnd)
{
    const auto items = await(client->fetchShortEPG(QStringLiteral("1001")));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title, QStringLiteral("Akşam Haberleri"));
    EXPECT_EQ(items[0].description, QStringLiteral("Günün önemli gelişmeleri"));
    EXPECT_EQ(items[0].epgId, QStringLiteral("55"));
    EXPECT_EQ(items[0].channelId, QStringLiteral("1001"));
    // The start text is kept as sent. startTimestamp is the same time read in local time and given
    // as seconds since the epoch, as a double.
    EXPECT_EQ(items[0].start, QStringLiteral("2024-05-01 20:00:00"));
    EXPECT_EQ(items[0].startTimestamp,
        double(QDateTime(QDate(2024, 5, 1), QTime(20, 0), Qt::LocalTime).toSecsSinceEpoch()));
    EXPECT_FALSE(items[0].hasArchive);
    EXPECT_FALSE(items[0].nowPlaying);
    EXPECT_EQ(items[1].title, QStringLiteral("Film: Yol"));
    EXPECT_EQ(items[1].description, QStringLiteral("Bir yol hikâyesi"));
    // The channel is passed as stream_id in the query.
    EXPECT_EQ(
        panel.requests().last().query.queryItemValue(QStringLiteral("stream_id")), QStringLiteral("1001"));
}

TEST_F(XtreamAPIServiceTest, AShortGuideOfTheWrongShapeIsRetriedThenFails)
{
    // "[]" is the wrong shape for the short guide.
    panel.setAnswer(QStringLiteral("get_short_epg"), "[]");
    const auto error = errorOf(client->fetchShortEPG(QStringLiteral("1")));
    ASSERT_TRUE(error);
    // Unlike the list calls, this decoding failure is retried. After three tries it ends as a
    // network error that carries the decoding text. retriedCause keeps the original kind so that
    // callers can word it.
    EXPECT_EQ(error->kind(), APIError::Kind::networkError);
    EXPECT_EQ(error->message(),
        QStringLiteral("Ağ hatası: The data couldn’t be read because it isn’t in the correct format."));
    EXPECT_EQ(error->retriedCause(), APIError::Kind::decodingError) << "so that it can be worded";
    EXPECT_EQ(panel.requestCount(QStringLiteral("get_short_epg")), 3);
    EXPECT_EQ(waits->all(), (QList<std::chrono::milliseconds> { 1000ms, 2000ms }));
}

TEST_F(XtreamAPIServiceTest, MissingCredentialsFailBeforeAnythingIsSent)
{
    // With the username gone, no request address can be built. Every call then fails with
    // invalidURL and sends nothing.
    client->setUsername(std::nullopt);
    for (const auto &error : { errorOf(client->fetchLiveStreams()),
             errorOf(client->fetchLiveStreamsInCategory(QStringLiteral("1"))) }) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), APIError::Kind::invalidURL);
        EXPECT_EQ(error->message(), QStringLiteral("Geçersiz URL"));
    }
    const auto account = errorOf(client->authenticate());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->kind(), APIError::Kind::invalidURL);
    EXPECT_TRUE(panel.requests().isEmpty());
}

TEST_F(XtreamAPIServiceTest, CancellationEndsTheCallWithTheCancellationText)
{
    // Cancelled before it starts: nothing is sent.
    std::stop_source early;
    // The token is stopped before the call, so the call must end without sending anything.
    early.request_stop();
    auto error = errorOf(client->fetchLiveStreams(early.get_token()));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), QStringLiteral("Ağ hatası: İstek iptal edildi"));
    EXPECT_TRUE(panel.requests().isEmpty());

    // Cancelled while the panel is slow: ends at once, no retry.
    panel.setSlowDelayMs(600);
    panel.setMode(QStringLiteral("get_live_streams"), Mode::Slow);
    std::stop_source late;
    // Requests the stop 100ms into the 600ms slow answer.
    QTimer::singleShot(100, [&] { late.request_stop(); });
    QElapsedTimer timer;
    timer.start();
    error = errorOf(client->fetchLiveStreams(late.get_token()));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), APIError::Kind::networkError);
    EXPECT_EQ(error->detail(), QStringLiteral("İstek iptal edildi"));
    // Under 500ms, which is well short of the 600ms answer. The call ended on the stop, not on the
    // answer, and the empty wait log shows it was not retried.
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_TRUE(waits->all().isEmpty());

    // The already-stopped token also ends authenticate, with the same detail.
    error = errorOf(client->authenticate(early.get_token()));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(), QStringLiteral("İstek iptal edildi"));
}

TEST_F(XtreamAPIServiceTest, ARequestKeepsTheCredentialsItStartedWith)
{
    // The first try fails, so the client makes one retry wait. The switch happens during that
    // wait.
    panel.failNext(QStringLiteral("get_live_streams"), 1, Mode::Status503);
    // Switch the account while the first attempt's answer is on its way.
    std::atomic<bool> switched = false;
    auto log = waits;
    XtreamAPIService::Options options = virtualClockOptions(log);
    // The sleeper captures self by reference. It is set once the client exists, which is before
    // any call can reach the sleeper.
    XtreamAPIService *self = nullptr;
    options.sleeper = [&](std::chrono::milliseconds d) {
        // exchange makes the switch happen on the first wait only. The wait is still recorded so
        // the log stays complete.
        if (!switched.exchange(true))
            self->configure(QStringLiteral("http://other.invalid"), QStringLiteral("x"), QStringLiteral("y"));
        return recordWait(log, d);
    };
    XtreamAPIService switching(options);
    self = &switching;
    switching.configure(panel.baseUrl(), panel.username(), panel.password());

    EXPECT_EQ(await(switching.fetchLiveStreams()).size(), 5);
    // Both tries carry the original username. The retry used the credentials captured when the
    // call started, not the ones configured during the wait.
    ASSERT_EQ(panel.requests().size(), 2);
    for (const auto &r : panel.requests())
        EXPECT_EQ(r.query.queryItemValue(QStringLiteral("username")), panel.username());
    // The new account did take effect, but only for calls that start later.
    EXPECT_EQ(switching.username(), QStringLiteral("x")); // later calls use the new account
}

TEST_F(XtreamAPIServiceTest, CallsWorkFromWorkerThreads)
{
    // Callers on every thread of Qt's global pool at once, each blocked in
    // its own wait: the answers are decoded elsewhere, so nobody starves.
    QThreadPool *global = QThreadPool::globalInstance();
    // The pool's limit is global, so it is saved here and restored after the results are in.
    const int savedMax = global->maxThreadCount();
    global->setMaxThreadCount(4);
    QList<QFuture<qsizetype>> results;
    for (int i = 0; i < 4; ++i) {
        // Four tasks fill all four pool threads. Each one blocks in two awaits in turn.
        results.append(QtConcurrent::run(global, [this] {
            return await(client->fetchLiveStreams()).size() + await(client->fetchLiveCategories()).size();
        }));
    }
    for (auto &f : results)
        EXPECT_EQ(f.result(), 5 + 4);
    global->setMaxThreadCount(savedMax);

    // And from a plain thread that is not Qt's.
    qsizetype fromStdThread = 0;
    // A std::thread with no Qt event loop of its own must also be able to await.
    std::thread t([&] { fromStdThread = await(client->fetchLiveStreams()).size(); });
    t.join();
    EXPECT_EQ(fromStdThread, 5);
}

TEST_F(XtreamAPIServiceTest, TheNetworkManagerComesFromTheFactoryOnTheNetworkThread)
{
    std::atomic<int> made = 0;
    std::atomic<bool> offCallerThread = false;
    QThread *caller = QThread::currentThread();
    XtreamAPIService::Options options = virtualClockOptions(waits);
    // Counts how many managers are made and records whether the last one was made on a thread
    // other than the caller's.
    options.networkManagerFactory = [&] {
        ++made;
        offCallerThread = QThread::currentThread() != caller;
        return new QNetworkAccessManager;
    };
    XtreamAPIService own(options);
    own.configure(panel.baseUrl(), panel.username(), panel.password());
    await(own.fetchLiveCategories());
    await(own.fetchLiveStreams());
    // Two calls but only one manager, so the manager is made once and reused.
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(offCallerThread);
}

// ---------------------------------------------------------------------------
// Account

TEST_F(XtreamAPIServiceTest, AuthenticateReturnsTheAccountOfAnAuthorisedAnswer)
{
    const AccountInfo account = await(client->authenticate());
    EXPECT_EQ(account.username, QStringLiteral("user"));
    EXPECT_EQ(account.auth, 1);
    // active_cons arrives as text and is turned into a number.
    EXPECT_EQ(account.activeCons, 1); // a text, cleaned up into a number
    EXPECT_EQ(account.status, QStringLiteral("Active"));
    EXPECT_EQ(account.expDate, QStringLiteral("1767225600"));
    EXPECT_EQ(account.maxConnections, QStringLiteral("2"));
    EXPECT_EQ(account.allowedOutputFormats, (QStringList { "m3u8", "ts", "rtmp" }));
    // The account call has no action, so its requests are counted under an empty action.
    EXPECT_EQ(panel.requestCount(QString()), 1);
}

TEST_F(XtreamAPIServiceTest, AuthenticateJudgesTheAnswer)
{
    struct Case
    {
        const char *name;
        int status;
        QByteArray body;
        APIError::Kind kind;
        const char *text; // nullptr: only the kind is checked
    };
    // auth 0, the text "0", or a missing auth all mean failed credentials. A message alone becomes
    // a network error carrying that message. A body that is not JSON, a list, or a list-valued
    // exp_date are decoding errors. A 401 with text keeps its status and body in the message. A
    // 401 whose bytes are not UTF-8 counts as failed credentials. A 503 with an empty body leaves
    // a trailing ": ".
    const Case cases[] = {
        // Wrong or expired credentials: panels answer "auth" 0 (also as text).
        { "auth 0", 200, R"({"user_info":{"username":"u","auth":0,"status":"Expired"}})",
            APIError::Kind::authenticationFailed, "Kimlik doğrulama başarısız" },
        { "auth text 0", 200, R"({"user_info":{"auth":"0"}})", APIError::Kind::authenticationFailed,
            nullptr },
        { "no auth", 200, R"({})", APIError::Kind::authenticationFailed, nullptr },
        { "flat account without auth", 200, R"({"username":"u","status":"Active"})",
            APIError::Kind::authenticationFailed, nullptr },
        { "message only", 200, R"({"message":"Hesap bulunamadi"})", APIError::Kind::networkError,
            "Ağ hatası: Hesap bulunamadi" },
        { "not JSON", 200, "<html>login</html>", APIError::Kind::decodingError, "Veri çözümlenemedi" },
        { "a list", 200, "[]", APIError::Kind::decodingError, nullptr },
        { "exp_date as a list", 200, R"({"user_info":{"auth":1,"exp_date":[1767225600]}})",
            APIError::Kind::decodingError, nullptr },
        { "401 with text", 401, "Unauthorized", APIError::Kind::networkError,
            "Ağ hatası: HTTP 401: Unauthorized" },
        { "401 with bytes that are not UTF-8", 401, QByteArray("\xff\xfe\xfa", 3),
            APIError::Kind::authenticationFailed, nullptr },
        { "503", 503, "", APIError::Kind::networkError, "Ağ hatası: HTTP 503: " },
    };
    for (const auto &c : cases) {
        panel.server().clearRequests();
        // Replaces the panel's handler for every case. The lambda refers to c, which stays valid
        // for the call made in this iteration.
        panel.server().onGet(QStringLiteral("/player_api.php"),
            [&](const FakeRequest &) { return FakeResponse::text(c.body, "application/json", c.status); });
        const auto error = errorOf(client->authenticate());
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind(), c.kind) << c.name;
        if (c.text) {
            EXPECT_EQ(error->message(), QString::fromUtf8(c.text)) << c.name;
        }
        // Exactly one request per case, even for 503. authenticate is never retried, which also
        // keeps the wait log empty below.
        EXPECT_EQ(panel.requests().size(), 1) << c.name; // never retried
    }
    EXPECT_TRUE(waits->all().isEmpty());

    // Authorised answers in the other shapes panels use.
    for (const QByteArray &body : { QByteArray(R"({"user_info":{"auth":"1","active_cons":"0"}})"),
             QByteArray(R"({"username":"u","auth":1})") }) {
        panel.server().onGet(
            QStringLiteral("/player_api.php"), [&](const FakeRequest &) { return FakeResponse::json(body); });
        EXPECT_EQ(await(client->authenticate()).auth, 1) << body.toStdString();
    }
}

TEST_F(XtreamAPIServiceTest, AuthenticateTakesNumbersWhereTextsAreExpected)
{
    // Real panels send these now as numbers, now as texts; either is a login.
    const QByteArray bodies[] = {
        R"({"user_info":{"username":"u","auth":1,"status":"Active","exp_date":1767225600,)"
        R"("is_trial":0,"active_cons":"0","created_at":1700000000,"max_connections":1},)"
        R"("server_info":{"port":8080}})",
        R"({"username":"u","auth":"1","status":"Active","exp_date":1767225600,"max_connections":1})",
    };
    for (const QByteArray &body : bodies) {
        panel.server().onGet(
            QStringLiteral("/player_api.php"), [&](const FakeRequest &) { return FakeResponse::json(body); });
        const AccountInfo account = await(client->authenticate());
        EXPECT_EQ(account.auth, 1) << body.toStdString();
        // exp_date sent as a number is kept as its decimal text. expiryDate reads it as seconds
        // since the epoch in UTC.
        EXPECT_EQ(account.expDate, QStringLiteral("1767225600")) << body.toStdString();
        EXPECT_EQ(account.expiryDate(), QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC));
        EXPECT_EQ(account.maxConnections, QStringLiteral("1")) << body.toStdString();
    }
    // Decodes the first body directly, without the network, to check the fields the login check
    // does not look at.
    const AccountInfo full = XtreamDecoding::account(bodies[0]);
    // is_trial sent as the number 0 becomes the text "0", while active_cons sent as the text "0"
    // becomes the number 0.
    EXPECT_EQ(full.isTrial, QStringLiteral("0"));
    EXPECT_EQ(full.activeCons, 0);
    EXPECT_EQ(full.createdAt, QStringLiteral("1700000000"));
}

TEST_F(XtreamAPIServiceTest, AuthenticateWithWrongCredentialsFails)
{
    // Only the password is wrong, and the panel's answer leads to authenticationFailed and not to
    // a network error.
    client->setPassword(QStringLiteral("wrong"));
    auto error = errorOf(client->authenticate());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), APIError::Kind::authenticationFailed);

    client->setPassword(panel.password());
    // Right credentials, but the account call answers with auth 0, which leads to the same
    // failure.
    panel.setMode(QString(), Mode::AuthZero);
    error = errorOf(client->authenticate());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), APIError::Kind::authenticationFailed);
}

// ---------------------------------------------------------------------------
// How an answer arrives

TEST(XtreamAnswerDeliveryTest, ALargeListArrivesWholeHoweverThePanelSendsIt)
{
    // Large enough to be read by several threads once it is whole.
    constexpr int count = 16000;
    QByteArray list = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            list += ',';
        list += QStringLiteral(R"({"num":%1,"name":"Kanal %1","stream_type":"live","stream_id":%2,)"
                               R"("stream_icon":"http://logo.example/%2.png","category_id":"10"})")
                    .arg(i + 1)
                    .arg(5000 + i)
                    .toUtf8();
    }
    list += ']';
    // 2 << 20 is 2,097,152 bytes, so the list is above 2 MiB.
    ASSERT_GT(list.size(), 2 << 20);

    FakeResponse whole = FakeResponse::json(list);
    // Copies of the same body, each sent a different way: in 48 KiB pieces, and in a compressed
    // form.
    FakeResponse trickled = whole;
    trickled.trickleBytes = 48 * 1024;
    FakeResponse withoutLength = whole;
    withoutLength.body.clear();
    // No body and so no announced length. The stream callback returns up to 100000 bytes from each
    // offset until the list runs out.
    withoutLength.stream = [list](qint64 offset) { return list.mid(offset, 100000); };
    // The announced length is that of the compressed bytes.
    FakeResponse compressed = whole;
    compressed.gzip = true;
    const std::pair<const char *, FakeResponse> deliveries[] = {
        { "whole, with its length", whole },
        { "in small pieces", trickled },
        { "chunked, without a length", withoutLength },
        { "compressed", compressed },
    };
    for (const auto &[name, response] : deliveries) {
        SCOPED_TRACE(name);
        // A fresh server and client for each delivery, so no connection or state carries over
        // between them.
        FakeHttpServer server;
        server.onGet(QStringLiteral("/player_api.php"), response);
        XtreamAPIService client(virtualClockOptions(std::make_shared<WaitLog>()));
        client.configure(server.baseUrl(), QStringLiteral("u"), QStringLiteral("p"));
        const QList<Channel> channels = await(client.fetchLiveStreams());
        ASSERT_EQ(channels.size(), count);
        EXPECT_EQ(channels.first().name, QStringLiteral("Kanal 1"));
        EXPECT_EQ(channels.last().name, QStringLiteral("Kanal %1").arg(count));
        // The last element is index 15999, so its stream id is 5000 + 15999 = 20999.
        EXPECT_EQ(channels.last().streamId, 5000 + count - 1);
        // A single request means no try failed and was silently retried before the whole answer
        // arrived.
        EXPECT_EQ(server.requestCount(QStringLiteral("/player_api.php")), 1) << "no attempt failed";
    }
}
