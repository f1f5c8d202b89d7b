// Downloading playlists: headers, statuses, time limits, cancellation,
// failures of the body; the whole-text variant; the error texts.

#include "shared/providers/M3UParserService.h"
#include "shared/providers/M3UStreamParser.h"
#include "tests/support/FakeHttpServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <variant>
#include "TestPaths.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The directory macro is joined by literal concatenation, so it has to expand to a string literal.
QString fixturePath(const QString &name)
{
    return QStringLiteral(ZUMLI_FIXTURES_DIR "/m3u/") + name;
}

// A fixture that cannot be opened yields an empty array, so it shows up later as count or error
// mismatches rather than here.
QByteArray fixture(const QString &name)
{
    QFile file(fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Result = std::variant<M3UPlaylistData, std::exception_ptr>;

// QCoro's waitFor does not come back from a task that throws: wait for a
// wrapper that catches.
QCoro::Task<Result> captured(QCoro::Task<M3UPlaylistData> task)
{
    std::exception_ptr error;
    try {
        // The await sits inside the try, so an exception thrown by the download task lands in the
        // catch below.
        M3UPlaylistData data = co_await task;
        co_return data;
    } catch (...) {
        error = std::current_exception(); // (no co_return inside a handler)
    }
    // As a Result: QCoro stores a bare exception_ptr given to co_return as
    // a thrown exception.
    co_return Result(error);
}

// waitFor runs an event loop until the task ends, so the fake server and QTimer callbacks in the
// same thread are still served. A default token never requests a stop.
Result download(M3UParserService &service, const QUrl &url, std::stop_token stop = {})
{
    return QCoro::waitFor(captured(service.parsePlaylist(url, std::move(stop))));
}

// On failure this records a test failure with the message and returns empty data, so count checks
// fail too rather than crashing. An exception not derived from std::exception escapes this
// function.
M3UPlaylistData dataOf(const Result &result)
{
    if (const auto *error = std::get_if<std::exception_ptr>(&result)) {
        try {
            std::rethrow_exception(*error);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "download failed: " << e.what();
        }
        return {};
    }
    return std::get<M3UPlaylistData>(result);
}

// Returns a copy of the error only when the result holds an exception of type E; success and any
// other exception type both give nullopt.
template<typename E> std::optional<E> errorOf(const Result &result)
{
    const auto *error = std::get_if<std::exception_ptr>(&result);
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(*error);
    } catch (const E &e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}

// As the transfer tests use them: requestTimeout bounds the wait for data, and resourceTimeout
// bounds the whole transfer.
M3UParserService::Options quickLimits(std::chrono::milliseconds request, std::chrono::milliseconds resource)
{
    M3UParserService::Options options;
    options.requestTimeout = request;
    options.resourceTimeout = resource;
    return options;
}

} // namespace

// Exactly one request must reach the server, and both headers are compared as whole strings.
TEST(M3UParserServiceTest, DownloadSendsThePlaylistHeadersAndParsesTheBody)
{
    FakeHttpServer server;
    server.onGet(u"/get.php"_s, FakeResponse::text(fixture(u"mixed.m3u"_s), "audio/x-mpegurl"));
    M3UParserService service;
    const M3UPlaylistData data = dataOf(download(service, QUrl(server.url(u"/get.php"_s))));

    EXPECT_EQ(data.epgURL, u"http://epg.example.com/a.xml"_s);
    EXPECT_EQ(data.channels.size(), 6);
    EXPECT_EQ(data.movies.size(), 2);
    ASSERT_EQ(data.series.size(), 1);
    EXPECT_EQ(data.series[0].id, u"m3u_series_11"_s);
    EXPECT_EQ(data.channelCategories.size(), 3);

    ASSERT_EQ(server.requests().size(), 1);
    const FakeRequest request = server.requests().first();
    EXPECT_EQ(request.header(u"User-Agent"_s), u"VLC/3.0.20 LibVLC/3.0.20"_s);
    EXPECT_EQ(request.header(u"Accept"_s),
        u"application/vnd.apple.mpegurl, audio/x-mpegurl, audio/mpegurl, application/x-mpegurl, */*"_s);
}

// A 302 leads to a gzip-compressed body. The counts show the body was decoded, and requestCount
// shows the target was fetched exactly once.
TEST(M3UParserServiceTest, CompressedAndRedirectedPlaylistsAreRead)
{
    FakeHttpServer server;
    FakeResponse gzip = FakeResponse::text(fixture(u"mixed.m3u"_s), "audio/x-mpegurl");
    gzip.gzip = true;
    server.onGet(u"/list.m3u"_s, gzip);
    FakeResponse redirect = FakeResponse::text("", "text/plain", 302);
    redirect.headers.insert("Location", server.url(u"/list.m3u"_s).toUtf8());
    server.onGet(u"/get.php"_s, redirect);
    M3UParserService service;

    const M3UPlaylistData data = dataOf(download(service, QUrl(server.url(u"/get.php"_s))));
    EXPECT_EQ(data.channels.size(), 6);
    EXPECT_EQ(data.movies.size(), 2);
    EXPECT_EQ(server.requestCount(u"/list.m3u"_s), 1);
}

// Each status gets its own text; 410 falls back to the generic form.
TEST(M3UParserServiceTest, StatusOutsideSuccessFailsWithItsTextBeforeAnyLine)
{
    struct Case
    {
        int status;
        QString text;
    };
    const Case cases[] = {
        { 401, u"Giriş reddedildi (HTTP 401) — kullanıcı adı/şifreni veya abonelik durumunu kontrol et."_s },
        { 403, u"Giriş reddedildi (HTTP 403) — kullanıcı adı/şifreni veya abonelik durumunu kontrol et."_s },
        { 404, u"Adres bulunamadı (HTTP 404) — link doğru mu, panel hala aktif mi?"_s },
        { 429,
            u"Çok fazla istek (HTTP 429) — provider seni geçici olarak limitledi, birkaç dakika bekle."_s },
        { 503, u"Provider sunucu hatası (HTTP 503) — biraz sonra tekrar dene."_s },
        { 512,
            u"Provider isteği reddetti (HTTP 512). Olası sebepler: aboneliğin başka cihazda açık, max "
            u"bağlantı limiti "
            u"aşılmış, ya da provider bu uygulamayı tanımıyor. Aynı bilgilerle 'Xtream Codes' seçeneğiyle eklemeyi dene."_s },
        { 410, u"Sunucu hatası (HTTP 410)"_s },
    };
    FakeHttpServer server;
    M3UParserService service;
    // One server and one service serve every case, each under its own path.
    for (const Case &c : cases) {
        const QString path = u"/status/"_s + QString::number(c.status);
        // The body is a playlist: it must not be read.
        server.onGet(path, FakeResponse::text(fixture(u"mixed.m3u"_s), "audio/x-mpegurl", c.status));
        const auto error = errorOf<M3UError>(download(service, QUrl(server.url(path))));
        ASSERT_TRUE(error.has_value()) << c.status;
        EXPECT_EQ(error->kind(), M3UError::Kind::httpError);
        EXPECT_EQ(error->statusCode(), c.status);
        EXPECT_EQ(error->errorDescription(), c.text) << c.status;
    }
}

// Error kinds map to fixed texts. 500 and 511 share the server-error text, while 513 and 302 fall
// back to the generic form, and what() returns the UTF-8 bytes of the same text.
TEST(M3UParserServiceTest, EveryErrorCaseHasItsText)
{
    const std::pair<M3UError, QString> cases[] = {
        { M3UError::invalidURL(), u"Geçersiz M3U adresi"_s },
        { M3UError::invalidEncoding(), u"Playlist dosyasının encoding'i okunamadı"_s },
        { M3UError::notM3UFormat(), u"Geçerli bir M3U playlist değil"_s },
        { M3UError::noChannelsFound(), u"Playlist'te kanal bulunamadı"_s },
        { M3UError::httpError(401),
            u"Giriş reddedildi (HTTP 401) — kullanıcı adı/şifreni veya abonelik durumunu kontrol et."_s },
        { M3UError::httpError(500), u"Provider sunucu hatası (HTTP 500) — biraz sonra tekrar dene."_s },
        { M3UError::httpError(511), u"Provider sunucu hatası (HTTP 511) — biraz sonra tekrar dene."_s },
        { M3UError::httpError(513), u"Sunucu hatası (HTTP 513)"_s },
        { M3UError::httpError(302), u"Sunucu hatası (HTTP 302)"_s },
    };
    for (const auto &[error, text] : cases) {
        EXPECT_EQ(error.errorDescription(), text);
        EXPECT_EQ(QString::fromUtf8(error.what()), text);
    }
    // The dash is an em dash between blanks.
    EXPECT_TRUE(M3UError::httpError(404).message().contains(u" \u2014 "_s));
}

// An empty body, a header alone, or an entry with no address line all mean no channels; markup
// without a header means not M3U; bytes that are not text fail on their encoding.
TEST(M3UParserServiceTest, BodiesWithoutEntriesFailWithTheFittingError)
{
    struct Case
    {
        QByteArray body;
        M3UError expected;
    };
    // The last body is built with an explicit length of 10 so the embedded zero bytes are kept
    // rather than ending the literal.
    const Case cases[] = {
        { "#EXTM3U\n", M3UError::noChannelsFound() },
        { "", M3UError::noChannelsFound() },
        { "#EXTM3U\n#EXTINF:-1,Lost\n", M3UError::noChannelsFound() },
        { "<html><body>Panel login</body></html>", M3UError::notM3UFormat() },
        { QByteArray("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10), M3UError::invalidEncoding() },
    };
    FakeHttpServer server;
    M3UParserService service;
    int index = 0;
    for (const Case &c : cases) {
        const QString path = u"/body/"_s + QString::number(index++);
        // Every case uses the same content type, so only the body can separate one error from
        // another.
        server.onGet(path, FakeResponse::text(c.body, "text/html"));
        const auto error = errorOf<M3UError>(download(service, QUrl(server.url(path))));
        ASSERT_TRUE(error.has_value()) << c.body.toStdString();
        EXPECT_EQ(*error, c.expected) << c.body.toStdString();
        EXPECT_EQ(error->errorDescription(), c.expected.errorDescription());
    }
}

TEST(M3UParserServiceTest, AddressesThatCannotBeFetchedAreInvalid)
{
    M3UParserService service;
    // The cases cover an empty URL, a scheme other than http, a relative path, an http address
    // with no host, and one the parser cannot read. All fail as invalidURL without any transfer.
    for (const QUrl &url : { QUrl(), QUrl(u"ftp://h.example.com/list.m3u"_s), QUrl(u"list.m3u"_s),
             QUrl(u"http:///list.m3u"_s), QUrl(u"http://[bad/list.m3u"_s) }) {
        const auto error = errorOf<M3UError>(download(service, url));
        ASSERT_TRUE(error.has_value()) << url.toString().toStdString();
        EXPECT_EQ(*error, M3UError::invalidURL());
    }
}

// These failures arrive as M3UTransferError, which carries the network reply's error, rather than
// as M3UError.
TEST(M3UParserServiceTest, TransferFailuresPassTheNetworkErrorOn)
{
    // No data within the request time limit.
    {
        FakeHttpServer server;
        FakeResponse slow = FakeResponse::text(fixture(u"mixed.m3u"_s));
        // The 700 ms delay exceeds the 200 ms request limit, while the 10 s resource limit is
        // never reached.
        slow.delayMs = 700;
        server.onGet(u"/slow"_s, slow);
        M3UParserService service(quickLimits(200ms, 10s));
        const auto error = errorOf<M3UTransferError>(download(service, QUrl(server.url(u"/slow"_s))));
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->isTimeout());
        EXPECT_FALSE(error->errorDescription().isEmpty());
    }
    // A whole transfer longer than the resource time limit.
    {
        FakeHttpServer server;
        FakeResponse slow = FakeResponse::text(fixture(u"mixed.m3u"_s));
        slow.delayMs = 700;
        server.onGet(u"/slow"_s, slow);
        // The limits are swapped here, so only the 300 ms limit on the whole transfer can end this
        // download.
        M3UParserService service(quickLimits(10s, 300ms));
        const auto error = errorOf<M3UTransferError>(download(service, QUrl(server.url(u"/slow"_s))));
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->isTimeout());
    }
    // Nobody listening.
    {
        QString url;
        {
            // The server is destroyed at the end of this scope, so its address is valid but nobody
            // listens on it, which gives ConnectionRefusedError.
            FakeHttpServer gone;
            url = gone.url(u"/list.m3u"_s);
        }
        M3UParserService service;
        const auto error = errorOf<M3UTransferError>(download(service, QUrl(url)));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), QNetworkReply::ConnectionRefusedError);
    }
}

