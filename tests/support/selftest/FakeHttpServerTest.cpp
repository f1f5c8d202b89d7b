/*
 * Tests FakeHttpServer through a real QNetworkAccessManager over loopback. Each test gets a fresh
 * temporary folder of known files served under /media/. fetch() waits in a local event loop until
 * the reply finishes, and the test then checks status, headers and body. Routes added with onGet,
 * onPost or on answer with FakeResponse values or handlers, and the server's request log records
 * each call.
 */
#include "tests/support/FakeHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// What a finished reply gave; headers are stored by lower-case name so header() finds them
// whatever case the server used.
struct Fetched
{
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

// Blocks in a nested event loop until `finished`; status stays 0 when no HTTP answer came, and
// `error` tells why.
Fetched fetch(const QString &url, const QByteArray &method = "GET",
    const QMap<QByteArray, QByteArray> &headers = {}, const QByteArray &body = {})
{
    QNetworkAccessManager manager;
    QNetworkRequest request { QUrl(url) };
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key(), it.value());
    // A custom "HEAD" would make Qt wait for a body.
    QNetworkReply *reply
        = method == "HEAD" ? manager.head(request) : manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Fetched f;
    f.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    f.body = reply->readAll();
    f.error = reply->error();
    for (const auto &pair : reply->rawHeaderPairs())
        f.headers.insert(pair.first.toLower(), pair.second);
    reply->deleteLater();
    return f;
}

// Bytes that change with position, and through i / 251 do not repeat every 256 bytes, so a range
// cut from the wrong offset gives a different body.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

class FakeHttpServerTest : public ::testing::Test
{
protected:
    // The sizes serve the checks below: 100000 for range ends and 5000 for the routed file; the
    // folder is served under the /media/ prefix.
    void SetUp() override
    {
        ASSERT_TRUE(media.isValid());
        QDir(media.path()).mkpath(QStringLiteral("hls"));
        write(QStringLiteral("clip.ts"), pattern(100000));
        write(QStringLiteral("film.mp4"), pattern(5000));
        write(QStringLiteral("hls/index.m3u8"), "#EXTM3U\n#EXT-X-ENDLIST\n");
        write(QStringLiteral("subs.srt"), "1\n00:00:00,000 --> 00:00:02,000\nMerhaba\n");
        server.serveDirectory(QStringLiteral("/media/"), media.path());
    }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(media.path() + QLatin1Char('/') + name);
        // ASSERT_TRUE in a void helper returns only from write(), so the test itself carries on
        // after a failed open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir media;
    FakeHttpServer server;
};

} // namespace

