/*
 * Exercises the metadata client against a local fake HTTP server. It checks exact request
 * addresses and headers, status and body handling, the memory and disk caches, the numbered
 * request log, language changes, the person biography fallback, the find helpers, image addresses
 * and display texts. Each fixture test builds the client through options(), which wires in the
 * fake server's origins, a temporary cache folder, a controllable clock, a switchable interface
 * language, credential lookup, a collecting log and a local notification centre. Coroutine calls
 * are driven to their end by run(), which returns values and exceptions alike as an Outcome.
 * restart() rebuilds the client on the same folder, so a test can tell memory hits from disk hits
 * by restarting between calls.
 */
#include "shared/metadata/TMDBService.h"
#include "shared/metadata/TMDBRequestLog.h"
#include "shared/model/JsonReader.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/URLError.h"
#include "tests/support/FakeTmdbServer.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Lets GoogleTest show a QString in failure messages as quoted text instead of raw bytes. It is
// only reached through GoogleTest's printer lookup, hence maybe_unused.
[[maybe_unused]] static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Holds the result of one awaited task: capture() sets value when the task returns and error when
// it throws, never both.
template<typename T> struct Outcome
{
    // Empty whenever the task threw.
    std::optional<T> value;
    std::exception_ptr error;

    // The kind of a TMDBError, none for a value or another error.
    std::optional<TMDBError::Kind> tmdbKind() const
    {
        // An exception_ptr can only be inspected by rethrowing it and matching on type. With no
        // stored error nothing is thrown and the result is none.
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const TMDBError &e) {
            return e.kind();
        } catch (...) { }
        return std::nullopt;
    }

    // A TMDBError raised because no credentials were built in.
    bool notConfigured() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const TMDBError &e) {
            // Any exception other than TMDBError, or no exception at all, counts as not "not
            // configured".
            return e.isNotConfigured();
        } catch (...) { }
        return false;
    }

    // True when the stored exception is E or derives from E; false for a value or an exception of
    // another type.
    template<typename E> bool threw() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const E &) {
            return true;
        } catch (...) { }
        return false;
    }

    // Gives the text of an error caught as ZumliError. For a value or any other exception the text
    // is empty, which keeps the streamed failure messages below harmless.
    QString message() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const ZumliError &e) {
            return e.message();
        } catch (...) { }
        return QString();
    }
};

// Awaits the task and turns a throw into a stored exception_ptr, so the wrapper itself never
// throws. The concurrency test also uses it directly to create several tasks before waiting on any
// of them.
template<typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// Runs a task to its end, value or error.
template<typename T> Outcome<T> run(QCoro::Task<T> &&task)
{
    // waitFor spins a Qt event loop until the wrapper finishes, and the network replies need that
    // loop to progress.
    return QCoro::waitFor(capture(std::move(task)));
}

// Invalid JSON or a top level that is not an object yields an empty object, because a null
// QJsonDocument has no object.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// A fixed UTC start, so that cache ages are computed from a known instant and not from the wall
// clock.
const QDateTime kStart(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc());

class TMDBServiceTest : public ::testing::Test
{
protected:
    // Serves the fake API and image paths, records every request, and can be told to fail a path
    // in a chosen way.
    FakeTmdbServer server;
    // Removed when the fixture ends. The cache folder is a subfolder of it, so tests can check
    // that nothing was written beside that folder.
    QTemporaryDir caches;
    // Atomic because the clock callback may run on the worker threads of the concurrency test
    // while the main thread reads or advances it.
    std::atomic<qint64> nowMs { kStart.toMSecsSinceEpoch() };
    // Read through the language callback on each call, so flipping it affects the next request
    // without a restart.
    std::atomic<bool> english { false };
    QString apiKey = QStringLiteral("KEY123");
    QString token = QStringLiteral("TOKEN456");
    // Empty means the fake server's normal origin. Tests set a dropping, refused or malformed
    // origin here and then restart.
    QString apiOrigin;
    // Copied into the options only when a client is built, so a change needs restart() to take
    // effect.
    int timeoutMs = 5000;
    QMutex linesMutex;
    QStringList lines;
    // The fixture owns the log, not the client, so the request counter keeps running across
    // restart(). The sink appends under the mutex because lines can arrive from several threads.
    std::unique_ptr<TMDBRequestLog> log = std::make_unique<TMDBRequestLog>([this](const QString &line) {
        QMutexLocker lock(&linesMutex);
        lines.append(line);
    });
    NotificationCenter notifications;
    // Declared after the log and the notification centre, so it is destroyed before the objects
    // its options point to.
    std::unique_ptr<TMDBService> service;

    QString cacheDir() const { return caches.path() + QStringLiteral("/ZumliTMDBCache"); }

    // Endpoints, cache folder and time-out are fixed when this runs. The clock and the language
    // are read through the fixture on every call, so advance() and english act on a live client.
    TMDBServiceOptions options()
    {
        TMDBServiceOptions o;
        o.endpoints
            = TMDBEndpoints::withOrigins(apiOrigin.isEmpty() ? server.origin() : apiOrigin, server.origin());
        const QString dir = cacheDir();
        o.cacheDirectory = [dir] { return dir; };
        o.clock = [this] { return QDateTime::fromMSecsSinceEpoch(nowMs.load(), QTimeZone::utc()); };
        o.appLanguage = [this] { return english ? QStringLiteral("en") : QStringLiteral("tr"); };
        // Any key other than the two names answers an empty string, the same as a cleared
        // credential.
        o.credential = [this](const QString &key) {
            return key == QLatin1String("TMDB_API_KEY")     ? apiKey
                : key == QLatin1String("TMDB_ACCESS_TOKEN") ? token
                                                            : QString();
        };
        o.requestLog = log.get();
        o.notifications = &notifications;
        o.requestTimeoutMs = timeoutMs;
        return o;
    }

    // A new client on the same disk folder, as after a restart.
    void restart() { service = std::make_unique<TMDBService>(options()); }

    // Seeds movie 5 with one crew member whose job is Director and a runtime of 135 minutes. It
    // also seeds series 7 with a Turkish name and an empty credits object, and episode 2 of season
    // 1 of series 7. Tests rely on these ids.
    void SetUp() override
    {
        restart();
        server.addMovie(QJsonObject {
            { QStringLiteral("id"), 5 },
            { QStringLiteral("title"), QStringLiteral("Example") },
            { QStringLiteral("release_date"), QStringLiteral("2010-01-01") },
            { QStringLiteral("runtime"), 135 },
            { QStringLiteral("credits"),
                QJsonObject { { QStringLiteral("crew"),
                    QJsonArray { QJsonObject { { QStringLiteral("id"), 1 },
                        { QStringLiteral("name"), QStringLiteral("D") },
                        { QStringLiteral("job"), QStringLiteral("Director") } } } } } },
            { QStringLiteral("videos"), QJsonObject { { QStringLiteral("results"), QJsonArray {} } } },
        });
        server.addSeries(QJsonObject { { QStringLiteral("id"), 7 },
            { QStringLiteral("name"), QString::fromUtf8("Muhteşem Yüzyıl") },
            { QStringLiteral("credits"), QJsonObject {} } });
        server.addEpisode(
            7, 1, 2, parse(R"({"id":70,"episode_number":2,"season_number":1,"name":"Bölüm 2"})"));
    }

