/*
 * Drives OpenSubtitlesService against an in-process fake server. It covers configuration from the
 * environment, query building for the three searches, headers with and without a stored token,
 * error kinds and their exact texts, downloads into a temporary directory with format and size
 * checks, and the login and logout state kept in a keychain and preferences. Fixture tests build
 * services on memory-backed keychain and preferences, so a token stored straight into the keychain
 * is seen on the service's next request. Coroutine tasks are run to completion synchronously by
 * await, which rethrows what the task threw. errorOf turns an OpenSubtitlesError into a value that
 * cases compare by kind and message.
 */
#include "shared/metadata/OpenSubtitlesService.h"
#include "shared/platform/DownloadTooLargeError.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeOpenSubtitles.h"
#include "tests/support/TestDirectories.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Items = QList<std::pair<QString, QString>>;
using Kind = OpenSubtitlesError::Kind;

// Paths as the fake records them, used to pick out one endpoint's requests from everything the
// fake received.
const QString kSubtitles = QStringLiteral("/api/v1/subtitles");
const QString kDownload = QStringLiteral("/api/v1/download");
const QString kFile = QStringLiteral("/files/subtitle");
const QString kLogin = QStringLiteral("/api/v1/login");
const QString kLogout = QStringLiteral("/api/v1/logout");
// The exact text every keyed call must fail with when no API key is set, held as UTF-8 bytes and
// compared in full.
const QString kNotConfigured = QString::fromUtf8(
    "OpenSubtitles API key is missing \xE2\x80\x94 set the OPENSUBTITLES_API_KEY CMake setting when "
    "building (cmake -DOPENSUBTITLES_API_KEY=...).");

// QCoro 0.8's waitFor never returns when the awaited task throws, so tasks
// are awaited through wrappers that catch.
template<typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::optional<T> &value, std::exception_ptr &error)
{
    try {
        // value is assigned only when the task returns normally; on a throw it stays empty and
        // error holds the exception.
        value = co_await task;
    } catch (...) {
        error = std::current_exception();
    }
}

// A separate overload for void tasks, since std::optional<void> is ill-formed.
QCoro::Task<void> capture(QCoro::Task<void> task, std::exception_ptr &error)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
}

