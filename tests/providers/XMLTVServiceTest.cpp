// The guide service against a fake server: plain and gzip documents,
// failures, merged downloads, the memory and disk caches on an injected
// clock, a restart, forced refreshes and invalidation, and the time limits.

#include "shared/providers/XMLTVService.h"
#include "shared/providers/XMLTVDecompressionError.h"
#include "shared/providers/XMLTVDiskCache.h"
#include "shared/providers/XMLTVError.h"
#include "shared/services/URLError.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/TestDirectories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <zlib.h>

#include <atomic>
#include <exception>
#include "TestPaths.h"

using namespace Qt::StringLiterals;

namespace {

using EPGData = XMLTVService::EPGData;

// The value or the error a task ended with. (Not a std::variant: QCoro
// would take a returned exception_ptr for a failure of the wrapper itself.)
template<typename T> struct Captured
{
    // Holds either a value or an exception; the wrapper returns this struct instead of throwing.
    std::optional<T> value;
    std::exception_ptr error;
};

// Turns a failure of the wrapped task into a returned value, so that QCoro::waitFor always
// finishes normally and the error can be rethrown outside the coroutine.
template<typename T> QCoro::Task<Captured<T>> captured(QCoro::Task<T> task)
{
    try {
        T value = co_await task;
        co_return Captured<T> { std::move(value), nullptr };
    } catch (...) {
        co_return Captured<T> { std::nullopt, std::current_exception() };
    }
}

// Runs the task to completion with QCoro::waitFor, then rethrows its error in the caller's frame.
// The value is dereferenced only when there was no error, so it is then always set.
template<typename T> T await(QCoro::Task<T> task)
{
    Captured<T> outcome = QCoro::waitFor(captured(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

struct Outcome
{
    std::exception_ptr error;
};

// The same capture for tasks that return nothing: an empty Outcome means success.
QCoro::Task<Outcome> capturedVoid(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (...) {
        co_return Outcome { std::current_exception() };
    }
    co_return Outcome {};
}

// Blocks until the task is done and rethrows whatever it failed with.
void awaitDone(QCoro::Task<> task)
{
    if (const Outcome outcome = QCoro::waitFor(capturedVoid(std::move(task))); outcome.error)
        std::rethrow_exception(outcome.error);
}

// The error a task ends with, as type E; fails the test otherwise.
template<typename E, typename T> std::optional<E> errorOf(QCoro::Task<T> task)
{
    // An E is returned; another std::exception fails the test with its text; a throw not derived
    // from std::exception propagates to the test.
    try {
        await(std::move(task));
    } catch (const E &error) {
        return error;
    } catch (const std::exception &other) {
        ADD_FAILURE() << "another error: " << other.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "no error";
    return std::nullopt;
}

// Makes a gzip stream in one pass. Window bits of 16 + MAX_WBITS ask zlib for a gzip header and
// trailer. The output buffer is deflateBound plus 64 bytes of room, so a single Z_FINISH call can
// write everything. The zlib return codes are not checked.
QByteArray gzip(const QByteArray &data)
{
    z_stream z {};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

QByteArray fixture(const char *name)
{
    // Fixtures are read from the xmltv folder under the configured fixtures directory; a missing
    // file throws, failing the test.
    QFile file(QStringLiteral(ZUMLI_FIXTURES_DIR "/xmltv/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing fixture ") + name);
    return file.readAll();
}

QByteArray guideWithTitle(const QByteArray &title)
{
    // A guide with one programme on channel "c", whose title is the given bytes, pasted in
    // unescaped.
    return "<tv><programme channel=\"c\" start=\"20250106120000 +0000\" stop=\"20250106130000 +0000\"><title>"
        + title + "</title></programme></tv>";
}

QString firstTitle(const EPGData &data)
{
    // Yields an empty string when channel "c" is missing or has no programmes.
    const QList<EPGItem> items = data.programsByChannelId().value(u"c"_s);
    return items.isEmpty() ? QString() : items.first().title;
}

class XMLTVServiceTest : public ::testing::Test
{
protected:
    TestDirectories dirs;
    FakeHttpServer server;
    // Every download's updatedAt equals this moment unless a test moves the clock.
    const QDateTime start = QDateTime(QDate(2025, 1, 6), QTime(12, 0), Qt::UTC);
    // Atomic, because the clock lambda reads it while setNow writes it between fetches.
    std::atomic<qint64> nowMsecs { start.toMSecsSinceEpoch() };
    std::unique_ptr<XMLTVService> service;

    void SetUp() override { service = makeService(); }

    XMLTVService::Options options()
    {
        XMLTVService::Options o;
        // The service takes its time only from this lambda, so the freshness tests move it without
        // waiting.
        o.clock = [this] { return QDateTime::fromMSecsSinceEpoch(nowMsecs.load(), Qt::UTC); };
        o.requestTimeout = std::chrono::seconds(10);
        o.resourceTimeout = std::chrono::seconds(20);
        // Two parse threads, so large guides go through the pooled parse.
        o.parseThreads = 2;
        return o;
    }

    std::unique_ptr<XMLTVService> makeService(std::optional<XMLTVService::Options> o = std::nullopt)
    {
        // Without options, it uses the defaults above; tests that change limits pass their own.
        return std::make_unique<XMLTVService>(o ? *o : options());
    }

    void setNow(const QDateTime &when) { nowMsecs = when.toMSecsSinceEpoch(); }
    QUrl url(const QString &path) const { return QUrl(server.url(path)); }

    // Serves `body` at `path` and returns the address.
    QUrl serve(const QString &path, const QByteArray &body, int delayMs = 0)
    {
        // The handler copies the body and the delay, so the response stays fixed after serve
        // returns.
        server.onGet(path, [body, delayMs](const FakeRequest &) {
            FakeResponse response = FakeResponse::text(body, "application/xml");
            response.delayMs = delayMs;
            return response;
        });
        return url(path);
    }

    QString cacheFile(const QUrl &address) const
    {
        // Assumes the service names a file for every key and dereferences the result directly.
        return *service->cacheFilePath(XMLTVService::cacheKey(address));
    }
};

} // namespace

TEST_F(XMLTVServiceTest, PlainAndGzipGuidesFromTheServer)
{
    const QByteArray guide = fixture("sample.xml");
    const QUrl plain = serve(u"/guide.xml"_s, guide);
    // The suffix is upper case: this address checks that ".GZ" is inflated too.
    const QUrl packed = serve(u"/guide.xml.GZ"_s, gzip(guide));
    // Compressed again for the transfer (Content-Encoding), as some servers do.
    server.onGet(u"/twice.xml.gz"_s, [&](const FakeRequest &) {
        FakeResponse response = FakeResponse::text(gzip(guide), "application/gzip");
        // Sets the fake server's gzip flag, so a gzip body is sent compressed a second time for
        // the transfer.
        response.gzip = true;
        return response;
    });
    // An address with a query and no .xml ending, served plain.
    server.onGet(u"/xmltv.php"_s, FakeResponse::text(guide, "application/xml"));

    QList<EPGData> results;
    for (const QUrl &address :
        { plain, packed, url(u"/twice.xml.gz"_s), url(u"/xmltv.php?username=u&password=p"_s) })
        results.append(await(service->fetch(address)));
    for (const EPGData &data : results) {
        // updatedAt is the injected clock's time at download.
        EXPECT_EQ(data.updatedAt(), start);
        ASSERT_EQ(data.programsByChannelId().size(), 2);
        const QList<EPGItem> trt = data.programsByChannelId().value(u"trt1.tr"_s);
        ASSERT_EQ(trt.size(), 2);
        EXPECT_EQ(trt[0].title, u"Akşam Haberleri"_s);
        EXPECT_EQ(trt[1].title, u"Film: Yol & Ötesi"_s);
        EXPECT_EQ(XMLTVService::programsForChannel(u"bbc1.UK"_s, data).size(), 1);
    }

    // Each guide lands in its own file, named by the SHA-256 of its address.
    service->waitForDiskWork();
    const QString folder = dirs.cache() + u"/XMLTVCache"_s;
    // Four addresses give four files, even though their contents are the same.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
    // The expected file name is the hex SHA-256 of the fully encoded address, with ".json" added.
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(plain.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
    EXPECT_EQ(cacheFile(plain), folder + u'/' + name + u".json"_s);
    const auto stored = XMLTVDiskCache::read(cacheFile(plain));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->updatedAt(), start);
    EXPECT_EQ(stored->programmeCount(), 3);
}

TEST_F(XMLTVServiceTest, FailedDownloadsReportTheirErrorAndLeaveNothingCached)
{
    // A 500 status with a body that is not a guide.
    server.onGet(u"/down.xml"_s, FakeResponse::text("oops", "text/plain", 500));
    // The programme is never closed, so parsing fails.
    const QUrl broken = serve(u"/broken.xml"_s, "<tv><programme channel=\"c\"></tv>");
    // A plain XML body served under a .gz address.
    const QUrl notGzip = serve(u"/plain.xml.gz"_s, guideWithTitle("A"));

    const auto http = errorOf<XMLTVError>(service->fetch(url(u"/down.xml"_s)));
    ASSERT_TRUE(http);
    EXPECT_EQ(http->kind(), XMLTVError::Kind::httpError);
    EXPECT_EQ(http->statusCode(), 500);
    EXPECT_EQ(http->message(), u"EPG sunucusu cevap vermedi (HTTP 500)."_s);

    // A path with no handler gets 404 from the fake server.
    const auto missing = errorOf<XMLTVError>(service->fetch(url(u"/nothing-here.xml"_s)));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->statusCode(), 404);

    const auto parse = errorOf<XMLTVError>(service->fetch(broken));
    ASSERT_TRUE(parse);
    EXPECT_EQ(parse->kind(), XMLTVError::Kind::parseFailed);
    EXPECT_TRUE(parse->message().startsWith(u"EPG dosyası okunamadı: "_s)) << parse->message().toStdString();
    // The prefix is 23 characters, so at least two characters of parser detail must follow it.
    EXPECT_GT(parse->message().size(), 24);

    // An address ending in .gz is inflated whatever the body is.
    const auto inflate = errorOf<XMLTVDecompressionError>(service->fetch(notGzip));
    ASSERT_TRUE(inflate);
    EXPECT_EQ(inflate->kind(), XMLTVDecompressionError::Kind::corrupt);

    // Nothing was kept: the next fetch downloads again.
    service->waitForDiskWork();
    EXPECT_TRUE(QDir(dirs.cache() + u"/XMLTVCache"_s).entryList(QDir::Files).isEmpty());
    errorOf<XMLTVError>(service->fetch(url(u"/down.xml"_s)));
    // A second request for the failing address shows that the failure was not cached.
    EXPECT_EQ(server.requestCount(u"/down.xml"_s), 2);
}

TEST_F(XMLTVServiceTest, ConcurrentRequestsShareOneDownload)
{
    const QUrl address = serve(u"/guide.xml"_s, fixture("sample.xml"), 300);
    // Both fetches are started before either is awaited, so the second finds the first download
    // still running. The 300 ms delay keeps it running that long.
    auto both = [](XMLTVService &s, QUrl u) -> QCoro::Task<std::pair<EPGData, EPGData>> {
        QCoro::Task<EPGData> a = s.fetch(u);
        QCoro::Task<EPGData> b = s.fetch(u, /*forceRefresh=*/true); // a forced fetch joins too
        EPGData first = co_await a;
        EPGData second = co_await b;
        co_return std::make_pair(first, second);
    };
    const auto [a, b] = await(both(*service, address));
    // One request on the server: the forced fetch joined the running download instead of starting
    // its own.
    EXPECT_EQ(server.requestCount(u"/guide.xml"_s), 1);
    EXPECT_EQ(a.programmeCount(), 3);
    EXPECT_EQ(b.programmeCount(), 3);
    EXPECT_EQ(a.updatedAt(), b.updatedAt());

    // A failing download fails every caller with the same error, and the
    // next fetch downloads again.
    server.onGet(u"/failing.xml"_s, [](const FakeRequest &) {
        FakeResponse response = FakeResponse::text("no", "text/plain", 503);
        response.delayMs = 300;
        return response;
    });
    auto bothErrors = [](XMLTVService &s, QUrl u) -> QCoro::Task<std::pair<int, int>> {
        // Maps an XMLTVError to its status code, and a success to 0.
        auto status = [](QCoro::Task<EPGData> task) -> QCoro::Task<int> {
            try {
                co_await task;
            } catch (const XMLTVError &error) {
                co_return error.statusCode();
            }
            co_return 0;
        };
        QCoro::Task<int> a = status(s.fetch(u));
        QCoro::Task<int> b = status(s.fetch(u));
        const int first = co_await a;
        const int second = co_await b;
        co_return std::make_pair(first, second);
    };
    const auto [x, y] = await(bothErrors(*service, url(u"/failing.xml"_s)));
    EXPECT_EQ(x, 503);
    EXPECT_EQ(y, 503);
    // Both callers got 503 from a single request.
    EXPECT_EQ(server.requestCount(u"/failing.xml"_s), 1);
    errorOf<XMLTVError>(service->fetch(url(u"/failing.xml"_s)));
    EXPECT_EQ(server.requestCount(u"/failing.xml"_s), 2);
}

TEST_F(XMLTVServiceTest, MemoryEntryIsFreshForExactly24HoursThenTheFileIsTried)
{
    const QUrl address = serve(u"/guide.xml"_s, guideWithTitle("Downloaded"));
    await(service->fetch(address));
    service->waitForDiskWork();
    ASSERT_EQ(server.requestCount(u"/guide.xml"_s), 1);

    // Exactly 86400 seconds after the download, the memory entry is still fresh and nothing is
    // requested.
    setNow(start.addSecs(86400));
    EXPECT_EQ(firstTitle(await(service->fetch(address))), u"Downloaded"_s);
    EXPECT_EQ(server.requestCount(u"/guide.xml"_s), 1);

    // A newer file (written ten hours later) is what the expired memory
    // entry falls back to.
    XMLTVEPGData::Programmes marker;
    EPGItem item;
    item.title = u"From disk"_s;
    marker.insert(u"c"_s, { item });
    // Writes a file stamped ten hours after the download, bypassing the service.
    ASSERT_TRUE(XMLTVDiskCache::write(cacheFile(address), XMLTVEPGData(marker, start.addSecs(36000))));
    // One second past 24 hours, the memory entry is stale. The file is 86401 - 36000 = 50401
    // seconds old, which is fresh.
    setNow(start.addSecs(86401));
    const EPGData fromDisk = await(service->fetch(address));
    EXPECT_EQ(firstTitle(fromDisk), u"From disk"_s);
    EXPECT_EQ(fromDisk.updatedAt(), start.addSecs(36000));
    EXPECT_EQ(server.requestCount(u"/guide.xml"_s), 1);
    // ... and it is kept in memory from now on.
    QFile::remove(cacheFile(address));
    EXPECT_EQ(firstTitle(await(service->fetch(address))), u"From disk"_s);

    // A date in the future counts as fresh.
    setNow(start.addSecs(-3600));
    EXPECT_EQ(firstTitle(await(service->fetch(address))), u"From disk"_s);
    EXPECT_EQ(server.requestCount(u"/guide.xml"_s), 1);

    // Both too old: downloaded again, replacing both.
    setNow(start.addSecs(36000 + 86401));
    EXPECT_EQ(firstTitle(await(service->fetch(address))), u"Downloaded"_s);
    EXPECT_EQ(server.requestCount(u"/guide.xml"_s), 2);
}

TEST_F(XMLTVServiceTest, DiskFileServesAfterARestartUntil24HoursAfterItsDownload)
{
    const QUrl address = serve(u"/guide.xml"_s, guideWithTitle("Downloaded"));
    await(service->fetch(address));
    service.reset(); // waits for the disk queue

    // A new service at 23 hours: empty memory, so the file is read.
    setNow(start.addSecs(23 * 3600));
    service = makeService();
    const EPGData restored = await(service->fetch(address));
    EXPECT_EQ(firstTitle(restored), u"Downloaded"_s);
    EXPECT_EQ(restored.updatedAt(), start); // the stored time, not the load
    EXPECT_EQ(XMLTVService::programsForChannel(u"C"_s, restored).size(), 1); // map rebuilt
    EXPECT_EQ(server.requestCount(u"/guide.xml"_s), 1);

    // 24 h after the download, not after the load: memory and file are stale.
    setNow(start.addSecs(86401));
    await(service->fetch(address));
    EXPECT_EQ(server.requestCount(u"/guide.xml"_s), 2);
    // Waits for the second download's file, stamped start + 86401.
    service->waitForDiskWork();

    // A restart exactly 24 h after that download still uses the file.
    service.reset();
    // Exactly 86400 seconds after that second download: the boundary counts as fresh, so no third
    // request is made.
    setNow(start.addSecs(86401 + 86400));
    service = makeService();
    await(service->fetch(address));
    EXPECT_EQ(server.requestCount(u"/guide.xml"_s), 2);
}

TEST_F(XMLTVServiceTest, UnreadableFilesAreIgnoredAndReplacedByTheNextDownload)
{
    const QUrl address = serve(u"/guide.xml"_s, guideWithTitle("Fresh"));
    // The content is not JSON, lacks the programme map, has a non-numeric time, or has an entry
    // with only an id.
    const QByteArray unreadable[] = {
        "not json",
        R"({"updatedAt": 758000000})",
        R"({"updatedAt": "yesterday", "programsByChannelId": {}})",
        R"({"updatedAt": 758000000, "programsByChannelId": {"c": [{"id": "x"}]}})",
    };
    for (const QByteArray &content : unreadable) {
        SCOPED_TRACE(content.constData());
        // A new service each round empties the memory cache, so the planted file is the first
        // thing tried.
        service = makeService(); // an empty memory cache
        QFile file(cacheFile(address));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        // Server counts add up across rounds, so each round checks for one more request.
        const int before = server.requestCount(u"/guide.xml"_s);
        EXPECT_EQ(firstTitle(await(service->fetch(address))), u"Fresh"_s);
        EXPECT_EQ(server.requestCount(u"/guide.xml"_s), before + 1);
        service->waitForDiskWork();
        const auto stored = XMLTVDiskCache::read(cacheFile(address));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(firstTitle(*stored), u"Fresh"_s);
    }
}

TEST_F(XMLTVServiceTest, ForcedFetchReplacesBothCachesAndInvalidateForgetsThem)
{
    QByteArray body = guideWithTitle("Old");
    // The handler captures body by reference, so later assignments change what the server sends.
    server.onGet(
        u"/guide.xml"_s, [&](const FakeRequest &) { return FakeResponse::text(body, "application/xml"); });
    const QUrl address = url(u"/guide.xml"_s);
    EXPECT_EQ(firstTitle(await(service->fetch(address))), u"Old"_s);

    body = guideWithTitle("New");
    // Without force, the cached "Old" is returned although the server now sends "New".
    EXPECT_EQ(firstTitle(await(service->fetch(address))), u"Old"_s);
    EXPECT_EQ(firstTitle(await(service->fetch(address, true))), u"New"_s);
    EXPECT_EQ(firstTitle(await(service->fetch(address))), u"New"_s);
    service->waitForDiskWork();
    EXPECT_EQ(firstTitle(*XMLTVDiskCache::read(cacheFile(address))), u"New"_s);
    // Only the initial and the forced fetch reached the server.
    EXPECT_EQ(server.requestCount(u"/guide.xml"_s), 2);

    // Invalidating removes the file and the memory entry, so the next fetch downloads again.
    awaitDone(service->invalidate(address));
    EXPECT_FALSE(QFileInfo::exists(cacheFile(address)));
    body = guideWithTitle("Newest");
    EXPECT_EQ(firstTitle(await(service->fetch(address))), u"Newest"_s);
    EXPECT_EQ(server.requestCount(u"/guide.xml"_s), 3);
}

TEST_F(XMLTVServiceTest, AGuideWithoutProgrammesIsCachedLikeAnyOther)
{
    const QUrl address = serve(u"/empty.xml"_s, "<?xml version=\"1.0\"?><tv generator-info-name=\"x\"></tv>");
    EXPECT_TRUE(await(service->fetch(address)).programsByChannelId().isEmpty());
    EXPECT_TRUE(await(service->fetch(address)).programsByChannelId().isEmpty());
    // The empty guide came from cache on the second fetch.
    EXPECT_EQ(server.requestCount(u"/empty.xml"_s), 1);
}

TEST_F(XMLTVServiceTest, AGzipBombFailsCleanlyAtTheLimit)
{
    XMLTVService::Options o = options();
    // A 2 MB inflation limit against 32 MB of spaces, which gzip packs into a small body.
    o.maxInflatedBytes = 2 * 1024 * 1024;
    service = makeService(o);
    QByteArray inflated = "<tv><programme channel=\"c\" start=\"a\" stop=\"b\"><title>";
    inflated += QByteArray(32 * 1024 * 1024, ' ');
    inflated += "</title></programme></tv>";
    const QUrl address = serve(u"/bomb.xml.gz"_s, gzip(inflated));
    const auto error = errorOf<XMLTVDecompressionError>(service->fetch(address));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), XMLTVDecompressionError::Kind::tooLarge);
    EXPECT_EQ(error->message(), u"EPG dosyası açıldığında çok büyük: 2 MB sınırı aşıldı."_s);
    service->waitForDiskWork();
    // The failed inflation left no file.
    EXPECT_FALSE(QFileInfo::exists(cacheFile(address)));
}

TEST_F(XMLTVServiceTest, TransferFailuresAreUrlErrors)
{
    XMLTVService::Options o = options();
    // A 200 ms request limit against a 900 ms server delay.
    o.requestTimeout = std::chrono::milliseconds(200);
    service = makeService(o);
    const auto silent = errorOf<URLError>(service->fetch(serve(u"/slow.xml"_s, guideWithTitle("A"), 900)));
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->code(), URLError::Code::timedOut);

    o.requestTimeout = std::chrono::seconds(10);
    // The request limit is ample now; the 300 ms limit on the whole transfer trips on the same 900
    // ms delay.
    o.resourceTimeout = std::chrono::milliseconds(300);
    service = makeService(o);
    const auto whole = errorOf<URLError>(service->fetch(url(u"/slow.xml"_s)));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->code(), URLError::Code::timedOut);

