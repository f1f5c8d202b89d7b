// Guides from servers that send broken or oversized documents: a badly
// encoded byte, stretches the reader cannot cut, more programmes than a
// guide may hold, programmes long over. Every one either reads as one reader
// would read it or fails with a typed error, and a failed download leaves
// the cached guide as it was.
#include "shared/platform/DownloadTooLargeError.h"
#include "shared/providers/XMLTVDocumentParser.h"
#include "shared/providers/XMLTVError.h"
#include "shared/providers/XMLTVService.h"
#include "shared/services/URLError.h"
#include "tests/providers/XtreamTestSupport.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/TestDirectories.h"

#include <QDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2025, 1, 6), QTime(12, 0), Qt::UTC);

QByteArray xmltvTime(const QDateTime &when)
{
    return when.toUTC().toString(u"yyyyMMddHHmmss"_s).toLatin1() + " +0000";
}

QByteArray programme(
    const QByteArray &channel, const QDateTime &start, const QDateTime &stop, const QByteArray &title)
{
    return "  <programme channel=\"" + channel + "\" start=\"" + xmltvTime(start) + "\" stop=\""
        + xmltvTime(stop) + "\">\n    <title>" + title
        + "</title>\n    <desc>Some words about it.</desc>\n  </programme>\n";
}

// `count` half-hour programmes spread over 40 channels from kNow on.
QByteArray guide(int count, const std::function<QByteArray(int)> &title = {})
{
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    for (int i = 0; i < count; ++i) {
        const QDateTime start = kNow.addSecs(qint64(i / 40) * 1800);
        document += programme("ch" + QByteArray::number(i % 40), start, start.addSecs(1800),
            title ? title(i) : "Show " + QByteArray::number(i));
    }
    return document + "</tv>\n";
}

// What a parse gave: the programme count, or the error's message.
struct Parsed
{
    std::optional<qsizetype> programmes;
    QString error;
    std::optional<XMLTVError::Kind> kind;
};

Parsed parse(
    const QByteArray &document, XMLTVDocumentParser::Options options, qsizetype feedBytes = 64 * 1024)
{
    Parsed parsed;
    try {
        XMLTVDocumentParser parser(options);
        for (qsizetype at = 0; at < document.size(); at += feedBytes)
            parser.feed(QByteArrayView(document).sliced(at, std::min(feedBytes, document.size() - at)));
        qsizetype total = 0;
        for (const auto &list : parser.finish())
            total += list.size();
        parsed.programmes = total;
    } catch (const XMLTVError &e) {
        parsed.error = e.message();
        parsed.kind = e.kind();
    }
    return parsed;
}

class XMLTVHostileGuideTest : public ::testing::Test
{
protected:
    TestDirectories dirs;
    FakeHttpServer server;
    QThreadPool pool;

    void SetUp() override { pool.setMaxThreadCount(3); }

    XMLTVDocumentParser::Options pooled(qsizetype pieceBytes = 4096)
    {
        XMLTVDocumentParser::Options options;
        options.nowSeconds = double(kNow.toSecsSinceEpoch());
        options.pool = &pool;
        options.pieceBytes = pieceBytes;
        return options;
    }

    static XMLTVDocumentParser::Options oneReader()
    {
        XMLTVDocumentParser::Options options;
        options.nowSeconds = double(kNow.toSecsSinceEpoch());
        return options;
    }

    XMLTVService::Options serviceOptions() const
    {
        XMLTVService::Options options;
        options.clock = [] { return kNow; };
        options.cacheDirectory = dirs.cache() + u"/XMLTVCache"_s;
        options.parseThreads = 2;
        return options;
    }

    // The guide at `path`, or the error it failed with.
    static std::variant<XMLTVEPGData, std::exception_ptr> fetch(
        XMLTVService &service, const QUrl &url, bool force = false)
    {
        auto result = QCoro::waitFor(xtreamtest::captured(service.fetch(url, force)));
        service.waitForDiskWork();
        return result;
    }