TEST(M3UParserServiceTest, CancellingTheCallEndsTheDownload)
{
    FakeHttpServer server;
    FakeResponse slow = FakeResponse::text(fixture(u"mixed.m3u"_s));
    slow.delayMs = 700;
    server.onGet(u"/slow"_s, slow);
    M3UParserService service;

    std::stop_source stop;
    // The stop is requested after 50 ms, while the response is still held back for 700 ms.
    QTimer::singleShot(50, [&stop] { stop.request_stop(); });
    const auto error
        = errorOf<M3UTransferError>(download(service, QUrl(server.url(u"/slow"_s)), stop.get_token()));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->isCancellation());

    // Already cancelled before it starts.
    std::stop_source early;
    // A token already stopped must also end as a cancellation, not as a finished download.
    early.request_stop();
    const auto second
        = errorOf<M3UTransferError>(download(service, QUrl(server.url(u"/slow"_s)), early.get_token()));
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->isCancellation());
}

TEST(M3UParserServiceTest, LocalFilesAndConcurrentCallsAreRead)
{
    // (The server outlives the service, whose connections it would otherwise
    // wait for.)
    FakeHttpServer server;
    M3UParserService service;
    // A local file URL is read directly; a missing file fails as a transfer error rather than as
    // an M3U error.
    const M3UPlaylistData local = dataOf(download(service, QUrl::fromLocalFile(fixturePath(u"mixed.m3u"_s))));
    EXPECT_EQ(local.channels.size(), 6);
    const auto missing = errorOf<M3UTransferError>(
        download(service, QUrl::fromLocalFile(fixturePath(u"does-not-exist.m3u"_s))));
    EXPECT_TRUE(missing.has_value());

    // Several downloads at once, each with its own playlist.
    for (int i = 1; i <= 4; ++i) {
        QByteArray body = "#EXTM3U\n";
        // Playlist i holds i·1000 entries, each an EXTINF line followed by its address, so each
        // count identifies which body was parsed.
        for (int k = 0; k < i * 1000; ++k)
            body += "#EXTINF:-1 group-title=\"G\",C " + QByteArray::number(k) + "\nhttp://h/live/"
                + QByteArray::number(k) + ".ts\n";
        const QString path = u"/list"_s + QString::number(i);
        server.onGet(path, FakeResponse::text(body, "audio/x-mpegurl"));
    }
    // All four tasks are created before any is awaited, then awaited in reverse order; counts
    // 4000, 3000, 2000, 1000 show each result belongs to its own call.
    auto all = [&]() -> QCoro::Task<QList<qsizetype>> {
        QCoro::Task<Result> a = captured(service.parsePlaylist(QUrl(server.url(u"/list1"_s))));
        QCoro::Task<Result> b = captured(service.parsePlaylist(QUrl(server.url(u"/list2"_s))));
        QCoro::Task<Result> c = captured(service.parsePlaylist(QUrl(server.url(u"/list3"_s))));
        QCoro::Task<Result> d = captured(service.parsePlaylist(QUrl(server.url(u"/list4"_s))));
        QList<qsizetype> counts;
        for (QCoro::Task<Result> *task : { &d, &c, &b, &a }) {
            Result result = co_await *task;
            counts << dataOf(result).channels.size();
        }
        co_return counts;
    };
    EXPECT_EQ(QCoro::waitFor(all()), (QList<qsizetype> { 4000, 3000, 2000, 1000 }));
}