    // Nobody listens on this port.
    QTcpServer probe;
    // Takes a free local port and closes it again, so the connection is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const auto refused
        = errorOf<URLError>(service->fetch(QUrl(u"http://127.0.0.1:%1/guide.xml"_s.arg(port))));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), URLError::Code::other);
}

TEST_F(XMLTVServiceTest, LargeGuidesAreReadInPiecesAsTheyArrive)
{
    // About 6 MB: several pieces for the parsing threads, and more than the
    // transfer's read buffer.
    QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    // 200 channels of 96 programmes each. p / 96 is always 0, so the day is always 6. The hour is
    // p / 4 and the minute is (p % 4) * 15; for example, p = 5 gives "20250106011500 +0300". start
    // and stop are equal.
    for (int c = 0; c < 200; ++c) {
        for (int p = 0; p < 96; ++p) {
            const QByteArray start
                = QString::asprintf("202501%02d%02d%02d00 +0300", 6 + p / 96, (p / 4) % 24, (p % 4) * 15)
                      .toLatin1();
            body += "<programme start=\"" + start + "\" stop=\"" + start + "\" channel=\"ch"
                + QByteArray::number(c) + "\"><title>Program " + QByteArray::number(p) + "</title><desc>"
                + QByteArray(200, 'd') + "</desc></programme>\n";
        }
    }
    body += "</tv>\n";
    // Checks that the body really exceeds 5 MB, so the sizes above stay meaningful.
    ASSERT_GT(body.size(), 5 * 1024 * 1024);
    const QString path = dirs.root() + u"/large.xml.gz"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gzip(body));
    file.close();

    for (const QUrl &address :
        { serve(u"/large.xml"_s, body), serve(u"/large.xml.gz"_s, gzip(body)), QUrl::fromLocalFile(path) }) {
        SCOPED_TRACE(address.toString().toStdString());
        const EPGData data = await(service->fetch(address));
        ASSERT_EQ(data.programsByChannelId().size(), 200);
        EXPECT_EQ(data.programmeCount(), 200 * 96);
        const QList<EPGItem> ch7 = data.programsByChannelId().value(u"ch7"_s);
        ASSERT_EQ(ch7.size(), 96);
        for (int p = 0; p < 96; ++p) // in document order
            EXPECT_EQ(ch7[p].title, u"Program %1"_s.arg(p));
    }
}