// A second server alongside must get a port of its own.
TEST_F(FakeHttpServerTest, ListensOnLoopbackWithAnEphemeralPort)
{
    EXPECT_GT(server.port(), 0);
    EXPECT_EQ(server.baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    FakeHttpServer second;
    EXPECT_NE(second.port(), server.port());
}

TEST_F(FakeHttpServerTest, StaticFilesCarryTheirMediaType)
{
    struct Case
    {
        const char *path;
        QByteArray type;
        int size;
    };
    // The m3u8 and srt sizes are the byte counts of the texts written in SetUp: 23 and 40.
    const std::vector<Case> cases {
        { "/media/clip.ts", "video/mp2t", 100000 },
        { "/media/film.mp4", "video/mp4", 5000 },
        { "/media/hls/index.m3u8", "application/vnd.apple.mpegurl", 23 },
        { "/media/subs.srt", "application/x-subrip", 40 },
    };
    for (const Case &c : cases) {
        const Fetched f = fetch(server.url(QString::fromLatin1(c.path)));
        EXPECT_EQ(f.status, 200) << c.path;
        EXPECT_EQ(f.header("Content-Type"), c.type) << c.path;
        EXPECT_EQ(f.body.size(), c.size) << c.path;
        EXPECT_EQ(f.header("Accept-Ranges"), "bytes") << c.path;
    }
    // The type goes by extension, whatever its case and the folders before it, with a generic type
    // when the extension is unknown.
    EXPECT_EQ(FakeHttpServer::mediaType(QStringLiteral("a/b/C.TS")), "video/mp2t");
    EXPECT_EQ(FakeHttpServer::mediaType(QStringLiteral("x.mkv")), "video/x-matroska");
    EXPECT_EQ(FakeHttpServer::mediaType(QStringLiteral("x.unknown")), "application/octet-stream");
}

TEST_F(FakeHttpServerTest, ByteRangesAnswer206WithContentRange)
{
    const QByteArray whole = pattern(100000);
    struct Case
    {
        QByteArray range;
        int from;
        int to; // inclusive
    };
    // One of each Range form: closed, open-ended, suffix (the last 500 of 100000 start at 99500),
    // and an end past the file, clipped to 99999.
    const std::vector<Case> cases {
        { "bytes=0-99", 0, 99 },
        { "bytes=50000-", 50000, 99999 },
        { "bytes=-500", 99500, 99999 },
        { "bytes=99999-200000", 99999, 99999 },
    };
    for (const Case &c : cases) {
        const Fetched f
            = fetch(server.url(QStringLiteral("/media/clip.ts")), "GET", { { "Range", c.range } });
        EXPECT_EQ(f.status, 206) << c.range.constData();
        EXPECT_EQ(f.header("Content-Range"),
            QByteArray("bytes ") + QByteArray::number(c.from) + '-' + QByteArray::number(c.to) + "/100000")
            << c.range.constData();
        // Compared with the same pattern, so a wrong offset fails even when the length is right.
        EXPECT_EQ(f.body, whole.mid(c.from, c.to - c.from + 1)) << c.range.constData();
        EXPECT_EQ(f.header("Content-Type"), "video/mp2t");
    }
    // A start beyond the file answers 416 with the total size in Content-Range.
    const Fetched outside
        = fetch(server.url(QStringLiteral("/media/clip.ts")), "GET", { { "Range", "bytes=200000-" } });
    EXPECT_EQ(outside.status, 416);
    EXPECT_EQ(outside.header("Content-Range"), "bytes */100000");
    // A route can answer with a file (a panel's stream address).
    server.onGet(QStringLiteral("/movie/user/pass/42.mp4"),
        FakeResponse::file(media.path() + QStringLiteral("/film.mp4")));
    // The route's file gets the same range handling and media type as the static folder.
    const Fetched routed
        = fetch(server.url(QStringLiteral("/movie/user/pass/42.mp4")), "GET", { { "Range", "bytes=10-19" } });
    EXPECT_EQ(routed.status, 206);
    EXPECT_EQ(routed.header("Content-Type"), "video/mp4");
    EXPECT_EQ(routed.header("Content-Range"), "bytes 10-19/5000");
    EXPECT_EQ(routed.body, pattern(5000).mid(10, 10));
}

TEST_F(FakeHttpServerTest, HeadAnswersWithoutABody)
{
    // fetch() sends this through manager.head(), so no body is expected, yet Content-Length still
    // gives the file's size.
    const Fetched f = fetch(server.url(QStringLiteral("/media/clip.ts")), "HEAD");
    EXPECT_EQ(f.status, 200);
    EXPECT_EQ(f.header("Content-Length"), "100000");
    EXPECT_TRUE(f.body.isEmpty());
}

TEST_F(FakeHttpServerTest, UnknownPathsAndEscapesAnswer404)
{
    // No route, a missing file, a climb with .., a folder path, and the prefix without its slash.
    for (const char *path :
        { "/nothing", "/media/missing.ts", "/media/../etc/passwd", "/media/hls", "/mediaclip.ts" })
        EXPECT_EQ(fetch(server.url(QString::fromLatin1(path))).status, 404) << path;
}

TEST_F(FakeHttpServerTest, RoutesAnswerWithStatusHeadersAndGzipBodies)
{
    const QByteArray json = R"([{"stream_id":1,"name":"TRT 1"}])";
    // The handler sees the parsed query: only action=get_live_streams gets the gzipped list, and
    // anything else gets a 401.
    server.onGet(QStringLiteral("/player_api.php"), [&](const FakeRequest &r) {
        if (r.query.queryItemValue(QStringLiteral("action")) == QLatin1String("get_live_streams")) {
            FakeResponse response = FakeResponse::json(json);
            response.gzip = true;
            response.headers.insert("X-Test", "yes");
            return response;
        }
        return FakeResponse::json("{}", 401);
    });
    // Echoes the posted body with a 201, so both the body and the status are shown to reach the
    // client.
    server.onPost(QStringLiteral("/login"),
        [](const FakeRequest &r) { return FakeResponse::text("got " + r.body, "text/plain", 201); });

    // Qt asks for gzip and inflates it; the header shows it was compressed.
    const Fetched gz
        = fetch(server.url(QStringLiteral("/player_api.php?username=u&password=p&action=get_live_streams")));
    EXPECT_EQ(gz.status, 200);
    EXPECT_EQ(gz.body, json);
    EXPECT_EQ(gz.header("Content-Encoding"), "gzip");
    EXPECT_EQ(gz.header("Content-Type"), "application/json");
    EXPECT_EQ(gz.header("X-Test"), "yes");

    // Without `gzip` the body goes out as it is, whatever the client accepts.
    server.onGet(QStringLiteral("/plain"), FakeResponse::json(json));
    const Fetched plain
        = fetch(server.url(QStringLiteral("/plain")), "GET", { { "Accept-Encoding", "gzip, br" } });
    EXPECT_EQ(plain.body, json);
    EXPECT_TRUE(plain.header("Content-Encoding").isEmpty());
    // The length equals the json size, so nothing was compressed on the way.
    EXPECT_EQ(plain.header("Content-Length"), QByteArray::number(json.size()));
    // A Range header does not cut a route's body.
    const Fetched notCut = fetch(server.url(QStringLiteral("/plain")), "GET", { { "Range", "bytes=0-3" } });
    EXPECT_EQ(notCut.status, 200);
    EXPECT_EQ(notCut.body, json);

    // No action parameter, so the handler's fallback answers.
    const Fetched denied = fetch(server.url(QStringLiteral("/player_api.php?username=u&password=bad")));
    EXPECT_EQ(denied.status, 401);
    EXPECT_EQ(denied.body, "{}");

    const Fetched posted = fetch(server.url(QStringLiteral("/login")), "POST",
        { { "Content-Type", "application/json" } }, "{\"u\":1}");
    EXPECT_EQ(posted.status, 201);
    EXPECT_EQ(posted.body, "got {\"u\":1}");
    // A route answers only its method.
    EXPECT_EQ(fetch(server.url(QStringLiteral("/login"))).status, 404);
}

TEST_F(FakeHttpServerTest, DelaysHoldTheAnswerBack)
{
    FakeResponse slow = FakeResponse::json("[]");
    slow.delayMs = 300;
    server.onGet(QStringLiteral("/slow"), slow);
    QElapsedTimer timer;
    timer.start();
    const Fetched f = fetch(server.url(QStringLiteral("/slow")));
    // Only a lower bound: a busy machine can add time but not take any away.
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_EQ(f.status, 200);

    // A client's transfer timeout fires against a slower route.
    slow.delayMs = 2000;
    server.onGet(QStringLiteral("/stalled"), slow);
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(server.url(QStringLiteral("/stalled"))));
    // With no data moving for 200 ms, Qt aborts the reply with OperationCanceledError, long before
    // the 2000 ms answer.
    request.setTransferTimeout(200);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.restart();
    loop.exec();
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    // 1500 leaves room above the 200 ms timeout yet stays below the 2000 ms delay, so a reply that
    // waited for the answer fails.
    EXPECT_LT(timer.elapsed(), 1500);
    delete reply;
}