// Runs a task to its end: its value, or what it threw rethrown.
template<typename T> T await(QCoro::Task<T> task)
{
    std::exception_ptr error;
    // if constexpr picks the branch at compile time, so the optional<T> path is never instantiated
    // for void.
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(capture(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        QCoro::waitFor(capture(std::move(task), value, error));
        if (error)
            std::rethrow_exception(error);
        // value is always set here, because capture leaves error null only after co_await has
        // returned and assigned it.
        return std::move(*value);
    }
}

// Runs a task to its end; returns the subtitle error it threw, or nothing on
// success. Another error fails the test.
template<typename T> std::optional<OpenSubtitlesError> errorOf(QCoro::Task<T> task)
{
    // Any other std::exception records a failure and falls through to nullopt, so the caller's
    // ASSERT_TRUE(error) also fails. Exceptions not derived from std::exception propagate out.
    try {
        await(std::move(task));
    } catch (const OpenSubtitlesError &error) {
        return error;
    } catch (const std::exception &other) {
        ADD_FAILURE() << "another error: " << other.what();
    }
    return std::nullopt;
}

class OpenSubtitlesServiceTest : public ::testing::Test
{
protected:
    // An empty apiKey gives an unconfigured service. The fixed user agent lets header tests
    // compare it exactly.
    std::unique_ptr<OpenSubtitlesService> makeService(const QString &apiKey = QStringLiteral("test-key"))
    {
        OpenSubtitlesService::Configuration config;
        config.baseURL = fake.baseURL();
        config.apiKey = apiKey;
        config.userAgent = QStringLiteral("ZumliTV v9.8.7");
        return std::make_unique<OpenSubtitlesService>(config, keychain, preferences);
    }

    std::optional<QString> storedToken()
    {
        // Reads the keychain entry the service's token is kept in; nullopt when the entry is
        // absent, which is distinct from an empty string.
        return keychain.load(QStringLiteral("dur.azuvadu.redazodi"), QStringLiteral("opensubtitles.token"));
    }
    void storeToken(const QString &token)
    {
        keychain.save(QStringLiteral("dur.azuvadu.redazodi"), QStringLiteral("opensubtitles.token"), token);
    }
    // Downloads are expected to land in the test's temporary directory, under names such as
    // zumli-subtitle-42.vtt.
    QString subtitlePath(const QString &name) const { return QDir(dirs.temp()).filePath(name); }

    // The fixture owns these and outlives every service a test creates locally, and the keychain
    // and preferences are passed to each of those services.
    TestDirectories dirs;
    FakeOpenSubtitles fake;
    MemoryKeychain keychain;
    MemoryPreferences preferences;
};

// ---- configuration

TEST(OpenSubtitlesConfigurationTest, BuildValuesAndEndpointOverride)
{
    // The variables are removed right after fromApplication, before any assertion, so no later
    // test sees them.
    qputenv("ZUMLI_OPENSUBTITLES_BASE", "http://127.0.0.1:4567/");
    qputenv("ZUMLI_OPENSUBTITLES_API_KEY", "  ");
    qputenv("ZUMLI_CFBundleShortVersionString", "2.3.4");
    const auto config = OpenSubtitlesService::Configuration::fromApplication();
    qunsetenv("ZUMLI_OPENSUBTITLES_BASE");
    qunsetenv("ZUMLI_OPENSUBTITLES_API_KEY");
    qunsetenv("ZUMLI_CFBundleShortVersionString");

    EXPECT_EQ(config.baseURL, QUrl(QStringLiteral("http://127.0.0.1:4567/api/v1")));
    EXPECT_EQ(config.apiKey, QStringLiteral("  ")) << "the key is not trimmed";
    EXPECT_EQ(config.userAgent, QStringLiteral("ZumliTV v2.3.4"));
    // endpoint() stays the public default even while the base override is set.
    EXPECT_EQ(OpenSubtitlesService::endpoint(), QUrl(QStringLiteral("https://api.opensubtitles.com")));
}

TEST_F(OpenSubtitlesServiceTest, KeyOfBlanksCountsAsConfigured)
{
    // Only an empty key counts as missing: a single blank is not trimmed away, which matches the
    // configuration test above.
    EXPECT_FALSE(makeService(QString())->isConfigured());
    EXPECT_TRUE(makeService(QStringLiteral(" "))->isConfigured());
}

// ---- searches

TEST_F(OpenSubtitlesServiceTest, EachSearchSendsItsQueryItemsInOrder)
{
    // Every search is expected to end with these two items, ordering by download count descending.
    const QString orderBy = QStringLiteral("order_by");
    const QString direction = QStringLiteral("order_direction");
    const std::pair<QString, QString> byCount { orderBy, QStringLiteral("download_count") };
    const std::pair<QString, QString> desc { direction, QStringLiteral("desc") };
    struct Case
    {
        const char *name;
        std::function<QCoro::Task<QList<OpenSubtitlesService::SubtitleEntry>>(OpenSubtitlesService &)> search;
        Items expected;
    };
    // Item order matters, because the comparison is against an ordered list. A season with an
    // episode switches the key to parent_tmdb_id, while an episode number alone keeps tmdb_id, and
    // absent values send no item at all.
    const QList<Case> cases {
        { "film by TMDB id",
            [](auto &s) {
                return s.searchByTMDBId(603, { QStringLiteral("tr") }, std::nullopt, std::nullopt);
            },
            { { QStringLiteral("tmdb_id"), QStringLiteral("603") },
                { QStringLiteral("languages"), QStringLiteral("tr") }, byCount, desc } },
        { "episode by series TMDB id",
            [](auto &s) { return s.searchByTMDBId(1399, { QStringLiteral("en") }, 2, 5); },
            { { QStringLiteral("parent_tmdb_id"), QStringLiteral("1399") },
                { QStringLiteral("languages"), QStringLiteral("en") },
                { QStringLiteral("season_number"), QStringLiteral("2") },
                { QStringLiteral("episode_number"), QStringLiteral("5") }, byCount, desc } },
        { "an episode number alone keeps tmdb_id",
            [](auto &s) { return s.searchByTMDBId(77, {}, std::nullopt, 3); },
            { { QStringLiteral("tmdb_id"), QStringLiteral("77") },
                { QStringLiteral("episode_number"), QStringLiteral("3") }, byCount, desc } },
        { "IMDb id with leading zeros and two languages",
            [](auto &s) {
                // "tt0000123" loses its prefix and leading zeros to become 123, and the two
                // languages join as "tr,en"; the prefix is matched regardless of case, as the next
                // case shows.
                return s.searchByIMDbId(QStringLiteral("tt0000123"),
                    { QStringLiteral("tr"), QStringLiteral("en") }, std::nullopt, std::nullopt);
            },
            { { QStringLiteral("imdb_id"), QStringLiteral("123") },
                { QStringLiteral("languages"), QStringLiteral("tr,en") }, byCount, desc } },
        { "IMDb prefix in capitals",
            [](auto &s) { return s.searchByIMDbId(QStringLiteral("TT0133093"), {}, 1, 2); },
            { { QStringLiteral("imdb_id"), QStringLiteral("133093") },
                { QStringLiteral("season_number"), QStringLiteral("1") },
                { QStringLiteral("episode_number"), QStringLiteral("2") }, byCount, desc } },
        { "title with year; delimiters in the text stay in the value",
            [](auto &s) {
                // &, =, +, # and % must come back inside the single query value, so each has to be
                // percent-encoded when sent.
                return s.searchByQuery(QStringLiteral("Tom & Jerry = C++ #1 %"), { QStringLiteral("tr") },
                    1999, std::nullopt, std::nullopt);
            },
            { { QStringLiteral("query"), QStringLiteral("Tom & Jerry = C++ #1 %") },
                { QStringLiteral("languages"), QStringLiteral("tr") },
                { QStringLiteral("year"), QStringLiteral("1999") }, byCount, desc } },
        { "title of an episode, no languages",
            [](auto &s) { return s.searchByQuery(QStringLiteral("Şahsiyet"), {}, std::nullopt, 1, 8); },
            { { QStringLiteral("query"), QStringLiteral("Şahsiyet") },
                { QStringLiteral("season_number"), QStringLiteral("1") },
                { QStringLiteral("episode_number"), QStringLiteral("8") }, byCount, desc } },
    };
    // One service is reused; clearRequests before each case leaves requests() holding only that
    // case's call. The fake's default search reply has one entry.
    auto service = makeService();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.clearRequests();
        const auto entries = await(c.search(*service));
        EXPECT_EQ(entries.size(), 1);
        const auto requests = fake.requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].method, QStringLiteral("GET"));
        EXPECT_EQ(requests[0].path, kSubtitles);
        EXPECT_EQ(requests[0].queryItems, c.expected) << requests[0].rawQuery.toStdString();
    }
}