    template<typename E>
    static std::optional<E> errorOf(const std::variant<XMLTVEPGData, std::exception_ptr> &r)
    {
        const auto *error = std::get_if<std::exception_ptr>(&r);
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(*error);
        } catch (const E &e) {
            return e;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "another error: " << e.what();
        }
        return std::nullopt;
    }

    QStringList cacheFiles() const { return QDir(dirs.cache() + u"/XMLTVCache"_s).entryList(QDir::Files); }
};

} // namespace

TEST_F(XMLTVHostileGuideTest, ABadlyEncodedByteFailsThePooledPathAsItFailsOneReader)
{
    // "E7 D6" is no UTF-8 sequence; it stands in the title of a programme
    // in the middle, so the pieces before and after it read well.
    const QByteArray broken = guide(3000,
        [](int i) { return i == 1700 ? QByteArray("Caf\xE7\xD6 Show") : "Show " + QByteArray::number(i); });
    const Parsed single = parse(broken, oneReader());
    ASSERT_FALSE(single.programmes) << "one reader read " << *single.programmes;
    ASSERT_EQ(single.kind, XMLTVError::Kind::parseFailed);
    for (const qsizetype pieceBytes : { qsizetype(2048), qsizetype(64 * 1024), qsizetype(1 << 20) }) {
        SCOPED_TRACE(pieceBytes);
        const Parsed pieces = parse(broken, pooled(pieceBytes));
        EXPECT_FALSE(pieces.programmes) << "the pieces gave " << *pieces.programmes;
        EXPECT_EQ(pieces.error, single.error);
    }

    // Through the service (its pooled path): an error, nothing cached.
    server.onGet(u"/broken.xml"_s, FakeResponse::text(broken, "application/xml"));
    XMLTVService service(serviceOptions());
    const auto result = fetch(service, QUrl(server.url(u"/broken.xml"_s)));
    const auto error = errorOf<XMLTVError>(result);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), XMLTVError::Kind::parseFailed);
    EXPECT_EQ(error->message(), single.error);
    EXPECT_TRUE(cacheFiles().isEmpty());

    // The same guide without the bad byte reads whole both ways.
    const QByteArray sound = guide(3000);
    EXPECT_EQ(parse(sound, oneReader()).programmes, 3000);
    EXPECT_EQ(parse(sound, pooled()).programmes, 3000);
}

TEST_F(XMLTVHostileGuideTest, BlanksBetweenAndAfterElementsAreNeverHeldWhole)
{
    // 8 MiB of blanks between two programmes and 8 MiB after the root,
    // with a stretch bound of 1 MiB: read as one reader reads them, while
    // the cutter never holds much more than its bound.
    const QByteArray blanks(8 << 20, ' ');
    const QByteArray document = "<tv>\n" + programme("a", kNow, kNow.addSecs(1800), "One") + blanks
        + programme("b", kNow, kNow.addSecs(1800), "Two") + "</tv>" + blanks;
    XMLTVDocumentParser::Options options = pooled(64 * 1024);
    options.maxStretchBytes = 1 << 20;
    constexpr qsizetype feedBytes = 256 * 1024;
    XMLTVDocumentParser parser(options);
    qsizetype mostHeld = 0;
    for (qsizetype at = 0; at < document.size(); at += feedBytes) {
        parser.feed(QByteArrayView(document).sliced(at, std::min(feedBytes, document.size() - at)));
        mostHeld = std::max(mostHeld, parser.bufferedBytes());
    }
    EXPECT_LE(mostHeld, options.maxStretchBytes + feedBytes);
    const XMLTVEPGData::Programmes programmes = parser.finish();
    EXPECT_EQ(programmes.value(u"a"_s).size(), 1);
    EXPECT_EQ(programmes.value(u"b"_s).size(), 1);
    EXPECT_EQ(parse(document, oneReader()).programmes, 2);
}