TEST_F(XMLTVServiceTest, AFileAddressHasNoStatusToCheck)
{
    // A local file address is read with no HTTP status to check.
    const EPGData data
        = await(service->fetch(QUrl::fromLocalFile(QStringLiteral(ZUMLI_FIXTURES_DIR "/xmltv/sample.xml"))));
    EXPECT_EQ(data.programmeCount(), 3);
}

TEST_F(XMLTVServiceTest, DestroyingTheServiceFailsTheCallersOfARunningDownload)
{
    const QUrl address = serve(u"/guide.xml"_s, guideWithTitle("A"), 800);
    // Shared, so the test can read what the coroutine stored after the coroutine has finished.
    auto outcome = std::make_shared<std::optional<Captured<EPGData>>>();
    // The lambda captures nothing and takes its arguments by value, so the coroutine frame owns
    // copies that outlive the call.
    auto run = [](XMLTVService &s, QUrl u, decltype(outcome) out) -> QCoro::Task<> {
        QCoro::Task<Captured<EPGData>> task = captured(s.fetch(u));
        *out = co_await task;
    };
    QCoro::Task<> running = run(*service, address, outcome);
    // Let the request reach the server, then go away.
    QElapsedTimer wait;
    wait.start();
    // Pumps events until the request reaches the server, for at most 5 seconds; the 800 ms delay
    // keeps the download running meanwhile.
    while (server.requestCount(u"/guide.xml"_s) == 0 && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Destroys the service while the download is still in progress.
    service.reset();
    // The waiting caller must finish, ending with a URLError of code cancelled.
    awaitDone(std::move(running));
    ASSERT_TRUE(outcome->has_value());
    ASSERT_TRUE((*outcome)->error);
    try {
        std::rethrow_exception((*outcome)->error);
    } catch (const URLError &e) {
        EXPECT_EQ(e.code(), URLError::Code::cancelled);
    } catch (...) {
        ADD_FAILURE() << "another error";
    }
}