// The raw query is checked instead of the decoded items, because decoding would hide whether "+"
// was sent encoded; "C++" must appear as "C%2B%2B".
TEST_F(OpenSubtitlesServiceTest, PlusSignReachesTheServerEncoded)
{
    auto service = makeService();
    await(service->searchByQuery(QStringLiteral("C++"), {}, std::nullopt, std::nullopt, std::nullopt));
    const auto requests = fake.requests(kSubtitles);
    ASSERT_EQ(requests.size(), 1);
    // A raw "+" would be read as a blank by the server.
    EXPECT_TRUE(requests[0].rawQuery.startsWith("query=C%2B%2B&")) << requests[0].rawQuery.toStdString();
}

TEST_F(OpenSubtitlesServiceTest, SearchDecodesEntriesInOrderReceived)
{
    // downloadCount 1200 and hearingImpaired false are not passed here, so they come from the
    // searchPage builder's defaults.
    fake.setSearchReply(FakeOpenSubtitles::Reply::json(FakeOpenSubtitles::searchPage({
        { QStringLiteral("9"), QStringLiteral("tr"), { 901, 902 } },
        { QStringLiteral("3"), QStringLiteral("en"), {} },
    })));
    auto service = makeService();
    const auto entries = await(service->searchByTMDBId(1, {}, std::nullopt, std::nullopt));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].id, QStringLiteral("9"));
    EXPECT_EQ(entries[0].attributes.language, QStringLiteral("tr"));
    EXPECT_EQ(entries[0].attributes.downloadCount, 1200);
    EXPECT_EQ(entries[0].attributes.hearingImpaired, false);
    EXPECT_EQ(entries[0].firstFileId(), 901);
    EXPECT_EQ(entries[1].id, QStringLiteral("3"));
    EXPECT_FALSE(entries[1].firstFileId().has_value()) << "an empty file list has no first file";
}

TEST_F(OpenSubtitlesServiceTest, HeadersWithAndWithoutToken)
{
    auto service = makeService();
    await(service->searchByTMDBId(1, {}, std::nullopt, std::nullopt));
    // The token is stored between the two searches on the same service, so it must be read per
    // request, not once at construction.
    storeToken(QStringLiteral("tok-42"));
    await(service->searchByTMDBId(1, {}, std::nullopt, std::nullopt));

    const auto requests = fake.requests(kSubtitles);
    ASSERT_EQ(requests.size(), 2);
    for (const auto &request : requests) {
        EXPECT_EQ(request.header(QStringLiteral("Api-Key")), QStringLiteral("test-key"));
        EXPECT_EQ(request.header(QStringLiteral("User-Agent")), QStringLiteral("ZumliTV v9.8.7"));
        EXPECT_EQ(request.header(QStringLiteral("Accept")), QStringLiteral("application/json"));
    }
    EXPECT_FALSE(requests[0].hasHeader(QStringLiteral("Authorization")));
    EXPECT_EQ(requests[1].header(QStringLiteral("Authorization")), QStringLiteral("Bearer tok-42"));

    // The token is read for every request: an empty one is still sent.
    storeToken(QString());
    // makeRequest builds a request without sending it, which lets headers be inspected directly.
    // An empty stored token still yields "Bearer " with nothing after it.
    EXPECT_EQ(service->makeRequest(QUrl(QStringLiteral("http://x/"))).rawHeader("Authorization"), "Bearer ");
    keychain.remove(QStringLiteral("dur.azuvadu.redazodi"), QStringLiteral("opensubtitles.token"));
    // Only removing the entry altogether drops the Authorization header.
    EXPECT_FALSE(service->makeRequest(QUrl(QStringLiteral("http://x/"))).hasRawHeader("Authorization"));
}

TEST_F(OpenSubtitlesServiceTest, InvalidImdbIdsFailWithoutRequest)
{
    auto service = makeService();
    // Each id either has no digits after the prefix, has a non-digit or a blank among its digits,
    // or carries a third t.
    for (const QString &id : { QStringLiteral("tt"), QStringLiteral("abc"), QString(),
             QStringLiteral("tt12x"), QStringLiteral("tt 12"), QStringLiteral("ttt12") }) {
        SCOPED_TRACE(id.toStdString());
        const auto error = errorOf(service->searchByIMDbId(id, {}, std::nullopt, std::nullopt));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), Kind::invalidIMDBId);
        EXPECT_EQ(error->message(), QStringLiteral("IMDB ID could not be parsed."));
    }
    // The id is checked before the key.
    auto unconfigured = makeService(QString());
    // An unconfigured service given "x" reports invalidIMDBId, not notConfigured, so the id check
    // comes first.
    EXPECT_EQ(
        errorOf(unconfigured->searchByIMDbId(QStringLiteral("x"), {}, std::nullopt, std::nullopt))->kind(),
        Kind::invalidIMDBId);
    EXPECT_TRUE(fake.requests().isEmpty());
}