TEST_F(XMLTVHostileGuideTest, StretchesThatCannotBeCutFailOnceTheyPassTheBound)
{
    struct Case
    {
        const char *what;
        QByteArray start; // after "<tv>" and one sound programme
        char filler;
        QString expected; // empty: the error one reader gives for the start
    };
    const Case cases[] = {
        { "a malformed tag, then endless bytes", "<programme channel=\"c\" <<title>", 'x', {} },
        { "a programme that never ends", "<programme channel=\"c\" start=\"1\" stop=\"2\"><desc>", 'a',
            u"EPG dosyası okunamadı: An element is longer than the limit of 1048576 bytes."_s },
        { "a comment that never ends", "<!-- ", 'c',
            u"EPG dosyası okunamadı: An element is longer than the limit of 1048576 bytes."_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray start = "<tv>\n" + programme("a", kNow, kNow.addSecs(1800), "One") + c.start;
        QString expected = c.expected;
        if (expected.isEmpty()) {
            const Parsed single = parse(start, oneReader());
            ASSERT_FALSE(single.programmes);
            expected = single.error;
        }
        XMLTVDocumentParser::Options options = pooled();
        options.maxStretchBytes = 1 << 20;
        XMLTVDocumentParser parser(options);
        const QByteArray filler(64 * 1024, c.filler);
        QString error;
        qsizetype fed = 0;
        try {
            parser.feed(start);
            // Without a bound this would go on as long as bytes come.
            for (; fed < (16 << 20); fed += filler.size())
                parser.feed(filler);
        } catch (const XMLTVError &e) {
            error = e.message();
        }
        EXPECT_EQ(error, expected);
        EXPECT_LE(fed, 2 * options.maxStretchBytes);
    }

    // Through the service: a malformed element followed by endless bytes
    // fails as a malformed document, not as a transfer past its limits.
    FakeResponse endless = FakeResponse::endless(
        "<tv>\n" + programme("a", kNow, kNow.addSecs(1800), "One") + "<programme channel=\"c\" <<title>",
        "x");
    server.onGet(u"/endless.xml"_s, endless);
    // A small bound, so that the verdict comes after a megabyte: reading the
    // default 64 MB on a busy machine can outlast the fake server's patience
    // with a slow reader, which ends the transfer first.
    XMLTVService::Options options = serviceOptions();
    options.maxStretchBytes = 1 << 20;
    XMLTVService service(options);
    const auto error = errorOf<XMLTVError>(fetch(service, QUrl(server.url(u"/endless.xml"_s))));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), XMLTVError::Kind::parseFailed);
    EXPECT_TRUE(cacheFiles().isEmpty());
}

TEST_F(XMLTVHostileGuideTest, AGuidePastItsProgrammeBoundFailsAndTheCachedGuideStays)
{
    XMLTVService::Options options = serviceOptions();
    options.maxProgrammes = 1000;

    struct Case
    {
        const char *what;
        QString path;
        FakeResponse response;
    };
    FakeResponse plain = FakeResponse::text(guide(1001), "application/xml");
    // A small gzip file whose programmes go on without end (all of them
    // inside the retention window).
    FakeResponse endlessGzip;
    endlessGzip.contentType = "application/gzip";
    endlessGzip.gzipFile = true;
    endlessGzip.stream = [](qint64 offset) {
        if (offset == 0)
            return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n");
        QByteArray block;
        for (int i = 0; i < 200; ++i)
            block += programme("ch", kNow, kNow.addSecs(1800), "Again");
        return block;
    };
    const Case cases[] = {
        { "one programme too many", u"/big.xml"_s, plain },
        { "endless programmes in a gzip file", u"/endless.xml.gz"_s, endlessGzip },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QUrl url(server.url(c.path));
        // A guide of the address is cached first.
        server.onGet(c.path, FakeResponse::text(guide(10), "application/xml"));
        if (c.path.endsWith(u".gz"_s)) {
            FakeResponse small = FakeResponse::text(guide(10), "application/gzip");
            small.gzipFile = true;
            server.onGet(c.path, small);
        }
        {
            XMLTVService service(options);
            ASSERT_TRUE(std::holds_alternative<XMLTVEPGData>(fetch(service, url)));

            server.onGet(c.path, c.response);
            const auto error = errorOf<XMLTVError>(fetch(service, url, true));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind(), XMLTVError::Kind::tooManyProgrammes);
            EXPECT_EQ(error->message(), u"EPG dosyası çok büyük: 1000 programdan fazlası var."_s);

            // The guide held before is still served, from memory ...
            const auto kept = fetch(service, url);
            ASSERT_TRUE(std::holds_alternative<XMLTVEPGData>(kept));
            EXPECT_EQ(std::get<XMLTVEPGData>(kept).programmeCount(), 10);
        }
        // ... and from the disk after a restart.
        XMLTVService restarted(options);
        const auto stored = fetch(restarted, url);
        ASSERT_TRUE(std::holds_alternative<XMLTVEPGData>(stored));
        EXPECT_EQ(std::get<XMLTVEPGData>(stored).programmeCount(), 10);
    }
}