    QStringList logLines()
    {
        // Returns a copy taken under the lock, so callers can read it while workers may still
        // append.
        QMutexLocker lock(&linesMutex);
        return lines;
    }

    // Hidden files are listed too, so a cache file whose name starts with a dot would be counted
    // and caught.
    QStringList cacheFiles() const { return QDir(cacheDir()).entryList(QDir::Files | QDir::Hidden); }

    // Moves the fake clock forward; the value is in seconds, and the clock holds milliseconds.
    void advance(qint64 seconds) { nowMs += seconds * 1000; }
};

} // namespace

// The dropping origin closes each connection after reading the request head. Every call therefore
// fails with URLError, and the head it sent can be compared byte for byte.
TEST_F(TMDBServiceTest, ExactAddressesOfEveryOperation)
{
    apiOrigin = server.droppingOrigin();
    restart();
    // Each case pairs a call with the exact request target it must send, including the order of
    // the query items.
    const struct
    {
        const char *name;
        std::function<bool()> call; // true when it failed as a dropped exchange
        QByteArray target;
    } cases[] = {
        { "film search with a year",
            [&] {
                // Space, ampersand, plus and slash are all percent-encoded, so none of them can
                // split or change a query item. The non-ASCII letter is sent as its UTF-8 bytes.
                return run(
                    service->searchMovies(QString::fromUtf8("Örnek & Co+ 1/2"), QStringLiteral("2010")))
                    .threw<URLError>();
            },
            "/3/search/"
            "movie?query=%C3%96rnek%20%26%20Co%2B%201%2F2&year=2010&api_key=KEY123&language=tr-TR" },
        { "film search with an empty year",
            [&] {
                // An empty year leaves the year item out entirely.
                return run(service->searchMovies(QStringLiteral("Example"), QString(""))).threw<URLError>();
            },
            "/3/search/movie?query=Example&api_key=KEY123&language=tr-TR" },
        { "series search",
            [&] {
                // Series searches send the year as first_air_date_year, not as year.
                return run(service->searchSeries(QStringLiteral("Example"), QStringLiteral("2011")))
                    .threw<URLError>();
            },
            "/3/search/tv?query=Example&first_air_date_year=2011&api_key=KEY123&language=tr-TR" },
        { "film detail", [&] { return run(service->fetchMovieDetail(5)).threw<URLError>(); },
            "/3/movie/"
            "5?append_to_response=credits%2Cvideos%2Csimilar%2Crecommendations&api_key=KEY123&language=tr-"
            "TR" },
        { "film detail lite", [&] { return run(service->fetchMovieDetailLite(5)).threw<URLError>(); },
            "/3/movie/5?api_key=KEY123&language=tr-TR" },
        { "series detail", [&] { return run(service->fetchSeriesDetail(7)).threw<URLError>(); },
            "/3/tv/"
            "7?append_to_response=credits%2Cvideos%2Csimilar%2Crecommendations&api_key=KEY123&language=tr-"
            "TR" },
        { "series detail lite", [&] { return run(service->fetchSeriesDetailLite(7)).threw<URLError>(); },
            "/3/tv/7?api_key=KEY123&language=tr-TR" },
        { "episode", [&] { return run(service->fetchEpisodeDetail(7, 1, 2)).threw<URLError>(); },
            "/3/tv/7/season/1/episode/2?api_key=KEY123&language=tr-TR" },
        { "person", [&] { return run(service->fetchPersonDetailInLanguage(9)).threw<URLError>(); },
            "/3/person/9?append_to_response=combined_credits&api_key=KEY123&language=tr-TR" },
        { "person in a language",
            [&] {
                // An explicit language is placed before api_key, and the interface language is
                // then not added a second time.
                return run(service->fetchPersonDetailInLanguage(9, QStringLiteral("en-US")))
                    .threw<URLError>();
            },
            "/3/person/9?append_to_response=combined_credits&language=en-US&api_key=KEY123" },
        { "English interface",
            [&] {
                // The flag is restored inside the case, so the cases after it still see the
                // Turkish interface.
                english = true;
                const bool failed = run(service->fetchMovieDetailLite(5)).threw<URLError>();
                english = false;
                return failed;
            },
            "/3/movie/5?api_key=KEY123&language=en-US" },
    };
    for (const auto &c : cases) {
        // Counting first limits the checks to heads sent by this case alone.
        const qsizetype before = server.droppedRequests().size();
        EXPECT_TRUE(c.call()) << c.name;
        // Qt's HTTP layer may send a request again when the close races ahead
        // of the reply; every copy must carry the same address and headers.
        const QList<QByteArray> heads = server.droppedRequests().mid(before);
        ASSERT_GE(heads.size(), 1) << c.name;
        for (const QByteArray &head : heads) {
            // Compares the whole request line, so both the path and the order of the encoded query
            // items must match.
            EXPECT_EQ(head.left(head.indexOf("\r\n")), "GET " + c.target + " HTTP/1.1") << c.name;
            EXPECT_TRUE(head.contains("\r\nAuthorization: Bearer TOKEN456\r\n")) << c.name;
            EXPECT_TRUE(head.contains("\r\nContent-Type: application/json\r\n")) << c.name;
        }
    }
}