TEST_F(OpenSubtitlesServiceTest, WithoutKeyEveryCallFailsBeforeAnyRequest)
{
    auto service = makeService(QString());
    // A stored token is present to show it does not stand in for the API key.
    storeToken(QStringLiteral("tok"));
    const QList<std::optional<OpenSubtitlesError>> errors {
        errorOf(service->searchByTMDBId(1, {}, std::nullopt, std::nullopt)),
        errorOf(service->searchByIMDbId(QStringLiteral("tt1"), {}, std::nullopt, std::nullopt)),
        errorOf(service->searchByQuery(QStringLiteral("x"), {}, std::nullopt, std::nullopt, std::nullopt)),
        errorOf(service->downloadSubtitle(5, QStringLiteral("vtt"))),
        errorOf(service->downloadFirstSubtitle(
            QStringLiteral("tt1"), {}, std::nullopt, std::nullopt, QStringLiteral("vtt"))),
        errorOf(service->login(QStringLiteral("u"), QStringLiteral("p"))),
    };
    // All six calls must fail the same way and, per the check below, none may reach the server.
    for (const auto &error : errors) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), Kind::notConfigured);
        EXPECT_EQ(error->message(), kNotConfigured);
    }
    EXPECT_TRUE(fake.requests().isEmpty());

    // Logout needs no key: it still tells the server and clears the account.
    await(service->logout());
    EXPECT_EQ(fake.requests(kLogout).size(), 1);
    EXPECT_FALSE(storedToken());
}

TEST_F(OpenSubtitlesServiceTest, ResponseHandlingAndItsTexts)
{
    struct Case
    {
        const char *name;
        FakeOpenSubtitles::Reply reply;
        Kind kind;
        QString text; // exact, or the prefix for decoding failures
    };
    const QByteArray refused = R"({"message":"You cannot consume this service"})";
    // An empty body gives "HTTP 500: " with nothing after the colon, while a body that is not
    // UTF-8 gives "no body". A missing data key is a decode error, whereas "data":[] further down
    // yields an empty list.
    const QList<Case> cases {
        { "401 with a JSON body", FakeOpenSubtitles::Reply::json(refused, 401), Kind::http,
            QStringLiteral("OpenSubtitles HTTP 401: ") + QString::fromUtf8(refused) },
        { "500 with an empty body is an empty text", FakeOpenSubtitles::Reply::json({}, 500), Kind::http,
            QStringLiteral("OpenSubtitles HTTP 500: ") },
        { "429 gets no special treatment", FakeOpenSubtitles::Reply::json("slow down", 429), Kind::http,
            QStringLiteral("OpenSubtitles HTTP 429: slow down") },
        { "a body that is not UTF-8 counts as absent", FakeOpenSubtitles::Reply::json("\xff\xfe\xfd", 503),
            Kind::http, QStringLiteral("OpenSubtitles HTTP 503: no body") },
        { "file id as text",
            FakeOpenSubtitles::Reply::json(
                R"({"data":[{"id":"1","attributes":{"files":[{"file_id":"5"}]}}]})"),
            Kind::decode, QStringLiteral("OpenSubtitles response decode error: ") },
        { "id as a number", FakeOpenSubtitles::Reply::json(R"({"data":[{"id":1,"attributes":{}}]})"),
            Kind::decode, QStringLiteral("OpenSubtitles response decode error: ") },
        { "no data", FakeOpenSubtitles::Reply::json(R"({"total_count":0})"), Kind::decode,
            QStringLiteral("OpenSubtitles response decode error: ") },
        { "not JSON", FakeOpenSubtitles::Reply::json("<html>"), Kind::decode,
            QStringLiteral("OpenSubtitles response decode error: ") },
    };
    auto service = makeService();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.setSearchReply(c.reply);
        const auto error = errorOf(
            service->searchByQuery(QStringLiteral("x"), {}, std::nullopt, std::nullopt, std::nullopt));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        if (c.kind == Kind::decode) {
            EXPECT_TRUE(error->message().startsWith(c.text)) << error->message().toStdString();
            // The message must be longer than the prefix, proving the underlying description was
            // appended.
            EXPECT_GT(error->message().size(), c.text.size()) << "the underlying description follows";
        } else {
            EXPECT_EQ(error->message(), c.text);
        }
    }

    fake.setSearchReply(FakeOpenSubtitles::Reply::json(R"({"data":[]})"));
    EXPECT_TRUE(await(service->searchByTMDBId(1, {}, std::nullopt, std::nullopt)).isEmpty());
}

TEST_F(OpenSubtitlesServiceTest, TransportFailurePassesThroughAsItsOwnError)
{
    // The probe binds an ephemeral port and is destroyed at the end of the block, leaving a port
    // with no listener, so connecting to it fails.
    quint16 closedPort;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    OpenSubtitlesService::Configuration config;
    config.baseURL = QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(closedPort));
    config.apiKey = QStringLiteral("k");
    config.userAgent = QStringLiteral("ZumliTV v1");
    OpenSubtitlesService service(config, keychain, preferences);
    // A connection failure surfaces as OpenSubtitlesTransportError rather than as an HTTP-kind
    // OpenSubtitlesError.
    EXPECT_THROW(
        await(service.searchByTMDBId(1, {}, std::nullopt, std::nullopt)), OpenSubtitlesTransportError);
}

TEST_F(OpenSubtitlesServiceTest, SearchesRunFromWorkerThreads)
{
    auto service = makeService();
    // Atomic because the three threads add their counts concurrently.
    std::atomic<int> found { 0 };
    QList<QThread *> threads;
    for (int i = 0; i < 3; ++i) {
        // Each thread runs await itself, so waitFor spins an event loop on that worker thread
        // while the one service is shared by all three.
        threads.append(QThread::create([&service, &found, i] {
            const auto entries = await(service->searchByTMDBId(100 + i, {}, std::nullopt, std::nullopt));
            found += int(entries.size());
        }));
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        // The ten-second bound turns a hang into a failure. QThread::create hands back an unowned
        // thread, so each is deleted once finished.
        ASSERT_TRUE(thread->wait(10000));
        delete thread;
    }
    EXPECT_EQ(found.load(), 3);
    EXPECT_EQ(fake.requests(kSubtitles).size(), 3);
}