TEST_F(XMLTVHostileGuideTest, ProgrammesThatEndedBeforeTheRetentionWindowAreNotKept)
{
    const QDateTime windowStart = kNow.addDays(-7);
    struct Case
    {
        const char *what;
        QByteArray stop; // of a programme that started a day before it ended
        bool kept;
    };
    const Case cases[] = {
        { "ended eight days ago", xmltvTime(kNow.addDays(-8)), false },
        { "ended as the window began", xmltvTime(windowStart), false },
        { "ended a second into the window", xmltvTime(windowStart.addSecs(1)), true },
        { "ended yesterday", xmltvTime(kNow.addDays(-1)), true },
        { "ends tomorrow", xmltvTime(kNow.addDays(1)), true },
        { "an end that does not read", "yesterday", true },
    };
    QByteArray document = "<tv>\n";
    for (const Case &c : cases) {
        document += "<programme channel=\"c\" start=\"" + xmltvTime(kNow.addDays(-9)) + "\" stop=\"" + c.stop
            + "\"><title>" + c.what + "</title></programme>\n";
    }
    document += "</tv>\n";
    server.onGet(u"/window.xml"_s, FakeResponse::text(document, "application/xml"));

    // Dropped programmes do not count against the bound.
    XMLTVService::Options options = serviceOptions();
    options.maxProgrammes = 4;
    XMLTVService service(options);
    const auto result = fetch(service, QUrl(server.url(u"/window.xml"_s)));
    ASSERT_TRUE(std::holds_alternative<XMLTVEPGData>(result));
    QStringList titles;
    for (const EPGItem &item : XMLTVService::programsForChannel(u"c"_s, std::get<XMLTVEPGData>(result)))
        titles << item.title;
    QStringList expected;
    for (const Case &c : cases) {
        if (c.kept)
            expected << QString::fromLatin1(c.what);
    }
    EXPECT_EQ(titles, expected);
}

TEST_F(XMLTVHostileGuideTest, ACompressedTransferThatInflatesWithoutEndStopsAtOnce)
{
    // "Content-Encoding: gzip" over programmes without end: the network
    // layer inflates it and gives up far past any sound ratio. The download
    // must end then, not wait for a time limit.
    FakeResponse endless = FakeResponse::endless("<tv>\n", programme("c", kNow, kNow.addSecs(1800), "Again"));
    endless.gzip = true;
    server.onGet(u"/bomb.xml"_s, endless);
    XMLTVService::Options options = serviceOptions();
    options.requestTimeout = std::chrono::seconds(30);
    options.resourceTimeout = std::chrono::seconds(60);
    options.maxProgrammes = std::numeric_limits<qint64>::max();
    XMLTVService service(options);
    const auto result = fetch(service, QUrl(server.url(u"/bomb.xml"_s)));
    const auto *error = std::get_if<std::exception_ptr>(&result);
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(*error);
    } catch (const URLError &e) {
        EXPECT_NE(e.code(), URLError::Code::timedOut) << e.message().toStdString();
        EXPECT_NE(e.code(), URLError::Code::cancelled) << e.message().toStdString();
    } catch (const DownloadTooLargeError &) { }
    EXPECT_TRUE(cacheFiles().isEmpty());
}