TEST_F(FakeHttpServerTest, TheRequestLogRecordsEveryRequest)
{
    server.onGet(QStringLiteral("/a"), FakeResponse::json("1"));
    // The query holds a percent-encoded UTF-8 character, which the log is checked below to hold
    // decoded.
    fetch(server.url(QStringLiteral("/a?x=1&y=%C3%A7")), "GET",
        { { "User-Agent", "VLC/3.0.20 LibVLC/3.0.20" } });
    fetch(server.url(QStringLiteral("/a")));
    fetch(server.url(QStringLiteral("/media/film.mp4")), "GET", { { "Range", "bytes=0-1" } });
    fetch(server.url(QStringLiteral("/missing")), "DELETE");

    const QList<FakeRequest> log = server.requests();
    // Four entries in the order sent: the two /a calls, the static file and the unrouted DELETE; a
    // 404 answer is logged too.
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[0].method, QStringLiteral("GET"));
    EXPECT_EQ(log[0].path, QStringLiteral("/a"));
    EXPECT_EQ(log[0].query.queryItemValue(QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(log[0].query.queryItemValue(QStringLiteral("y")), QStringLiteral("ç"));
    // Header lookup ignores case: the client sent User-Agent and the log is asked for user-agent.
    EXPECT_EQ(log[0].header(QStringLiteral("user-agent")), QStringLiteral("VLC/3.0.20 LibVLC/3.0.20"));
    EXPECT_EQ(log[2].header(QStringLiteral("Range")), QStringLiteral("bytes=0-1"));
    EXPECT_EQ(log[3].method, QStringLiteral("DELETE"));
    // Counted by path alone, so /a with and without a query counts twice.
    EXPECT_EQ(server.requestCount(QStringLiteral("/a")), 2);
    EXPECT_EQ(server.requestCount(QStringLiteral("/missing")), 1);
    server.clearRequests();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FakeHttpServerTest, ConcurrentRequestsAreServedInParallel)
{
    // Shared with handler calls that may run at the same time, hence atomics.
    std::atomic<int> inFlight { 0 };
    std::atomic<int> maxInFlight { 0 };
    server.onGet(QStringLiteral("/p"), [&](const FakeRequest &) {
        const int now = ++inFlight;
        int seen = maxInFlight.load();
        // Raises maxInFlight to `now` unless a larger value is already stored; a failed
        // compare_exchange_weak reloads `seen` and tries again.
        while (now > seen && !maxInFlight.compare_exchange_weak(seen, now)) { }
        FakeResponse r = FakeResponse::json("{}");
        r.delayMs = 200;
        return r;
    });
    server.on(QStringLiteral("GET"), QStringLiteral("/p-done"),
        [](const FakeRequest &) { return FakeResponse::json("{}"); });
    QNetworkAccessManager manager;
    QList<QNetworkReply *> replies;
    // All four requests start before the loop runs; the manager may open several connections to
    // one host, so they can be in flight together.
    for (int i = 0; i < 4; ++i)
        replies << manager.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/p?i=%1").arg(i)))));
    QEventLoop loop;
    int finished = 0;
    for (QNetworkReply *r : replies)
        QObject::connect(r, &QNetworkReply::finished, &loop, [&] {
            if (++finished == 4)
                loop.quit();
        });
    QElapsedTimer timer;
    timer.start();
    loop.exec();
    // Four 200 ms delays one after another take at least 800 ms; under 700 shows they overlapped.
    EXPECT_LT(timer.elapsed(), 700);
    EXPECT_GE(maxInFlight.load(), 2);
    qDeleteAll(replies);
}

TEST_F(FakeHttpServerTest, TricklesSendTheBodyInTimedPieces)
{
    const QByteArray body = pattern(1000);
    struct Case
    {
        const char *name;
        bool gzip;
    };
    for (const Case c : { Case { "plain", false }, Case { "gzip", true } }) {
        SCOPED_TRACE(c.name);
        FakeResponse trickle = FakeResponse::text(body);
        trickle.gzip = c.gzip;
        trickle.trickleBytes = c.gzip ? 50 : 100;
        trickle.trickleIntervalMs = 40;
        server.onGet(QStringLiteral("/trickle"), trickle);

        // The pieces arrive one by one, each after the interval.
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/trickle")))));
        int reads = 0;
        // Each readyRead counts one arrival; three or more show the body did not come in one
        // piece.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&reads] { ++reads; });
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        loop.exec();
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        EXPECT_EQ(reply->readAll(), body);
        EXPECT_GE(reads, 3);
        // Time is checked only for the plain body, whose piece count follows from its size; the
        // compressed size is not fixed in advance.
        if (!c.gzip) {
            EXPECT_GE(timer.elapsed(), 9 * 40); // ten pieces, nine waits
        }
        delete reply;
    }
}

TEST_F(FakeHttpServerTest, StreamsMakeTheBodyWhileSendingAndMayNeverEnd)
{
    // A finite stream: its pieces in order, then the end.
    FakeResponse counted;
    counted.contentType = "text/plain";
    // Called with the bytes sent so far: offsets 0, 10 and 20 give ten copies of 0, 1 and 2, and
    // the empty piece at 30 ends the body.
    counted.stream = [](qint64 offset) {
        return offset < 30 ? QByteArray::number(offset / 10).repeated(10) : QByteArray();
    };
    server.onGet(QStringLiteral("/counted"), counted);
    const Fetched f = fetch(server.url(QStringLiteral("/counted")));
    EXPECT_EQ(f.body, QByteArray("0000000000") + "1111111111" + "2222222222");

    // Endless ones, plain and compressed on the fly (with numbers, which
    // inflate at an ordinary ratio: Qt gives up on steep ones by itself).
    // The client stops reading, and the server lets go of them (the
    // destructor would hang otherwise).
    FakeResponse numbers;
    numbers.stream = [](qint64 offset) {
        QByteArray block;
        // Blocks of at least 8192 bytes, their numbers starting from the offset asked for.
        for (qint64 n = offset; block.size() < 8192; ++n)
            block += QByteArray::number(n * 7919 % 1000003) + ',';
        return block;
    };
    numbers.gzip = true;
    // The expected start comes from the generator itself, so a change to it keeps the check in
    // step.
    const QByteArray firstNumbers = numbers.stream(0).left(40);
    struct Case
    {
        const char *name;
        FakeResponse response;
        QByteArray start;
    };
    // The plain start expects the head once and then the body repeated, shown by digits going past
    // the first ten.
    const Case cases[] = {
        { "plain", FakeResponse::endless("head:", "0123456789"), "head:0123456789012" },
        { "gzip", numbers, firstNumbers },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.onGet(QStringLiteral("/endless"), c.response);
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/endless")))));
        // Qt's network thread would otherwise read on at full speed and
        // queue more for this thread than it reads, gigabytes of it on a
        // busy machine, before the loop below gets to stop.
        reply->setReadBufferSize(64 * 1024);
        QByteArray received;
        QEventLoop loop;
        QMetaObject::Connection reading;
        // Past 256 KiB the connection is cut before quitting, so no further readyRead appends
        // after the loop ends.
        reading = QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            received += reply->readAll();
            if (received.size() > 256 * 1024) {
                QObject::disconnect(reading);
                loop.quit();
            }
        });
        // finished also ends the loop, so a stream that ends or fails reaches the checks below and
        // does not hang.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        ASSERT_GT(received.size(), 256 * 1024);
        EXPECT_TRUE(received.startsWith(c.start));
        delete reply;
    }
}