// ---- downloads

TEST_F(OpenSubtitlesServiceTest, DownloadWritesTheTemporaryFile)
{
    // The token is stored before the service exists and must still appear on the download POST.
    storeToken(QStringLiteral("tok"));
    auto service = makeService();
    const QUrl url = await(service->downloadSubtitle(42, QStringLiteral("VTT")));

    // The format "VTT" is lowercased for the file name, while the POST body below sends it
    // unchanged.
    const QString path = subtitlePath(QStringLiteral("zumli-subtitle-42.vtt"));
    EXPECT_EQ(url, QUrl::fromLocalFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), FakeOpenSubtitles::defaultSubtitle());

    const auto posts = fake.requests(kDownload);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].method, QStringLiteral("POST"));
    EXPECT_EQ(posts[0].header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    EXPECT_EQ(posts[0].header(QStringLiteral("Authorization")), QStringLiteral("Bearer tok"));
    EXPECT_EQ(posts[0].header(QStringLiteral("Api-Key")), QStringLiteral("test-key"));
    const QJsonObject body = QJsonDocument::fromJson(posts[0].body).object();
    EXPECT_EQ(body.value(QStringLiteral("file_id")).toInteger(), 42);
    EXPECT_EQ(body.value(QStringLiteral("sub_format")).toString(), QStringLiteral("VTT")) << "sent as given";
    // The body holds exactly file_id and sub_format.
    EXPECT_EQ(body.size(), 2);

    // The link is fetched plainly.
    const auto fetches = fake.requests(kFile);
    ASSERT_EQ(fetches.size(), 1);
    EXPECT_FALSE(fetches[0].hasHeader(QStringLiteral("Api-Key")));
    EXPECT_FALSE(fetches[0].hasHeader(QStringLiteral("Authorization")));

    // A second download replaces the file at the same address.
    fake.setFileReply(FakeOpenSubtitles::Reply { 200, "WEBVTT\n\nsecond\n", "text/vtt" });
    EXPECT_EQ(await(service->downloadSubtitle(42, QStringLiteral("vtt"))), url);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("WEBVTT\n\nsecond\n"));
    EXPECT_EQ(
        QDir(dirs.temp()).entryList(QDir::Files), QStringList { QStringLiteral("zumli-subtitle-42.vtt") })
        << "no temporary file is left behind";
}