TEST(M3UParserServiceTest, WholeTextVariantFollowsItsOwnLineRules)
{
    M3UParserService service;
    const QString text = QString::fromUtf8(fixture(u"mixed.m3u"_s));
    // The synchronous whole-text variant needs no network and, as the cases below show, never
    // throws.
    const M3UPlaylistData data = service.parsePlaylistContent(text);
    EXPECT_EQ(data.epgURL, u"http://epg.example.com/a.xml"_s);
    QStringList names;
    for (const Channel &c : data.channels)
        names << c.id + u' ' + c.name;
    // Of two "#EXTINF:" lines before one address, the first is used.
    EXPECT_EQ(names,
        (QStringList { u"m3u_1 TRT 1 HD"_s, u"m3u_3 Show TV"_s, u"m3u_5 Bein Sports 1, HD, Yedek"_s,
            u"m3u_6 Orphan Group"_s, u"m3u_7 Stream 7"_s, u"m3u_8 First Of Two"_s }));
    QStringList categories;
    for (const Category &k : data.channelCategories)
        categories << k.categoryId;
    EXPECT_EQ(categories, (QStringList { u"Ignored First"_s, u"Spor"_s, u"Ulusal"_s }));
    EXPECT_EQ(data.movies.size(), 2);
    ASSERT_EQ(data.series.size(), 1);
    EXPECT_EQ(data.series[0].id, u"m3u_series_11"_s);

    // CR LF gives empty elements between lines, which change nothing.
    const M3UPlaylistData crlf = service.parsePlaylistContent(QString(text).replace(u"\n"_s, u"\r\n"_s));
    EXPECT_EQ(crlf.channels.size(), 6);
    EXPECT_EQ(crlf.channels[5].name, u"First Of Two"_s);

    // The guide address comes from the first element, whatever it holds.
    const M3UPlaylistData noHeader = service.parsePlaylistContent(
        u"playlist url-tvg=\"http://g/1, http://g/2\"\n#EXTINF:-1,A\nhttp://h/1.ts"_s);
    EXPECT_EQ(noHeader.epgURL, u"http://g/1, http://g/2"_s);
    EXPECT_EQ(noHeader.channels.size(), 1);
    // A header that is not the first line gives no guide address.
    EXPECT_FALSE(
        service.parsePlaylistContent(u"#EXTINF:-1,A\n#EXTM3U x-tvg-url=\"http://g\"\nhttp://h/1.ts"_s)
            .epgURL.has_value());

    // Never fails: nothing found is an empty result.
    for (const QString &empty :
        { u""_s, u"#EXTM3U"_s, u"#EXTINF:-1,A"_s, u"#EXTINF:-1,A\n#EXTINF:-1,B\n"_s }) {
        const M3UPlaylistData none = service.parsePlaylistContent(empty);
        EXPECT_TRUE(none.isEmpty()) << empty.toStdString();
        EXPECT_FALSE(none.epgURL.has_value());
        EXPECT_TRUE(none.channelCategories.isEmpty());
    }
}