// Counterpart to the dropped-exchange test: here the server answers, and the test checks what
// arrived after parsing and what came back.
TEST_F(TMDBServiceTest, RequestsReachTheServerWithTheirItemsAndHeaders)
{
    server.addMovieResults(QString::fromUtf8("Örnek & Co+"),
        QJsonArray { FakeTmdbServer::result(1, QStringLiteral("A"), QStringLiteral("2010-02-02")) });
    const auto found = run(service->searchMovies(QString::fromUtf8("Örnek & Co+"), QStringLiteral("2010")));
    ASSERT_TRUE(found.value) << found.message().toStdString();
    ASSERT_EQ(found.value->size(), 1);
    const FakeRequest request = server.requests(QStringLiteral("/search/movie")).last();
    // FullyDecoded undoes the percent-encoding, so the server must have received the query text
    // exactly as given.
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
        QString::fromUtf8("Örnek & Co+"));
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("year")), QStringLiteral("2010"));
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("api_key")), QStringLiteral("KEY123"));
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("language")), QStringLiteral("tr-TR"));
    EXPECT_EQ(request.header(QStringLiteral("Authorization")), QStringLiteral("Bearer TOKEN456"));
    EXPECT_EQ(request.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));

    // The full detail asks for the appended parts and gets them; the lite one does not.
    const auto full = run(service->fetchMovieDetail(5));
    ASSERT_TRUE(full.value);
    EXPECT_EQ(full.value->director(), QStringLiteral("D"));
    // 135 minutes is 2 hours and 15 minutes, written with the Turkish hour and minute
    // abbreviations.
    EXPECT_EQ(full.value->runtimeText(), QStringLiteral("2s 15dk"));
    const auto series = run(service->fetchSeriesDetailLite(7));
    ASSERT_TRUE(series.value);
    // A lite fetch asks for no appended parts, so the series' credits come back absent.
    EXPECT_FALSE(series.value->credits.has_value());
    const auto episode = run(service->fetchEpisodeDetail(7, 1, 2));
    ASSERT_TRUE(episode.value);
    EXPECT_EQ(episode.value->name, QString::fromUtf8("Bölüm 2"));
}

// Every status other than 200 maps to requestFailed, including the success codes 201 and 204 and
// the not-modified code 304.
TEST_F(TMDBServiceTest, OnlyStatus200IsAccepted)
{
    const struct
    {
        const char *name;
        FakeTmdbServer::Failure failure;
        int value;
    } cases[] = {
        { "201", FakeTmdbServer::Failure::status, 201 },
        { "204", FakeTmdbServer::Failure::status, 204 },
        { "304", FakeTmdbServer::Failure::status, 304 },
        { "401 with TMDB's body", FakeTmdbServer::Failure::unauthorized, 0 },
        { "404 with TMDB's body", FakeTmdbServer::Failure::notFound, 0 },
        { "500", FakeTmdbServer::Failure::serverError, 0 },
    };
    for (const auto &c : cases) {
        // Each case replaces the path's previous failure mode before the fetch.
        server.fail(QStringLiteral("/movie/5"), c.failure, c.value);
        const auto outcome = run(service->fetchMovieDetail(5));
        EXPECT_EQ(outcome.tmdbKind(), TMDBError::Kind::requestFailed) << c.name;
        EXPECT_EQ(outcome.message(), QStringLiteral("Request failed")) << c.name;
        EXPECT_FALSE(outcome.notConfigured()) << c.name;
    }
    // A failure is not cached: the next call asks again and succeeds.
    server.clearFailure(QStringLiteral("/movie/5"));
    // Counting before and after shows that the earlier failures left nothing cached, so the fetch
    // really reached the server.
    const int before = server.requestCount(QStringLiteral("/movie/5"));
    EXPECT_TRUE(run(service->fetchMovieDetail(5)).value.has_value());
    EXPECT_EQ(server.requestCount(QStringLiteral("/movie/5")), before + 1);
}

TEST_F(TMDBServiceTest, BodyAndTransportFailuresArePassedOn)
{
    // A body that is not JSON, or JSON of the wrong shape, raises JsonDecodeError rather than a
    // TMDBError.
    server.fail(QStringLiteral("/movie/5"), FakeTmdbServer::Failure::malformedJson);
    EXPECT_TRUE(run(service->fetchMovieDetail(5)).threw<JsonDecodeError>());
    server.fail(QStringLiteral("/movie/5"), FakeTmdbServer::Failure::typeViolation);
    EXPECT_TRUE(run(service->fetchMovieDetail(5)).threw<JsonDecodeError>());
    server.fail(QStringLiteral("/search/tv"), FakeTmdbServer::Failure::typeViolation);
    EXPECT_TRUE(run(service->searchSeries(QStringLiteral("x"))).threw<JsonDecodeError>());
    server.clearFailure(QStringLiteral("/movie/5"));
    // The path is cleared first so the folder check is not influenced by a pending failure.
    EXPECT_TRUE(cacheFiles().isEmpty()); // nothing of a failed fetch was stored

    // A slow reply runs into the time-out.
    timeoutMs = 200;
    restart();
    server.fail(QStringLiteral("/movie/5"), FakeTmdbServer::Failure::slow, 1500);
    const auto slow = run(service->fetchMovieDetail(5));
    ASSERT_TRUE(slow.threw<URLError>());
    try {
        std::rethrow_exception(slow.error);
    } catch (const URLError &e) {
        EXPECT_EQ(e.code(), URLError::Code::timedOut);
    }
    server.clearFailure(QStringLiteral("/movie/5"));

    // A connection cut in the middle of the body, and a refused connection.
    apiOrigin = server.droppingOrigin();
    restart();
    EXPECT_TRUE(run(service->fetchMovieDetail(5)).threw<URLError>());
    // Listening and then closing reserves a local port that surely refuses the next connection.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    apiOrigin = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    restart();
    EXPECT_TRUE(run(service->searchMovies(QStringLiteral("x"))).threw<URLError>());
}

// A malformed origin fails before anything is logged or sent.
TEST_F(TMDBServiceTest, InvalidAddressSendsAndLogsNothing)
{
    apiOrigin = QStringLiteral("not a host");
    restart();
    const auto outcome = run(service->searchMovies(QStringLiteral("Example")));
    EXPECT_EQ(outcome.tmdbKind(), TMDBError::Kind::invalidURL);
    EXPECT_EQ(outcome.message(), QStringLiteral("Invalid URL"));
    EXPECT_EQ(run(service->fetchPersonDetail(9)).tmdbKind(), TMDBError::Kind::invalidURL);
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
    // makeURL reports the malformed address as none instead of throwing.
    EXPECT_EQ(service->makeURL(QStringLiteral("/movie/1"), {}), std::nullopt);
}

// Checks the fixed English text of each error kind, that what() gives the same text, and that two
// errors of one kind compare equal.
TEST_F(TMDBServiceTest, ErrorTexts)
{
    EXPECT_EQ(TMDBError(TMDBError::Kind::invalidURL).message(), QStringLiteral("Invalid URL"));
    EXPECT_EQ(TMDBError(TMDBError::Kind::requestFailed).message(), QStringLiteral("Request failed"));
    EXPECT_EQ(TMDBError(TMDBError::Kind::decodingFailed).message(), QStringLiteral("Decoding failed"));
    EXPECT_EQ(TMDBError(TMDBError::Kind::notFound).message(), QStringLiteral("Not found"));
    EXPECT_STREQ(TMDBError(TMDBError::Kind::notFound).what(), "Not found");
    EXPECT_TRUE(TMDBError(TMDBError::Kind::notFound) == TMDBError(TMDBError::Kind::notFound));
}