TEST_F(OpenSubtitlesServiceTest, DownloadFailures)
{
    struct Case
    {
        const char *name;
        // download empty means the fake returns a link to its own file path. fileFetches counts
        // how often that link is fetched, and an empty text skips the message check.
        std::optional<FakeOpenSubtitles::Reply> download; // none: the default link
        FakeOpenSubtitles::Reply file;
        Kind kind;
        QString text;
        int fileFetches;
    };
    const FakeOpenSubtitles::Reply okFile { 200, "WEBVTT\n", "text/vtt" };
    // A plain-text 410 on the file fetch reports its body. Failures at the download step fetch
    // nothing. A file link that is not HTTP reports status 0 with "no body".
    const QList<Case> cases {
        { "link gone (410)", std::nullopt, FakeOpenSubtitles::Reply { 410, "Link expired", "text/plain" },
            Kind::http, QStringLiteral("OpenSubtitles HTTP 410: Link expired"), 1 },
        { "download refused (406)", FakeOpenSubtitles::Reply::json(R"({"message":"quota"})", 406), okFile,
            Kind::http, QStringLiteral(R"(OpenSubtitles HTTP 406: {"message":"quota"})"), 0 },
        { "answer without link", FakeOpenSubtitles::Reply::json(R"({"file_name":"a.vtt"})"), okFile,
            Kind::decode, QString(), 0 },
        { "link that is no address", FakeOpenSubtitles::Reply::json(R"({"link":"not an address"})"), okFile,
            Kind::invalidURL, QStringLiteral("Could not build the OpenSubtitles request URL."), 0 },
        { "empty link", FakeOpenSubtitles::Reply::json(R"({"link":""})"), okFile, Kind::invalidURL,
            QStringLiteral("Could not build the OpenSubtitles request URL."), 0 },
        { "link to a local file gives no HTTP answer",
            FakeOpenSubtitles::Reply::json(R"({"link":"file:///etc/passwd"})"), okFile, Kind::http,
            QStringLiteral("OpenSubtitles HTTP 0: no body"), 0 },
    };
    auto service = makeService();
    const QString path = subtitlePath(QStringLiteral("zumli-subtitle-7.vtt"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.clearRequests();
        if (c.download)
            fake.setDownloadReply(*c.download);
        else
            fake.setDownloadReply(FakeOpenSubtitles::Reply::json(
                QJsonDocument(QJsonObject { { QStringLiteral("link"), fake.fileLink() } }).toJson()));
        fake.setFileReply(c.file);
        const auto error = errorOf(service->downloadSubtitle(7, QStringLiteral("vtt")));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(error->message(), c.text);
        }
        EXPECT_EQ(fake.requests(kFile).size(), c.fileFetches);
        // Across every failure, no file for id 7 may be created.
        EXPECT_FALSE(QFile::exists(path)) << "nothing is written";
    }
}

TEST_F(OpenSubtitlesServiceTest, DownloadNamesFilesOnlyWithShortAlphanumericFormats)
{
    struct Case
    {
        QString format;
        bool accepted;
    };
    // Per these cases, 1 to 8 ASCII letters or digits pass. Empty, nine characters, a non-ASCII
    // letter, separators, dots, blanks, a newline and a NUL are refused.
    const Case cases[] = {
        { QStringLiteral("srt"), true },
        { QStringLiteral("VTT"), true },
        { QStringLiteral("sub2"), true },
        { QStringLiteral("abcdefgh"), true },
        { QStringLiteral("abcdefghi"), false }, // too long
        { QString(), false },
        { QStringLiteral("../../../home/u/.bashrc"), false },
        { QStringLiteral("srt/../../x"), false },
        { QStringLiteral("s t"), false },
        { QStringLiteral("srt\n"), false },
        { QStringLiteral("sr\u00e7"), false }, // a letter outside ASCII
        { QString(QStringLiteral("srt")) + QChar(0) + QStringLiteral("x"), false },
    };
    auto service = makeService();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        fake.clearRequests();
        bool rejected = false;
        try {
            const QUrl url = await(service->downloadSubtitle(8, c.format));
            EXPECT_EQ(
                url.toLocalFile(), subtitlePath(QStringLiteral("zumli-subtitle-8.") + c.format.toLower()));
            // The accepted file is removed so the empty-directory check below holds for the next
            // case too.
            QFile::remove(url.toLocalFile());
        } catch (const OpenSubtitlesFileError &e) {
            rejected = true;
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Unsupported subtitle format")));
        }
        // Rejection must come as OpenSubtitlesFileError; any other exception escapes the loop and
        // fails the test.
        EXPECT_EQ(rejected, !c.accepted);
        // A rejected format is never sent, and nothing is written anywhere.
        EXPECT_EQ(fake.requests(kDownload).size(), c.accepted ? 1 : 0);
        // QDir::Hidden is included so a leftover dot-file would also be caught.
        EXPECT_TRUE(QDir(dirs.temp()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(OpenSubtitlesServiceTest, SubtitleFilesPastTheBoundAreNotWritten)
{
    FakeHttpServer files;
    // The response starts with the first chunk and then repeats "x" with no end, so only the size
    // bound can stop the fetch.
    files.onGet(
        QStringLiteral("/endless.srt"), FakeResponse::endless("1\n00:00:00,000 --> 00:00:01,000\n", "x"));
    fake.setDownloadReply(FakeOpenSubtitles::Reply::json(QJsonDocument(
        QJsonObject { { QStringLiteral("link"),
            files.url(QStringLiteral("/endless.srt")) } }).toJson()));
    OpenSubtitlesService::Configuration config;
    config.baseURL = fake.baseURL();
    config.apiKey = QStringLiteral("test-key");
    // A 256 KiB bound, which the thrown error must report back exactly.
    config.maxResponseBytes = 256 * 1024;
    OpenSubtitlesService service(config, keychain, preferences);
    // Stays empty if nothing throws, and then the comparison below fails.
    std::optional<qint64> limit;
    try {
        await(service.downloadSubtitle(9, QStringLiteral("srt")));
    } catch (const DownloadTooLargeError &e) {
        limit = e.limitBytes();
    }
    EXPECT_EQ(limit, 256 * 1024);
    // Exactly one fetch and no file written: the download stops at the bound without retrying.
    EXPECT_EQ(files.requestCount(QStringLiteral("/endless.srt")), 1);
    EXPECT_TRUE(QDir(dirs.temp()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(OpenSubtitlesServiceTest, OneStepDownload)
{
    auto service = makeService();

    // An empty search reports noResults before any download.
    fake.setSearchReply(FakeOpenSubtitles::Reply::json(R"({"data":[]})"));
    auto error = errorOf(service->downloadFirstSubtitle(
        QStringLiteral("tt1"), {}, std::nullopt, std::nullopt, QStringLiteral("srt")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::noResults);
    EXPECT_EQ(error->message(), QStringLiteral("No subtitles found for this title."));

    // Only the first entry is considered: it has no files, so the call fails with
    // noDownloadableFile even though the second entry has file 55.
    fake.setSearchReply(FakeOpenSubtitles::Reply::json(
        FakeOpenSubtitles::searchPage({ { QStringLiteral("1"), QStringLiteral("tr"), {} },
            { QStringLiteral("2"), QStringLiteral("tr"), { 55 } } })));
    error = errorOf(service->downloadFirstSubtitle(
        QStringLiteral("tt1"), {}, std::nullopt, std::nullopt, QStringLiteral("srt")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::noDownloadableFile);
    EXPECT_EQ(error->message(), QStringLiteral("Subtitle entry has no downloadable file."));
    EXPECT_TRUE(fake.requests(kDownload).isEmpty()) << "only the first entry counts";

    fake.setSearchReply(FakeOpenSubtitles::Reply::json(
        FakeOpenSubtitles::searchPage({ { QStringLiteral("1"), QStringLiteral("tr"), { 31, 32 } } })));
    // With files 31 and 32 on the first entry, the first id, 31, is posted and names the file.
    const QUrl url = await(service->downloadFirstSubtitle(QStringLiteral("tt0000009"),
        { QStringLiteral("tr") }, std::nullopt, std::nullopt, QStringLiteral("srt")));
    EXPECT_EQ(url, QUrl::fromLocalFile(subtitlePath(QStringLiteral("zumli-subtitle-31.srt"))));
    const auto posts = fake.requests(kDownload);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(
        QJsonDocument::fromJson(posts[0].body).object().value(QStringLiteral("file_id")).toInteger(), 31);

    fake.clearRequests();
    // "ttx" fails as an invalid IMDb id before any request is sent.
    error = errorOf(service->downloadFirstSubtitle(
        QStringLiteral("ttx"), {}, std::nullopt, std::nullopt, QStringLiteral("srt")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::invalidIMDBId);
    EXPECT_TRUE(fake.requests().isEmpty());
}

// ---- account

TEST_F(OpenSubtitlesServiceTest, LoginStoresTokenAndNameAndPublishes)
{
    // An old token is stored beforehand, and the login request must still carry no Authorization.
    storeToken(QStringLiteral("old-token"));
    auto service = makeService();
    QSignalSpy nameChanged(service.get(), &OpenSubtitlesService::loggedInUsernameChanged);
    QSignalSpy allowanceChanged(service.get(), &OpenSubtitlesService::allowedDownloadsChanged);

    await(service->login(QStringLiteral("  ayse "), QStringLiteral(" p@ss ")));

    const auto requests = fake.requests(kLogin);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, QStringLiteral("POST"));
    EXPECT_FALSE(requests[0].hasHeader(QStringLiteral("Authorization"))) << "a login never carries a token";
    EXPECT_EQ(requests[0].header(QStringLiteral("Api-Key")), QStringLiteral("test-key"));
    EXPECT_EQ(requests[0].header(QStringLiteral("User-Agent")), QStringLiteral("ZumliTV v9.8.7"));
    EXPECT_EQ(requests[0].header(QStringLiteral("Accept")), QStringLiteral("application/json"));
    EXPECT_EQ(requests[0].header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    const QJsonObject body = QJsonDocument::fromJson(requests[0].body).object();
    // Username and password are sent untrimmed, blanks included.
    EXPECT_EQ(body.value(QStringLiteral("username")).toString(), QStringLiteral("  ayse "));
    EXPECT_EQ(body.value(QStringLiteral("password")).toString(), QStringLiteral(" p@ss "));

    // token-1 and an allowance of 20 come from the fake's default login reply.
    EXPECT_EQ(storedToken(), QStringLiteral("token-1"));
    EXPECT_EQ(preferences.string(QStringLiteral("opensubtitles_username")), QStringLiteral("  ayse "));
    EXPECT_EQ(service->loggedInUsername(), QStringLiteral("  ayse "));
    EXPECT_EQ(service->allowedDownloads(), 20);
    // The same values must also read through the Qt property system, and each change signal fires
    // once.
    EXPECT_EQ(service->property("loggedInUsername").toString(), QStringLiteral("  ayse "));
    EXPECT_EQ(service->property("allowedDownloads").toLongLong(), 20);
    EXPECT_TRUE(service->hasStoredToken());
    EXPECT_EQ(nameChanged.size(), 1);
    EXPECT_EQ(allowanceChanged.size(), 1);

    // Later requests carry the new token.
    await(service->searchByTMDBId(1, {}, std::nullopt, std::nullopt));
    EXPECT_EQ(fake.requests(kSubtitles).last().header(QStringLiteral("Authorization")),
        QStringLiteral("Bearer token-1"));
}

TEST_F(OpenSubtitlesServiceTest, LoginWithoutAllowanceLeavesItAbsent)
{
    auto service = makeService();
    for (const QByteArray &answer :
        { QByteArray(R"({"token":"t1"})"), QByteArray(R"({"token":"t2","user":{"vip":true}})") }) {
        // The allowance is set to 5 before each login, so an answer lacking user or
        // allowed_downloads must clear it rather than keep the old value.
        service->setAllowedDownloads(5);
        fake.setLoginReply(FakeOpenSubtitles::Reply::json(answer));
        await(service->login(QStringLiteral("u"), QStringLiteral("p")));
        EXPECT_FALSE(service->allowedDownloads().has_value()) << answer.toStdString();
        // An empty allowance reads through the property as an invalid QVariant.
        EXPECT_FALSE(service->property("allowedDownloads").isValid());
    }
    EXPECT_EQ(storedToken(), QStringLiteral("t2"));
}

TEST_F(OpenSubtitlesServiceTest, FailedLoginChangesNothing)
{
    auto service = makeService();
    await(service->login(QStringLiteral("first"), QStringLiteral("p")));
    QSignalSpy nameChanged(service.get(), &OpenSubtitlesService::loggedInUsernameChanged);

    // A 401 and an answer without a token must both leave the earlier login's token, name and
    // allowance untouched and emit no name change.
    const QList<std::pair<FakeOpenSubtitles::Reply, Kind>> failures {
        { FakeOpenSubtitles::Reply::json(R"({"message":"Invalid username/password"})", 401), Kind::http },
        { FakeOpenSubtitles::Reply::json(R"({"user":{}})"), Kind::decode },
    };
    for (const auto &[reply, kind] : failures) {
        fake.setLoginReply(reply);
        const auto error = errorOf(service->login(QStringLiteral("second"), QStringLiteral("bad")));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), kind);
        EXPECT_EQ(storedToken(), QStringLiteral("token-1"));
        EXPECT_EQ(preferences.string(QStringLiteral("opensubtitles_username")), QStringLiteral("first"));
        EXPECT_EQ(service->loggedInUsername(), QStringLiteral("first"));
        EXPECT_EQ(service->allowedDownloads(), 20);
    }
    EXPECT_EQ(nameChanged.size(), 0);
    // The login reply still lacks a token, so this call fails with the exact decode text naming
    // the missing key.
    EXPECT_EQ(errorOf(service->login(QStringLiteral("x"), QStringLiteral("y"))).value().message(),
        QStringLiteral("OpenSubtitles response decode error: ")
            + QStringLiteral("no value for the required key \"token\""));
}

TEST_F(OpenSubtitlesServiceTest, LogoutTellsServerAndClearsEverything)
{
    auto service = makeService();
    await(service->login(QStringLiteral("ali"), QStringLiteral("p")));
    await(service->logout());

    const auto requests = fake.requests(kLogout);
    ASSERT_EQ(requests.size(), 1);
    // Logout is a DELETE carrying both the current token and the key, and it then clears the
    // token, stored name and allowance.
    EXPECT_EQ(requests[0].method, QStringLiteral("DELETE"));
    EXPECT_EQ(requests[0].header(QStringLiteral("Authorization")), QStringLiteral("Bearer token-1"));
    EXPECT_EQ(requests[0].header(QStringLiteral("Api-Key")), QStringLiteral("test-key"));
    EXPECT_FALSE(storedToken());
    EXPECT_FALSE(preferences.contains(QStringLiteral("opensubtitles_username")));
    EXPECT_FALSE(service->loggedInUsername());
    EXPECT_FALSE(service->allowedDownloads());
    EXPECT_FALSE(service->hasStoredToken());
}

TEST_F(OpenSubtitlesServiceTest, LogoutClearsWhateverTheServerSays)
{
    struct Case
    {
        const char *name;
        std::optional<QString> token;
        FakeOpenSubtitles::Reply reply;
        int expectedRequests;
    };
    // With no token or an empty one no request is sent. A refusal or a non-JSON answer still leads
    // to a full clear.
    const QList<Case> cases {
        { "no token: no request", std::nullopt, FakeOpenSubtitles::Reply::json("{}"), 0 },
        { "empty token: no request", QString(), FakeOpenSubtitles::Reply::json("{}"), 0 },
        { "refused", QStringLiteral("t"), FakeOpenSubtitles::Reply::json("{}", 500), 1 },
        { "answer that is not JSON", QStringLiteral("t"), FakeOpenSubtitles::Reply::json("<html>"), 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.clearRequests();
        fake.setLogoutReply(c.reply);
        // The keychain persists across cases. The first case relies on it starting empty, and each
        // logout clears the token for the next case.
        if (c.token)
            storeToken(*c.token);
        preferences.setString(QStringLiteral("opensubtitles_username"), QStringLiteral("name"));
        // A new service per case, so the stored name is read back at construction, as the ASSERT
        // checks.
        auto service = makeService();
        service->setAllowedDownloads(10);
        ASSERT_EQ(service->loggedInUsername(), QStringLiteral("name"));
        await(service->logout());
        EXPECT_EQ(fake.requests(kLogout).size(), c.expectedRequests);
        EXPECT_FALSE(storedToken());
        EXPECT_FALSE(preferences.contains(QStringLiteral("opensubtitles_username")));
        EXPECT_FALSE(service->loggedInUsername());
        EXPECT_FALSE(service->allowedDownloads());
    }
}

TEST_F(OpenSubtitlesServiceTest, LogoutWithUnreachableServerStillClears)
{
    storeToken(QStringLiteral("t"));
    preferences.setString(QStringLiteral("opensubtitles_username"), QStringLiteral("name"));
    quint16 closedPort;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    OpenSubtitlesService::Configuration config;
    config.baseURL = QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(closedPort));
    config.apiKey = QStringLiteral("k");
    OpenSubtitlesService service(config, keychain, preferences);
    // The logout must not throw even though the connection fails, and it still clears the token
    // and name.
    await(service.logout());
    EXPECT_FALSE(storedToken());
    EXPECT_FALSE(service.loggedInUsername());
}

TEST_F(OpenSubtitlesServiceTest, RestartRestoresNameButNotAllowance)
{
    // Only the name is kept in preferences; the allowance does not survive a new service, and no
    // token was stored.
    preferences.setString(QStringLiteral("opensubtitles_username"), QStringLiteral("restored"));
    auto service = makeService();
    EXPECT_EQ(service->loggedInUsername(), QStringLiteral("restored"));
    EXPECT_FALSE(service->allowedDownloads());
    EXPECT_FALSE(service->hasStoredToken()) << "name and token are stored apart";
}

// ---- texts

TEST(OpenSubtitlesErrorTest, EveryText)
{
    // Each factory's message is compared exactly, and what() must give the same text as UTF-8
    // bytes. An HTTP error with no body reads "no body".
    const QList<std::pair<OpenSubtitlesError, QString>> cases {
        { OpenSubtitlesError::http(404, QStringLiteral("gone")),
            QStringLiteral("OpenSubtitles HTTP 404: gone") },
        { OpenSubtitlesError::http(0, std::nullopt), QStringLiteral("OpenSubtitles HTTP 0: no body") },
        { OpenSubtitlesError::decode(QStringLiteral("bad")),
            QStringLiteral("OpenSubtitles response decode error: bad") },
        { OpenSubtitlesError::notConfigured(), kNotConfigured },
        { OpenSubtitlesError::invalidURL(),
            QStringLiteral("Could not build the OpenSubtitles request URL.") },
        { OpenSubtitlesError::invalidIMDBId(), QStringLiteral("IMDB ID could not be parsed.") },
        { OpenSubtitlesError::noResults(), QStringLiteral("No subtitles found for this title.") },
        { OpenSubtitlesError::noDownloadableFile(),
            QStringLiteral("Subtitle entry has no downloadable file.") },
    };
    for (const auto &[error, text] : cases) {
        EXPECT_EQ(error.message(), text);
        EXPECT_STREQ(error.what(), text.toUtf8().constData());
    }
}

} // namespace