TEST_F(TMDBServiceTest, EveryRequestIsNumberedAndNamed)
{
    // Needed only so that the two person lines of the log come from successful requests.
    server.addPerson(parse(R"({"id":9,"name":"P","biography":"Türkçe"})"), QStringLiteral("tr-TR"));
    run(service->searchMovies(QStringLiteral("Example")));
    // A memory hit makes no request and writes no log line, so the numbering below skips it.
    run(service->searchMovies(QStringLiteral("Example"))); // memory hit: no line
    // An empty year is logged as "year=" and an absent year as "year=nil", so the log tells the
    // two apart.
    run(service->searchMovies(QStringLiteral("Other"), QString("")));
    run(service->searchSeries(QStringLiteral("Dizi"), QStringLiteral("2010")));
    run(service->fetchMovieDetail(5));
    run(service->fetchMovieDetailLite(6));
    run(service->fetchSeriesDetail(7));
    run(service->fetchSeriesDetailLite(8));
    run(service->fetchEpisodeDetail(7, 1, 2));
    run(service->fetchPersonDetailInLanguage(9));
    run(service->fetchPersonDetailInLanguage(9, QStringLiteral("en-US")));
    EXPECT_EQ(logLines().join(QLatin1Char('\n')),
        (QStringList {
            QStringLiteral("[TMDB-NET] #1 search movie 'Example' year=nil"),
            QStringLiteral("[TMDB-NET] #2 search movie 'Other' year="),
            QStringLiteral("[TMDB-NET] #3 search series 'Dizi' year=2010"),
            QStringLiteral("[TMDB-NET] #4 detail movie/5"),
            QStringLiteral("[TMDB-NET] #5 detail-lite movie/6"),
            QStringLiteral("[TMDB-NET] #6 detail tv/7"),
            QStringLiteral("[TMDB-NET] #7 detail-lite tv/8"),
            QStringLiteral("[TMDB-NET] #8 episode tv/7/s1/e2"),
            QStringLiteral("[TMDB-NET] #9 person/9 lang=tr-TR"),
            QStringLiteral("[TMDB-NET] #10 person/9 lang=en-US"),
        }
                .join(QLatin1Char('\n'))));
    // A failed request still counts; the counter belongs to the log, not the client.
    restart();
    // Id 404 is not seeded, so the request fails, yet it still takes the next number, 11, from the
    // log that survived the restart.
    run(service->fetchMovieDetail(404));
    EXPECT_EQ(logLines().last(), QStringLiteral("[TMDB-NET] #11 detail movie/404"));
}

// 6 searches on the main thread plus 3 threads of 4 each make 18 requests. Every query is
// distinct, so each one misses the cache and writes exactly one log line.
TEST_F(TMDBServiceTest, NumbersStayUniqueAndOrderedUnderConcurrentRequests)
{
    constexpr int perThread = 4;
    constexpr int threads = 3;
    constexpr int onMain = 6;
    for (int i = 0; i < onMain + threads * perThread; ++i)
        server.addMovieResults(QStringLiteral("q%1").arg(i),
            QJsonArray { FakeTmdbServer::result(i, QStringLiteral("q%1").arg(i)) });
    // The 30 ms delay keeps requests in flight at the same time, so numbering races would show.
    server.fail(QStringLiteral("/search/movie"), FakeTmdbServer::Failure::slow, 30);

    // Worker threads await the client with their own event loops while the
    // main thread runs its own requests at the same time.
    std::atomic<int> finished { 0 };
    std::atomic<int> succeeded { 0 };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Each worker drives its own event loop through run() while the main thread is waiting on
        // its own tasks.
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                const QString query = QStringLiteral("q%1").arg(onMain + t * perThread + i);
                const auto outcome = run(service->searchMovies(query));
                if (outcome.value && outcome.value->size() == 1)
                    ++succeeded;
            }
            ++finished;
        });
    }
    // All main-thread tasks are created before any is waited on, so they overlap with each other
    // and with the workers.
    std::vector<QCoro::Task<Outcome<QList<TMDBSearchResult>>>> mainTasks;
    for (int i = 0; i < onMain; ++i)
        mainTasks.push_back(capture(service->searchMovies(QStringLiteral("q%1").arg(i))));
    for (auto &task : mainTasks) {
        const auto outcome = QCoro::waitFor(task);
        if (outcome.value && outcome.value->size() == 1)
            ++succeeded;
    }
    // Keeps the main event loop turning until every worker reports that it is done, and only then
    // joins them.
    while (finished < threads)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (auto &w : workers)
        w.join();

    const int total = onMain + threads * perThread;
    EXPECT_EQ(succeeded, total);
    const QStringList all = logLines();
    ASSERT_EQ(all.size(), total);
    QSet<QString> queries;
    static const QRegularExpression line(
        QStringLiteral("^\\[TMDB-NET\\] #(\\d+) search movie '(q\\d+)' year=nil$"));
    for (int i = 0; i < all.size(); ++i) {
        const auto m = line.match(all.at(i));
        ASSERT_TRUE(m.hasMatch()) << all.at(i).toStdString();
        // The number in each line must equal its position, which rules out gaps, repeats and lines
        // that are out of order.
        EXPECT_EQ(m.captured(1).toInt(), i + 1); // lines appear in number order, no gaps, no repeats
        queries.insert(m.captured(2));
    }
    EXPECT_EQ(queries.size(), total);
    EXPECT_EQ(server.requestCount(QStringLiteral("/search/movie")), total);
}

// Shows which repeats the memory cache answers without a request, and which file names it writes
// to disk.
TEST_F(TMDBServiceTest, MemoryCacheServesRepeatsWithoutRequests)
{
    // An empty search result is cached like any other.
    EXPECT_TRUE(run(service->searchMovies(QStringLiteral("Nothing"), QString(""))).value->isEmpty());
    // An absent year and an empty year share one cache key, so this is served from memory.
    EXPECT_TRUE(run(service->searchMovies(QStringLiteral("Nothing"), std::nullopt)).value->isEmpty());
    EXPECT_EQ(server.requestCount(QStringLiteral("/search/movie")), 1); // absent and empty year share a key
    // Film and series searches of one query are two entries.
    run(service->searchSeries(QStringLiteral("Nothing"), QString("")));
    EXPECT_EQ(server.requestCount(QStringLiteral("/search/tv")), 1);
    // The empty year leaves a double underscore before the language, and series searches carry a
    // tv part in the name.
    EXPECT_TRUE(QFileInfo::exists(cacheDir() + QStringLiteral("/search_Nothing__tr-TR.json")));
    EXPECT_TRUE(QFileInfo::exists(cacheDir() + QStringLiteral("/search_tv_Nothing__tr-TR.json")));

    // A full detail serves a lite request; a lite one does not serve a full request.
    run(service->fetchMovieDetail(5));
    // The full entry answers the lite request, so the credits are present and no second request is
    // made.
    const auto lite = run(service->fetchMovieDetailLite(5));
    ASSERT_TRUE(lite.value);
    EXPECT_TRUE(lite.value->credits.has_value());
    EXPECT_EQ(server.requestCount(QStringLiteral("/movie/5")), 1);
    run(service->fetchSeriesDetailLite(7));
    run(service->fetchSeriesDetailLite(7));
    EXPECT_EQ(server.requestCount(QStringLiteral("/tv/7")), 1);
    // The lite entry cannot answer a full request, so the second request is made.
    run(service->fetchSeriesDetail(7));
    EXPECT_EQ(server.requestCount(QStringLiteral("/tv/7")), 2);

    // Episodes are never cached.
    run(service->fetchEpisodeDetail(7, 1, 2));
    run(service->fetchEpisodeDetail(7, 1, 2));
    // Episode details never enter either cache; every call is a request.
    EXPECT_EQ(server.requestCount(QStringLiteral("/tv/7/season/1/episode/2")), 2);
}

// 604800 seconds is seven days. The test shows an entry is still served at exactly that age and
// missed one second later.
TEST_F(TMDBServiceTest, DiskCacheSurvivesARestartForSevenDays)
{
    server.addMovieResults(
        QStringLiteral("Example"), QJsonArray { FakeTmdbServer::result(5, QStringLiteral("Example")) });
    run(service->searchMovies(QStringLiteral("Example")));
    run(service->fetchMovieDetail(5));
    // The search file holds the bare result list.
    QFile file(cacheDir() + QStringLiteral("/search_Example__tr-TR.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonDocument stored = QJsonDocument::fromJson(file.readAll());
    // The file holds the bare list of results, not a response page.
    EXPECT_TRUE(stored.isArray());
    EXPECT_EQ(stored.array().size(), 1);
    file.close();

    // After a restart, up to exactly 604800 s after the write, the disk serves.
    restart();
    advance(604800);
    EXPECT_EQ(run(service->searchMovies(QStringLiteral("Example"))).value->size(), 1);
    const auto lite = run(service->fetchMovieDetailLite(5)); // the full entry on disk serves a lite request
    ASSERT_TRUE(lite.value);
    EXPECT_TRUE(lite.value->credits.has_value());
    EXPECT_EQ(server.requestCount(QStringLiteral("/search/movie")), 1);
    EXPECT_EQ(server.requestCount(QStringLiteral("/movie/5")), 1);

    // Reading did not refresh the age: one second later the entry is gone.
    restart();
    advance(1);
    EXPECT_EQ(run(service->searchMovies(QStringLiteral("Example"))).value->size(), 1);
    EXPECT_EQ(server.requestCount(QStringLiteral("/search/movie")), 2);
    // ...and the fresh fetch wrote it again, stamped with the clock's time.
    EXPECT_EQ(QFileInfo(file.fileName()).lastModified().toMSecsSinceEpoch(), nowMs.load());
}

// Seeds three broken entries: truncated JSON, an id written as a string, and a page object where a
// list is expected. Each must be treated as a miss.
TEST_F(TMDBServiceTest, CorruptOrUndecodableDiskEntriesAreMisses)
{
    QDir().mkpath(cacheDir());
    const struct
    {
        const char *file;
        QByteArray content;
    } entries[] = {
        { "movie_5_tr-TR.json", "{\"id\":5,\"title\":" },
        { "series_7_tr-TR.json", "{\"id\":\"7\",\"name\":\"x\"}" },
        { "search_Example__tr-TR.json", "{\"page\":1,\"results\":[]}" }, // a page, not a list
    };
    for (const auto &e : entries) {
        QFile f(cacheDir() + QLatin1Char('/') + QLatin1String(e.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(e.content);
    }
    server.addMovieResults(
        QStringLiteral("Example"), QJsonArray { FakeTmdbServer::result(5, QStringLiteral("Example")) });
    EXPECT_EQ(run(service->fetchMovieDetail(5)).value->title, QStringLiteral("Example"));
    EXPECT_EQ(run(service->fetchSeriesDetail(7)).value->id, 7);
    EXPECT_EQ(run(service->searchMovies(QStringLiteral("Example"))).value->size(), 1);
    // All three reads went to the network.
    EXPECT_EQ(server.requests().size(), 3);
    // The fresh values replaced the broken files.
    restart();
    EXPECT_EQ(run(service->fetchMovieDetail(5)).value->title, QStringLiteral("Example"));
    EXPECT_EQ(run(service->searchMovies(QStringLiteral("Example"))).value->size(), 1);
    // After the restart the rewritten files serve, so the count stays at 3.
    EXPECT_EQ(server.requests().size(), 3);
}

// The queries hold path separators, a parent reference, a leading dot, a percent sign and a
// 300-character string.
TEST_F(TMDBServiceTest, KeysThatAreNoFileNamesStayInsideTheFolder)
{
    const QStringList queries { QStringLiteral("../../escape"), QStringLiteral("a/b"),
        QStringLiteral(".hidden"), QStringLiteral("100%"), QString(300, QLatin1Char('x')) };
    for (const QString &q : queries)
        server.addMovieResults(q, QJsonArray { FakeTmdbServer::result(1, q) });
    for (const QString &q : queries)
        EXPECT_EQ(run(service->searchMovies(q)).value->size(), 1) << q.left(20).toStdString();
    // One file per query means no two of them collided on a name.
    EXPECT_EQ(cacheFiles().size(), queries.size());
    EXPECT_TRUE(QDir(caches.path()).entryList(QDir::Files).isEmpty()); // nothing beside the folder
    // Each one reads back after a restart.
    restart();
    for (const QString &q : queries)
        EXPECT_EQ(run(service->searchMovies(q)).value->first().title, q) << q.left(20).toStdString();
    EXPECT_EQ(server.requestCount(QStringLiteral("/search/movie")), queries.size());
    for (const QString &name : cacheFiles())
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
}

// A language change must empty both the disk folder and the memory cache, while keeping the folder
// itself.
TEST_F(TMDBServiceTest, LanguageChangeEmptiesBothCaches)
{
    server.addPerson(parse(R"({"id":9,"name":"P","biography":"Türkçe"})"), QStringLiteral("tr-TR"));
    run(service->fetchMovieDetail(5));
    run(service->fetchPersonDetail(9));
    run(service->searchSeries(QStringLiteral("x")));
    EXPECT_EQ(cacheFiles().size(), 3);

    english = true;
    notifications.post(QStringLiteral("languageDidChange"), QVariant::fromValue(QStringLiteral("en")));
    // The folder is emptied, not removed.
    EXPECT_TRUE(QDir(cacheDir()).exists());
    EXPECT_TRUE(cacheFiles().isEmpty());

    server.clearRequests();
    run(service->fetchMovieDetail(5));
    ASSERT_EQ(server.requests(QStringLiteral("/movie/5")).size(), 1);
    EXPECT_EQ(
        server.requests(QStringLiteral("/movie/5")).first().query.queryItemValue(QStringLiteral("language")),
        QStringLiteral("en-US"));
    // The fresh fetch was written under the English key only.
    EXPECT_EQ(cacheFiles(), QStringList { QStringLiteral("movie_5_en-US.json") });

    // Back in Turkish after another change, the earlier entries are gone from memory too.
    english = false;
    // A null payload also triggers the clear.
    notifications.post(QStringLiteral("languageDidChange"), QVariant());
    run(service->searchSeries(QStringLiteral("x")));
    // Recorded requests were cleared earlier, so one search request here means the old Turkish
    // entry was not served from memory.
    EXPECT_EQ(server.requestCount(QStringLiteral("/search/tv")), 1);
}

// A reply that was requested before a language change still reaches the caller, but it is not
// stored.
TEST_F(TMDBServiceTest, AResultArrivingAfterTheClearIsNotStored)
{
    server.fail(QStringLiteral("/movie/5"), FakeTmdbServer::Failure::slow, 300);
    auto pending = capture(service->fetchMovieDetail(5));
    // The request is in flight when the language changes.
    while (server.requestCount(QStringLiteral("/movie/5")) == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The server has already seen the request, so the clear is posted while the reply is still
    // delayed.
    notifications.post(QStringLiteral("languageDidChange"), QVariant());
    const auto outcome = QCoro::waitFor(pending);
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->id, 5);
    EXPECT_TRUE(cacheFiles().isEmpty());
    server.clearFailure(QStringLiteral("/movie/5"));
    run(service->fetchMovieDetail(5));
    // The second request shows that the earlier reply was not kept in memory either.
    EXPECT_EQ(server.requestCount(QStringLiteral("/movie/5")), 2);
}

TEST_F(TMDBServiceTest, PersonBiographyFallsBackToEnglish)
{
    // A biography made only of whitespace counts as missing and triggers an English fetch.
    server.addPerson(parse(R"({"id":9,"name":"Kişi","biography":" \n\t ","birthday":"1963-12-18",
                               "combined_credits":{"cast":[{"id":1,"media_type":"movie","title":"Film"}]}})"),
        QStringLiteral("tr-TR"));
    server.addPerson(
        parse(R"({"id":9,"name":"Person","biography":"  English biography.\n","birthday":"1963-12-18"})"),
        QStringLiteral("en-US"));
    const auto person = run(service->fetchPersonDetail(9));
    ASSERT_TRUE(person.value);
    // The English text is taken without trimming. Only the biography is replaced; the name and the
    // credits stay from the Turkish record.
    EXPECT_EQ(person.value->biography, QStringLiteral("  English biography.\n")); // taken untrimmed
    EXPECT_EQ(person.value->name, QString::fromUtf8("Kişi")); // the rest stays Turkish
    EXPECT_TRUE(person.value->combinedCredits.has_value());
    const QList<FakeRequest> requests = server.requests(QStringLiteral("/person/9"));
    ASSERT_EQ(requests.size(), 2);
    // The fallback request carries exactly one language item and asks for the same appended part
    // as the first request.
    EXPECT_EQ(requests.at(1).query.allQueryItemValues(QStringLiteral("language")),
        QStringList { QStringLiteral("en-US") });
    EXPECT_EQ(requests.at(1).query.queryItemValue(QStringLiteral("append_to_response")),
        QStringLiteral("combined_credits"));
    // The merged record is cached only under the Turkish key.
    EXPECT_EQ(cacheFiles(), QStringList { QStringLiteral("person_9_tr-TR.json") });

    // Cached with the completed biography, also across a restart.
    restart();
    EXPECT_EQ(run(service->fetchPersonDetail(9)).value->biography, QStringLiteral("  English biography.\n"));
    EXPECT_EQ(server.requests(QStringLiteral("/person/9")).size(), 2);

    // In English one request is made, whatever the biography.
    english = true;
    server.addPerson(parse(R"({"id":10,"name":"Empty","biography":""})"), QStringLiteral("en-US"));
    // With an English interface there is no second language to fall back to, so an empty biography
    // stays empty after one request.
    EXPECT_EQ(run(service->fetchPersonDetail(10)).value->biography, QString(""));
    EXPECT_EQ(server.requests(QStringLiteral("/person/10")).size(), 1);
}

TEST_F(TMDBServiceTest, PersonEnglishFallbackFailureOrEmptyKeepsTheRecord)
{
    // The English request fails: dropped, the Turkish record is kept.
    server.http().onGet(QStringLiteral("/3/person/11"), [](const FakeRequest &request) {
        if (request.query.queryItemValue(QStringLiteral("language")) == QLatin1String("en-US"))
            return FakeResponse::json(FakeTmdbServer::notFoundBody(), 500);
        return FakeResponse::json(R"({"id":11,"name":"K"})");
    });
    const auto person = run(service->fetchPersonDetail(11));
    ASSERT_TRUE(person.value) << person.message().toStdString();
    // The Turkish record has no biography at all. It is returned with the biography still absent,
    // not as an error.
    EXPECT_FALSE(person.value->biography.has_value());
    EXPECT_EQ(server.requests(QStringLiteral("/person/11")).size(), 2);

    // The English record is empty too: unchanged.
    server.addPerson(parse(R"({"id":12,"name":"K","biography":""})"), QStringLiteral("tr-TR"));
    // The English record is empty too, so the empty Turkish biography is kept as it is.
    EXPECT_EQ(run(service->fetchPersonDetail(12)).value->biography, QString(""));
    EXPECT_EQ(server.requests(QStringLiteral("/person/12")).size(), 2);

    // A failure of the first request is passed on and nothing is stored.
    server.fail(QStringLiteral("/person/13"), FakeTmdbServer::Failure::unauthorized);
    // An error of the first request is passed on, and nothing is written to disk.
    EXPECT_EQ(run(service->fetchPersonDetail(13)).tmdbKind(), TMDBError::Kind::requestFailed);
    EXPECT_FALSE(QFileInfo::exists(cacheDir() + QStringLiteral("/person_13_tr-TR.json")));
}

TEST_F(TMDBServiceTest, FindOperations)
{
    // A known id skips the search.
    EXPECT_EQ(
        run(service->findMovieDetail(QStringLiteral("Whatever"), std::nullopt, 5)).value.value()->id, 5);
    EXPECT_TRUE(server.requests(QStringLiteral("/search/movie")).isEmpty());

    // No match: none, and no detail request.
    const auto none = run(service->findMovieDetail(QStringLiteral("Unknown Title (2010)")));
    ASSERT_TRUE(none.value);
    EXPECT_FALSE(none.value->has_value());
    // The year is taken from the parenthesised title and tried first; the search without the year
    // follows.
    EXPECT_EQ(server.requestCount(QStringLiteral("/search/movie")), 2); // with the year, then without
    // The single request left over from the known-id call above; a failed find adds no detail
    // request.
    EXPECT_EQ(server.requestCount(QStringLiteral("/movie/5")), 1);

    // A catalogue title with tags finds the series by its original name.
    server.addSeriesResults(QStringLiteral("Magnificent Century"),
        QJsonArray { parse(R"({"id":7,"name":"Muhteşem Yüzyıl","original_name":"Magnificent Century",
                                                  "first_air_date":"2011-01-05"})") });
    // The year and the trailing tag are stripped from the title. The year is sent as
    // first_air_date_year, and the series is matched through original_name.
    const auto series = run(service->findSeriesDetailLite(QStringLiteral("Magnificent Century (2011) HD")));
    ASSERT_TRUE(series.value && series.value->has_value());
    EXPECT_EQ((*series.value)->id, 7);
    const auto search = server.requests(QStringLiteral("/search/tv")).first();
    EXPECT_EQ(search.query.queryItemValue(QStringLiteral("first_air_date_year")), QStringLiteral("2011"));

    // An error of the search is passed on.
    server.fail(QStringLiteral("/search/movie"), FakeTmdbServer::Failure::serverError);
    EXPECT_EQ(run(service->findMovieDetailLite(QStringLiteral("Another"))).tmdbKind(),
        TMDBError::Kind::requestFailed);
    // No series results are registered for this query, so the result is no match rather than an
    // error.
    const auto nothing = run(service->bestSeriesMatch(QString::fromUtf8("Muhteşem Yüzyıl")));
    ASSERT_TRUE(nothing.value);
    EXPECT_FALSE(nothing.value->has_value());
}

// Without either credential, every call fails with requestFailed before anything is sent or
// logged.
TEST_F(TMDBServiceTest, MissingCredentials)
{
    // Without either credential nothing is sent and every fetch fails cleanly.
    apiKey.clear();
    token.clear();
    restart();
    EXPECT_EQ(run(service->searchMovies(QStringLiteral("x"))).tmdbKind(), TMDBError::Kind::requestFailed);
    EXPECT_EQ(run(service->searchSeries(QStringLiteral("x"))).tmdbKind(), TMDBError::Kind::requestFailed);
    EXPECT_EQ(run(service->fetchMovieDetail(5)).tmdbKind(), TMDBError::Kind::requestFailed);
    EXPECT_EQ(run(service->fetchMovieDetailLite(5)).tmdbKind(), TMDBError::Kind::requestFailed);
    EXPECT_EQ(run(service->fetchSeriesDetail(7)).tmdbKind(), TMDBError::Kind::requestFailed);
    EXPECT_EQ(run(service->fetchSeriesDetailLite(7)).tmdbKind(), TMDBError::Kind::requestFailed);
    EXPECT_EQ(run(service->fetchEpisodeDetail(7, 1, 2)).tmdbKind(), TMDBError::Kind::requestFailed);
    EXPECT_EQ(run(service->fetchPersonDetail(9)).tmdbKind(), TMDBError::Kind::requestFailed);
    EXPECT_EQ(
        run(service->findMovieDetail(QStringLiteral("Example"))).tmdbKind(), TMDBError::Kind::requestFailed);
    EXPECT_EQ(run(service->findSeriesDetail(QStringLiteral("Example"), std::nullopt, 7)).tmdbKind(),
        TMDBError::Kind::requestFailed);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
    // The failure says that nothing is configured, so that screens can say so.
    EXPECT_TRUE(run(service->fetchMovieDetail(5)).notConfigured());

    // One of the two is enough to ask; the other is sent empty.
    token = QStringLiteral("TOKEN456");
    restart();
    ASSERT_TRUE(run(service->fetchMovieDetail(5)).value);
    FakeRequest sent = server.requests(QStringLiteral("/movie/5")).last();
    EXPECT_TRUE(sent.query.hasQueryItem(QStringLiteral("api_key")));
    // The api_key item is still sent, with an empty value.
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("api_key")), QString());
    apiKey = QStringLiteral("KEY123");
    token.clear();
    restart();
    ASSERT_TRUE(run(service->fetchEpisodeDetail(7, 1, 2)).value);
    // The raw head shows the blank after "Bearer" (parsers trim it).
    apiOrigin = server.droppingOrigin();
    restart();
    EXPECT_TRUE(run(service->fetchEpisodeDetail(7, 1, 2)).threw<URLError>());
    const QList<QByteArray> heads = server.droppedRequests();
    ASSERT_GE(heads.size(), 1);
    for (const QByteArray &head : heads)
        EXPECT_TRUE(head.contains("\r\nAuthorization: Bearer \r\n"));
}

TEST_F(TMDBServiceTest, ImageAddresses)
{
    // No path gives no address.
    EXPECT_EQ(service->posterURL(std::nullopt, TMDBService::PosterSize::large), std::nullopt);
    EXPECT_EQ(service->posterURL(QStringLiteral("/abc.jpg"), TMDBService::PosterSize::large),
        QUrl(server.origin() + QStringLiteral("/t/p/w500/abc.jpg")));
    EXPECT_EQ(service->backdropURL(QStringLiteral("/b.jpg"), TMDBService::BackdropSize::large),
        QUrl(server.origin() + QStringLiteral("/t/p/w1280/b.jpg")));
    EXPECT_EQ(service->profileURL(QStringLiteral("/p.jpg"), TMDBService::ProfileSize::large),
        QUrl(server.origin() + QStringLiteral("/t/p/h632/p.jpg")));
    EXPECT_EQ(service->profileURL(QStringLiteral("/p.jpg"), TMDBService::ProfileSize::small),
        QUrl(server.origin() + QStringLiteral("/t/p/w45/p.jpg")));
    // A default-built endpoint set points at the public image and API hosts.
    EXPECT_EQ(TMDBEndpoints().imageBaseURL() + QStringLiteral("/w500/abc.jpg"),
        QStringLiteral("https://image.tmdb.org/t/p/w500/abc.jpg"));
    EXPECT_EQ(TMDBEndpoints().baseURL(), QStringLiteral("https://api.themoviedb.org/3"));

    // Each row pairs the three size enums with their raw path segments. The checks run both ways,
    // so the mapping is one to one.
    const struct
    {
        TMDBService::PosterSize poster;
        TMDBService::BackdropSize backdrop;
        TMDBService::ProfileSize profile;
        const char *raws[3];
    } sizes[] = {
        { TMDBService::PosterSize::small, TMDBService::BackdropSize::small, TMDBService::ProfileSize::small,
            { "w185", "w300", "w45" } },
        { TMDBService::PosterSize::medium, TMDBService::BackdropSize::medium,
            TMDBService::ProfileSize::medium, { "w342", "w780", "w185" } },
        { TMDBService::PosterSize::large, TMDBService::BackdropSize::large, TMDBService::ProfileSize::large,
            { "w500", "w1280", "h632" } },
        { TMDBService::PosterSize::original, TMDBService::BackdropSize::original,
            TMDBService::ProfileSize::original, { "original", "original", "original" } },
    };
    for (const auto &s : sizes) {
        EXPECT_EQ(TMDBService::toRaw(s.poster), QLatin1String(s.raws[0]));
        EXPECT_EQ(TMDBService::toRaw(s.backdrop), QLatin1String(s.raws[1]));
        EXPECT_EQ(TMDBService::toRaw(s.profile), QLatin1String(s.raws[2]));
        EXPECT_EQ(TMDBService::posterSizeFromRaw(QLatin1String(s.raws[0])), s.poster);
        EXPECT_EQ(TMDBService::backdropSizeFromRaw(QLatin1String(s.raws[1])), s.backdrop);
        EXPECT_EQ(TMDBService::profileSizeFromRaw(QLatin1String(s.raws[2])), s.profile);
    }
    // w300 is a backdrop size only, and profiles use h632 rather than w632, so these raw names
    // give none.
    EXPECT_EQ(TMDBService::posterSizeFromRaw(QStringLiteral("w300")), std::nullopt);
    EXPECT_EQ(TMDBService::profileSizeFromRaw(QStringLiteral("w632")), std::nullopt);

    // The fake image service answers the poster address.
    server.addImage(QStringLiteral("w500"), QStringLiteral("/abc.jpg"), QByteArray("\xff\xd8jpeg", 6));
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(
        QNetworkRequest(*service->posterURL(QStringLiteral("/abc.jpg"), TMDBService::PosterSize::large)));
    // waitFor drives the reply to its end. The bytes must arrive unchanged from the fake image
    // service.
    QCoro::waitFor(qCoro(reply).waitForFinished());
    EXPECT_EQ(reply->readAll(), QByteArray("\xff\xd8jpeg", 6));
    reply->deleteLater();
}

TEST_F(TMDBServiceTest, EndpointsFromTheEnvironment)
{
    // The variables are read once and unset at once, so the tests that follow see the defaults
    // again.
    qputenv("ZUMLI_TMDB_API_BASE", "http://127.0.0.1:9/");
    qputenv("ZUMLI_TMDB_IMAGE_BASE", "http://127.0.0.1:10");
    const TMDBEndpoints fromEnv = TMDBEndpoints::fromEnvironment();
    qunsetenv("ZUMLI_TMDB_API_BASE");
    qunsetenv("ZUMLI_TMDB_IMAGE_BASE");
    // The trailing slash of the API base is dropped before /3 is appended.
    EXPECT_EQ(fromEnv.baseURL(), QStringLiteral("http://127.0.0.1:9/3"));
    EXPECT_EQ(fromEnv.imageBaseURL(), QStringLiteral("http://127.0.0.1:10/t/p"));
    EXPECT_EQ(TMDBEndpoints::fromEnvironment().apiOrigin, QStringLiteral("https://api.themoviedb.org"));
}

// A plain test: both functions are static and need no client or server.
TEST(TMDBDisplayTexts, DepartmentsAndDates)
{
    const struct
    {
        std::optional<QString> department;
        std::optional<QString> turkish;
        std::optional<QString> english;
    } departments[] = {
        { std::nullopt, std::nullopt, std::nullopt },
        { QString(""), std::nullopt, std::nullopt },
        { QStringLiteral("Acting"), QStringLiteral("Oyuncu"), QStringLiteral("Acting") },
        { QStringLiteral("Directing"), QString::fromUtf8("Yönetmen"), QStringLiteral("Directing") },
        { QStringLiteral("Writing"), QStringLiteral("Senarist"), QStringLiteral("Writing") },
        { QStringLiteral("Production"), QString::fromUtf8("Yapımcı"), QStringLiteral("Production") },
        { QStringLiteral("Sound"), QStringLiteral("Ses"), QStringLiteral("Sound") },
        { QStringLiteral("Art"), QString::fromUtf8("Sanat Yönetmeni"), QStringLiteral("Art") },
        { QStringLiteral("Camera"), QStringLiteral("Kamera"), QStringLiteral("Camera") },
        { QStringLiteral("Editing"), QStringLiteral("Kurgu"), QStringLiteral("Editing") },
        { QStringLiteral("Costume & Make-Up"), QString::fromUtf8("Kostüm & Makyaj"),
            QStringLiteral("Costume & Make-Up") },
        { QStringLiteral("Visual Effects"), QString::fromUtf8("Görsel Efekt"),
            QStringLiteral("Visual Effects") },
        { QStringLiteral("Crew"), QStringLiteral("Ekip"), QStringLiteral("Crew") },
        { QStringLiteral("directing"), QStringLiteral("directing"), QStringLiteral("directing") },
        { QStringLiteral("Lighting"), QStringLiteral("Lighting"), QStringLiteral("Lighting") },
    };
    for (const auto &d : departments) {
        // An absent or empty department gives none. In English the input is returned as it is.
        EXPECT_EQ(TMDBService::localizedDepartment(d.department, QStringLiteral("tr")), d.turkish);
        EXPECT_EQ(TMDBService::localizedDepartment(d.department, QStringLiteral("en")), d.english);
    }

    const struct
    {
        std::optional<QString> date;
        std::optional<QString> turkish;
        std::optional<QString> english;
    } dates[] = {
        { std::nullopt, std::nullopt, std::nullopt },
        { QString(""), std::nullopt, std::nullopt },
        { QStringLiteral("1990"), QStringLiteral("1990"), QStringLiteral("1990") },
        { QStringLiteral("1990-05-17"), QString::fromUtf8("17 Mayıs 1990"), QStringLiteral("May 17, 1990") },
        { QStringLiteral("2001-12-01"), QString::fromUtf8("1 Aralık 2001"),
            QStringLiteral("December 1, 2001") },
        { QStringLiteral("1990-13-01"), QStringLiteral("1990-13-01"), QStringLiteral("1990-13-01") },
    };
    for (const auto &d : dates) {
        // A full date is written with localized month names. A bare year, or a date with an
        // invalid month, passes through unchanged.
        EXPECT_EQ(TMDBService::formattedDate(d.date, QStringLiteral("tr")), d.turkish);
        EXPECT_EQ(TMDBService::formattedDate(d.date, QStringLiteral("en")), d.english);
    }
}
