// Reading XMLTV documents into programme entries: the rules for each
// programme, the time formats, reading in pieces on worker threads, and the
// gzip inflation with its size limit.

#include "shared/providers/XMLTVDecompressionError.h"
#include "shared/providers/XMLTVDocumentParser.h"
#include "shared/providers/XMLTVError.h"
#include "shared/providers/XMLTVGzipInflater.h"
#include "shared/providers/XMLTVSegmentParser.h"
#include "shared/providers/XMLTVService.h"
#include "shared/providers/XMLTVTextPool.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <zlib.h>

#include <ctime>
#include <functional>
#include "TestPaths.h"

using namespace Qt::StringLiterals;

namespace {

// Points the process's time zone at `zone` for the object's lifetime.
class ScopedTimeZone
{
public:
    // Remembers whether TZ was set and its old value before replacing it, so the destructor can
    // bring back exactly the earlier state, including "not set".
    explicit ScopedTimeZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C library reread TZ; without it, local time conversions in the same
        // process would keep using the earlier zone.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // When TZ was not set before, it is removed rather than set to an empty value, so the
        // process is left as it was found.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

// Compresses in one call with gzip framing: 16 + MAX_WBITS asks zlib for a gzip header and trailer
// instead of the zlib wrapper, and the output buffer is deflateBound plus slack so a single
// Z_FINISH can finish.
QByteArray gzip(const QByteArray &data)
{
    z_stream z {};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // total_out is the compressed length, so truncating to it drops the unused room at the end of
    // the buffer.
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// Reads a file from the xmltv folder under ZUMLI_FIXTURES_DIR; a file that cannot be opened
// throws, so the test fails loudly instead of parsing empty data.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZUMLI_FIXTURES_DIR "/xmltv/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing fixture ") + name);
    return file.readAll();
}

// Wraps programme markup in an XML declaration and a tv root, so each case supplies only the
// programmes.
QByteArray document(const QByteArray &programmes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n" + programmes + "\n</tv>\n";
}

// Builds one programme element that always has all three attributes; the children go in verbatim,
// so cases can pass entities, CDATA or broken markup.
QByteArray programme(
    const QByteArray &channel, const QByteArray &start, const QByteArray &stop, const QByteArray &children)
{
    return "<programme channel=\"" + channel + "\" start=\"" + start + "\" stop=\"" + stop + "\">" + children
        + "</programme>\n";
}

// A fixed "now" in Unix seconds: now-playing flags and the retention window are judged against it
// rather than against the wall clock.
const double kNow = QDateTime(QDate(2025, 1, 6), QTime(9, 30), Qt::UTC).toSecsSinceEpoch();

// A null pool means one reader over the whole document; with a pool, pieceBytes sets the size the
// document is cut into, and the default of 1 makes the pieces as small as possible.
XMLTVEPGData::Programmes parse(const QByteArray &doc, QThreadPool *pool = nullptr, qsizetype pieceBytes = 1)
{
    XMLTVDocumentParser::Options options;
    options.nowSeconds = kNow;
    options.pool = pool;
    options.pieceBytes = pieceBytes;
    return XMLTVDocumentParser::parse(doc, options);
}

// The compact table that the guide service keeps, read back as entries.
XMLTVEPGData::Programmes parseTable(const QByteArray &doc, QThreadPool *pool, qsizetype pieceBytes)
{
    // Same options as `parse`, but through the compact table the guide service keeps; the table is
    // turned back into entries so it can be compared with the entry route. The update time passed
    // here plays no part in the comparison.
    XMLTVDocumentParser::Options options;
    options.nowSeconds = kNow;
    options.pool = pool;
    options.pieceBytes = pieceBytes;
    XMLTVDocumentParser parser(options);
    parser.feed(doc);
    return XMLTVEPGData(parser.finishTable(), QDateTime::currentDateTimeUtc()).programsByChannelId();
}

// EXPECT rather than ASSERT: a missing channel is reported and gives an empty list, so the checks
// that follow fail instead of the test stopping.
QList<EPGItem> only(const XMLTVEPGData::Programmes &programmes, const QString &channel)
{
    EXPECT_TRUE(programmes.contains(channel)) << channel.toStdString();
    return programmes.value(channel);
}

// The reader's message and what it comes to of the parse failure that
// `run` throws.
std::pair<QString, XMLTVError::ParseFault> parseError(const std::function<void()> &run)
{
    // Runs the parse and returns the reader's own message and its fault, after checking that the
    // error is a parse failure and not another kind.
    try {
        run();
    } catch (const XMLTVError &error) {
        EXPECT_EQ(error.kind(), XMLTVError::Kind::parseFailed);
        return { error.parserMessage(), error.parseFault() };
    }
    // Without a throw, the failure is recorded and an empty pair comes back, which matches no real
    // error from the other route.
    ADD_FAILURE() << "no parse error";
    return {};
}

// Every field of two entry lists.
void expectSameEntries(const XMLTVEPGData::Programmes &a, const XMLTVEPGData::Programmes &b)
{
    // Key counts first, then each channel's list entry by entry, so the order within a channel
    // must match too; every field is compared on its own, optionals included.
    ASSERT_EQ(a.keys().size(), b.keys().size());
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        ASSERT_TRUE(b.contains(it.key())) << it.key().toStdString();
        const QList<EPGItem> &x = it.value();
        const QList<EPGItem> &y = b.value(it.key());
        ASSERT_EQ(x.size(), y.size()) << it.key().toStdString();
        for (qsizetype i = 0; i < x.size(); ++i) {
            EXPECT_EQ(x[i].id, y[i].id);
            EXPECT_EQ(x[i].title, y[i].title);
            EXPECT_EQ(x[i].start, y[i].start);
            EXPECT_EQ(x[i].end, y[i].end);
            EXPECT_EQ(x[i].description, y[i].description);
            EXPECT_EQ(x[i].epgId, y[i].epgId);
            EXPECT_EQ(x[i].channelId, y[i].channelId);
            EXPECT_EQ(x[i].startTimestamp, y[i].startTimestamp);
            EXPECT_EQ(x[i].endTimestamp, y[i].endTimestamp);
            EXPECT_EQ(x[i].hasArchive, y[i].hasArchive);
            EXPECT_EQ(x[i].nowPlaying, y[i].nowPlaying);
        }
    }
}

} // namespace

TEST(XMLTVErrorTest, TextsAreTheTurkishOnes)
{
    // The user-facing texts are Turkish and carry the HTTP status; statusCode keeps the number for
    // callers.
    EXPECT_EQ(XMLTVError::httpError(500).message(), u"EPG sunucusu cevap vermedi (HTTP 500)."_s);
    EXPECT_EQ(XMLTVError::httpError(404).statusCode(), 404);
    EXPECT_EQ(XMLTVError::parseFailed(u"Premature end of document."_s, XMLTVError::ParseFault::incomplete).message(),
        u"EPG dosyası okunamadı: Premature end of document."_s);
    // what() gives the same text as message(), as a C string.
    EXPECT_STREQ(XMLTVError::httpError(503).what(), "EPG sunucusu cevap vermedi (HTTP 503).");
    // The limit is shown in MB of 1048576 bytes: 1 << 30 bytes is shown as 1024.
    EXPECT_EQ(XMLTVDecompressionError::tooLarge(qint64(1) << 30).message(),
        u"EPG dosyası açıldığında çok büyük: 1024 MB sınırı aşıldı."_s);
}

TEST(XMLTVParserTest, SampleGuideFirstTitleAndDescriptionCdataEntitiesAndSkippedProgrammes)
{
    // The zone is fixed so that the local start and end texts come out the same on any machine.
    const ScopedTimeZone zone("Europe/Istanbul");
    const auto programmes = parse(fixture("sample.xml"));
    // The channel definitions carry no programmes; the programme without a
    // channel and the one with a blank title are skipped.
    EXPECT_EQ(programmes.size(), 2);
    const QList<EPGItem> trt = only(programmes, u"trt1.tr"_s);
    ASSERT_EQ(trt.size(), 2);
    // Several titles and descriptions: the first of each, not run together.
    EXPECT_EQ(trt[0].title, u"Akşam Haberleri"_s);
    EXPECT_EQ(trt[0].description, u"Günün öne çıkan haberleri."_s);
    EXPECT_EQ(trt[0].start, u"2025-01-06 18:00:00"_s);
    EXPECT_EQ(trt[0].end, u"2025-01-06 19:00:00"_s);
    // The id joins the channel and the raw start attribute, offset included, not the converted
    // local text.
    EXPECT_EQ(trt[0].id, u"trt1.tr-20250106180000 +0300"_s);
    EXPECT_EQ(trt[0].epgId, u"trt1.tr"_s);
    EXPECT_EQ(trt[0].channelId, u"trt1.tr"_s);
    // 18:00 at +0300 is 15:00 UTC; the timestamp does not depend on the local zone.
    EXPECT_EQ(trt[0].startTimestamp, QDateTime(QDate(2025, 1, 6), QTime(15, 0), Qt::UTC).toSecsSinceEpoch());
    // XMLTV carries no archive flag, so it stays absent.
    EXPECT_FALSE(trt[0].hasArchive.has_value());
    // A title given as CDATA is read; entities are decoded.
    EXPECT_EQ(trt[1].title, u"Film: Yol & Ötesi"_s);
    EXPECT_EQ(trt[1].description, u"Bir yol hikâyesi & dostluk."_s);
    const QList<EPGItem> bbc = only(programmes, u"BBC1.uk"_s);
    ASSERT_EQ(bbc.size(), 1);
    EXPECT_EQ(bbc[0].start, u"2025-01-06 19:00:00"_s);
    EXPECT_FALSE(bbc[0].description.has_value());
}

TEST(XMLTVParserTest, TitleAndDescriptionRules)
{
    struct Case
    {
        const char *what;
        QByteArray children;
        std::optional<QString> title; // none: the programme is skipped
        std::optional<QString> description;
    };
    // A title of nullopt means the programme must be skipped; descriptions are absent when blank
    // or missing.
    const Case cases[] = {
        { "two titles: the first", "<title>News</title><title>Haberler</title>", u"News"_s, std::nullopt },
        { "two descriptions: the first", "<title>A</title><desc>one</desc><desc>two</desc>", u"A"_s,
            u"one"_s },
        { "CDATA only", "<title><![CDATA[Tom & Jerry]]></title>", u"Tom & Jerry"_s, std::nullopt },
        { "text and CDATA in one title", "<title>Part <![CDATA[<One>]]></title>", u"Part <One>"_s,
            std::nullopt },
        { "blank first title, then one", "<title> </title><title>Haberler</title>", u"Haberler"_s,
            std::nullopt },
        { "trimmed", "<title>\n  Sabah  \t</title><desc>\n x \n</desc>", u"Sabah"_s, u"x"_s },
        { "blank description is absent", "<title>A</title><desc>  </desc>", u"A"_s, std::nullopt },
        { "character references", "<title>Ki&#x15F; &lt;canl&#305;&gt;</title>", u"Kiş <canlı>"_s,
            std::nullopt },
        { "only blanks", "<title>   </title><desc>text</desc>", std::nullopt, std::nullopt },
        { "no title", "<desc>text</desc>", std::nullopt, std::nullopt },
        { "empty title element", "<title/>", std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto programmes
            = parse(document(programme("c", "20250106120000 +0000", "20250106130000 +0000", c.children)));
        // A skipped programme leaves no key for its channel at all, so the whole map is empty.
        if (!c.title) {
            EXPECT_TRUE(programmes.isEmpty());
            continue;
        }
        ASSERT_EQ(programmes.value(u"c"_s).size(), 1);
        EXPECT_EQ(programmes.value(u"c"_s)[0].title, *c.title);
        EXPECT_EQ(programmes.value(u"c"_s)[0].description, c.description);
    }
}

TEST(XMLTVParserTest, AttributesMustBePresentButMayBeEmpty)
{
    // Each of the first three lacks one attribute and is skipped; the fourth has all three empty
    // and is kept; a title outside any programme is ignored.
    const QByteArray doc = document(
        "<programme start=\"20250106120000 +0000\" stop=\"20250106130000 +0000\"><title>no "
        "channel</title></programme>"
        "<programme channel=\"c\" stop=\"20250106130000 +0000\"><title>no start</title></programme>"
        "<programme channel=\"c\" start=\"20250106120000 +0000\"><title>no stop</title></programme>"
        "<programme channel=\"\" start=\"\" stop=\"\"><title>all empty</title></programme>"
        "<title>outside a programme</title>");
    const auto programmes = parse(doc);
    ASSERT_EQ(programmes.size(), 1);
    const QList<EPGItem> empty = only(programmes, QString());
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0].title, u"all empty"_s);
    // The id is channel, hyphen, start; with both empty only the hyphen remains.
    EXPECT_EQ(empty[0].id, u"-"_s);
    EXPECT_EQ(empty[0].start, QString());
    // An empty start gives a zero timestamp, and the flag is false rather than absent, since a
    // 0-to-0 span never contains kNow.
    EXPECT_EQ(empty[0].startTimestamp, 0);
    EXPECT_EQ(empty[0].nowPlaying, false);
}

TEST(XMLTVParserTest, TimesWithOffsetsBecomeLocalTextsAndOthersStayAsWritten)
{
    // One hour ahead of UTC all year (the POSIX sign is inverted).
    const ScopedTimeZone zone("Etc/GMT-1");
    const auto utc = [](int h, int m) {
        return double(QDateTime(QDate(2025, 1, 6), QTime(h, m), Qt::UTC).toSecsSinceEpoch());
    };
    struct Case
    {
        QByteArray raw;
        QString text;
        double timestamp;
    };
    // At UTC+1: 12:00 at +0300 is 09:00 UTC, shown as 10:00; 12:00 at -0130 is 13:30 UTC, shown as
    // 14:30; 00:30 at +0200 is 22:30 UTC on the day before, hence the minus 86400.
    const Case cases[] = {
        { "20250106120000 +0300", u"2025-01-06 10:00:00"_s, utc(9, 0) },
        { "20250106120000 -0130", u"2025-01-06 14:30:00"_s, utc(13, 30) },
        { "20250106120000 +0000", u"2025-01-06 13:00:00"_s, utc(12, 0) },
        { "20250106003000 +0200", u"2025-01-05 23:30:00"_s, utc(22, 30) - 86400 },
        // Lenient forms of the offset.
        { "20250106120000 +03:00", u"2025-01-06 10:00:00"_s, utc(9, 0) },
        { "20250106120000+0300", u"2025-01-06 10:00:00"_s, utc(9, 0) },
        // Without an offset the time is UTC.
        { "20250106120000", u"2025-01-06 13:00:00"_s, utc(12, 0) },
        { "20250106120000  ", u"2025-01-06 13:00:00"_s, utc(12, 0) },
        // Not read: kept as written, and its timestamp is what the entry's
        // initialiser makes of that text.
        { "202501061200", u"202501061200"_s, 0 },
        { "20250106120000 Z", u"20250106120000 Z"_s, 0 },
        { "20250230120000 +0000", u"20250230120000 +0000"_s, 0 },
        { "20250106120000 +0300 x", u"20250106120000 +0300 x"_s, 0 },
        { "2025-01-06 12:00", u"2025-01-06 12:00"_s, 0 },
        { "2025-01-06 12:00:00", u"2025-01-06 12:00:00"_s, utc(11, 0) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw.constData());
        const auto programmes = parse(document(programme("c", c.raw, c.raw, "<title>T</title>")));
        const QList<EPGItem> items = only(programmes, u"c"_s);
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].start, c.text);
        EXPECT_EQ(items[0].end, c.text);
        EXPECT_EQ(items[0].startTimestamp, c.timestamp);
        EXPECT_EQ(items[0].endTimestamp, c.timestamp);
        // Whatever the time reads as, the id always uses the raw attribute.
        EXPECT_EQ(items[0].id, u"c-"_s + QString::fromLatin1(c.raw));
    }
}

TEST(XMLTVParserTest, NowPlayingNeedsBothTimesAndIsTakenAtParseTime)
{
    // kNow is 2025-01-06 09:30 UTC.
    struct Case
    {
        QByteArray start, stop;
        bool playing;
    };
    // The span is half-open: a start equal to now counts as playing, an end equal to now does not.
    // 12:00–13:00 at +0300 is 09:00–10:00 UTC, which holds 09:30; a start that does not read gives
    // false.
    const Case cases[] = {
        { "20250106090000 +0000", "20250106100000 +0000", true },
        { "20250106093000 +0000", "20250106100000 +0000", true }, // starts now
        { "20250106080000 +0000", "20250106093000 +0000", false }, // ended now
        { "20250106120000 +0300", "20250106130000 +0300", true }, // 09:00-10:00 UTC
        { "20250106090000", "20250106100000 +0000", true }, // no offset: UTC
        { "2025010609", "20250106100000 +0000", false }, // start does not read
        { "20250106100000 +0000", "20250106110000 +0000", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.start + " " + c.stop).constData());
        const auto items = only(parse(document(programme("c", c.start, c.stop, "<title>T</title>"))), u"c"_s);
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].nowPlaying, c.playing);
    }
}

TEST(XMLTVParserTest, RepeatedListingsAreKeptInDocumentOrder)
{
    // Two listings on one channel with the same times, split by another channel, are both kept in
    // document order; neither is merged or deduplicated.
    const auto programmes = parse(
        document(programme("c", "20250106120000 +0000", "20250106130000 +0000", "<title>First</title>")
            + programme("other", "20250106120000 +0000", "20250106130000 +0000", "<title>Other</title>")
            + programme("c", "20250106120000 +0000", "20250106130000 +0000", "<title>Second</title>")));
    const QList<EPGItem> items = only(programmes, u"c"_s);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title, u"First"_s);
    EXPECT_EQ(items[1].title, u"Second"_s);
    // Equal channels and starts give equal ids, so ids are not unique within a channel.
    EXPECT_EQ(items[0].id, items[1].id);
}

TEST(XMLTVParserTest, DocumentsWithoutProgrammesAndMalformedDocuments)
{
    // Channel definitions alone, or an empty root, give an empty map rather than an error.
    EXPECT_TRUE(parse(document("<channel id=\"x\"><display-name>X</display-name></channel>")).isEmpty());
    EXPECT_TRUE(parse("<tv/>").isEmpty());

    QThreadPool pool;
    pool.setMaxThreadCount(3);
    const QByteArray good
        = programme("c", "20250106120000 +0000", "20250106130000 +0000", "<title>A</title>");
    using Fault = XMLTVError::ParseFault;
    // "Incomplete" is expected when the document stops early (empty input, a root that never
    // closes); every other fault is "malformed": a mismatched end tag, a second root, an undefined
    // entity, a repeated attribute, a broken tag, a byte that is not UTF-8.
    const struct
    {
        QByteArray doc;
        Fault fault;
    } malformed[] = {
        { "", Fault::incomplete },
        { "not xml at all", Fault::malformed },
        { "<tv>" + good + good, Fault::incomplete }, // the root never closes
        { "<tv>" + good + "<programme channel=\"c\"><title>A</desc></programme>" + good + "</tv>",
            Fault::malformed },
        { "<tv>" + good + "</tv><tv/>", Fault::malformed },
        { "<tv>" + good + "<title>&nbsp;</title>" + good + "</tv>", Fault::malformed },
        { "<tv>" + good + "<programme channel=\"c\" channel=\"d\"/>" + good + "</tv>", Fault::malformed },
        { "<tv>" + good + "<programme channel=\"c\" <title>A</title></programme></tv>", Fault::malformed },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tv>" + good + "<title>\xff</title>" + good + "</tv>",
            Fault::malformed }, // not UTF-8
    };
    for (const auto &[doc, fault] : malformed) {
        SCOPED_TRACE(doc.left(80).constData());
        // Each document is read once by one reader and once cut into 1-byte pieces on three
        // threads.
        const auto single = parseError([&] { parse(doc); });
        EXPECT_FALSE(single.first.isEmpty());
        EXPECT_EQ(single.second, fault) << single.first.toStdString();
        // Read in pieces, the document fails with the same message.
        const auto pieces = parseError([&] { parse(doc, &pool, 1); });
        // The pooled route must report the very message and fault of the single reader, not a
        // message about a piece.
        EXPECT_EQ(pieces, single);
    }
}

TEST(XMLTVParserTest, ReadingInPiecesGivesWhatOneReaderGives)
{
    const ScopedTimeZone zone("Europe/Istanbul");
    // Markup that a byte-level cut could trip over: '>' inside quoted
    // attribute values, comments and CDATA holding tags, processing
    // instructions, self-closing children of the root, entities.
    QByteArray body;
    // A fixed seed keeps the titles and, further down, the feed sizes the same on every run.
    QRandomGenerator random(7);
    for (int c = 0; c < 25; ++c) {
        const QByteArray channel = "ch" + QByteArray::number(c) + ".tr";
        body += "<channel id=\"" + channel + "\"><display-name>Kanal " + QByteArray::number(c)
            + "</display-name><icon src=\"http://x/?a=1&amp;b=>\"/></channel>\n";
        // A comment and a processing instruction that contain closing tags, and a self-closing
        // child of the root, which a byte-level cutter must skip over without treating them as
        // programmes.
        body += "<!-- </programme></tv> <programme channel=\"fake\"> -->\n<?pi </tv> ?>\n<empty a='>'/>\n";
        for (int p = 0; p < 30; ++p) {
            const int hour = p % 24;
            // Programme p starts at hour p % 24 on day 6 + p / 24, so p 0–23 fall on the 6th and
            // 24–29 on the 7th; each lasts half an hour.
            const QByteArray start
                = QString::asprintf("202501%02d%02d0000 +0300", 6 + p / 24, hour).toLatin1();
            const QByteArray stop
                = QString::asprintf("202501%02d%02d3000 +0300", 6 + p / 24, hour).toLatin1();
            QByteArray children = "<title lang=\"tr\">Program " + QByteArray::number(random.bounded(100))
                + " &amp; &#x15F;</title>";
            if (random.bounded(3) == 0)
                children += "<title>Second</title>";
            if (random.bounded(2) == 0)
                children += "<desc><![CDATA[</programme> <b>x</b> ]]> açıklama</desc>";
            children += "<category>C</category><rating system=\"x\"><value>7+</value></rating>";
            body += programme(channel, start, stop, children);
        }
    }
    // A DOCTYPE without an internal subset, a root attribute holding '>', and a comment after the
    // root, all of which the cutter must get past.
    const QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
                           "<tv source=\"a>b\">\n"
        + body + "</tv>\n<!-- after -->\n";

    const auto single = parse(doc);
    // 25 channels of 30 programmes each; channel elements add no keys.
    ASSERT_EQ(single.size(), 25);
    ASSERT_EQ(single.value(u"ch3.tr"_s).size(), 30);

    QThreadPool pool;
    pool.setMaxThreadCount(4);
    for (qsizetype pieceBytes : { qsizetype(1), qsizetype(700), qsizetype(5000), qsizetype(1) << 20 }) {
        SCOPED_TRACE(pieceBytes);
        // Both the entry route and the table route must equal the single reader for every piece
        // size.
        expectSameEntries(single, parse(doc, &pool, pieceBytes));
        expectSameEntries(single, parseTable(doc, &pool, pieceBytes));
        // Fed in pieces of random sizes, as a network delivers them.
        XMLTVDocumentParser::Options options;
        options.nowSeconds = kNow;
        options.pool = &pool;
        options.pieceBytes = pieceBytes;
        XMLTVDocumentParser parser(options);
        // Feeds of 1 to 300 bytes cut through tags and names, so the parser must carry unfinished
        // markup from one feed to the next.
        for (qsizetype at = 0; at < doc.size();) {
            const qsizetype n = std::min<qsizetype>(1 + random.bounded(300), doc.size() - at);
            parser.feed(QByteArrayView(doc).sliced(at, n));
            at += n;
        }
        expectSameEntries(single, parser.finish());
    }
}

TEST(XMLTVParserTest, TextsThatProgrammesRepeatAreHeldOnceAcrossPieces)
{
    const ScopedTimeZone zone("Europe/Istanbul");
    QByteArray body;
    for (int c = 0; c < 20; ++c) {
        const QByteArray channel = "ch" + QByteArray::number(c) + ".tr";
        for (int p = 0; p < 12; ++p) {
            const QByteArray start = QString::asprintf("20250106%02d0000 +0300", p).toLatin1();
            const QByteArray stop = QString::asprintf("20250106%02d0000 +0300", p + 1).toLatin1();
            body += programme(channel, start, stop,
                "<title>Haberler " + QByteArray::number(p % 3) + "</title><desc>Bölüm "
                    + QByteArray::number(p % 2) + " &amp; konuklar</desc>");
        }
    }
    // 240 programmes that repeat a few texts, so interning across pieces can be observed.
    const QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n" + body + "</tv>\n";
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    const auto pieces = parse(doc, &pool, 600);
    // Read in 600-byte pieces on four threads, the entries must still match a single reader's.
    expectSameEntries(parse(doc), pieces);

    // Equal texts share one buffer, whichever piece read them.
    QHash<QString, const QChar *> buffers;
    // Records the buffer of the first text met with each value; any later equal text must point at
    // that same buffer, which shows sharing and not just equal values.
    const auto sameBuffer = [&](const QString &text) {
        const auto it = buffers.constFind(text);
        if (it == buffers.constEnd()) {
            buffers.insert(text, text.constData());
            return true;
        }
        return it.value() == text.constData();
    };
    qsizetype entries = 0;
    for (const QList<EPGItem> &list : pieces) {
        for (const EPGItem &item : list) {
            ++entries;
            EXPECT_TRUE(sameBuffer(item.title)) << item.title.toStdString();
            ASSERT_TRUE(item.description.has_value());
            EXPECT_TRUE(sameBuffer(*item.description)) << item.description->toStdString();
            EXPECT_TRUE(sameBuffer(item.start)) << item.start.toStdString();
            EXPECT_TRUE(sameBuffer(item.end)) << item.end.toStdString();
        }
    }
    EXPECT_EQ(entries, 20 * 12);
    // 3 titles (p % 3), 2 descriptions (p % 2), and 13 time texts: starts at hours 0–11 and stops
    // at 1–12, each stop sharing a text with the next programme's start.
    EXPECT_EQ(buffers.size(), 3 + 2 + 13); // titles, descriptions, hours
    // Programme 4 has p % 2 == 0, so "Bölüm 0", with the entity decoded.
    EXPECT_EQ(only(pieces, u"ch7.tr"_s).value(4).description, u"Bölüm 0 & konuklar"_s);
}

TEST(XMLTVParserTest, GuidesReadOneAfterAnotherOnOneThreadKeepTheirOwnTextsAndZones)
{
    // Each reading thread remembers the times and titles of the pieces it
    // read: the next guide on that thread (with its texts numbered
    // differently, in another time zone) must not be given them.
    const auto guide = [](const QList<QByteArray> &titles) {
        QByteArray body;
        for (int p = 0; p < titles.size(); ++p) {
            const QByteArray start = QString::asprintf("20250106%02d0000 +0300", p).toLatin1();
            const QByteArray stop = QString::asprintf("20250106%02d0000 +0300", p + 1).toLatin1();
            body += programme("a.tr", start, stop, "<title>" + titles[p] + "</title>");
        }
        return document(body);
    };
    const QByteArray first = guide({ "Haberler", "Dizi", "Film", "Haberler" });
    const QByteArray second = guide({ "Film", "Belgesel", "Haberler", "Dizi" });
    QThreadPool pool;
    // One thread takes every piece of both guides, so anything a thread kept from the first guide
    // would reach the second.
    pool.setMaxThreadCount(1); // every piece of both guides on one thread
    // The null pool is the single-reader control; the pool runs the same guides in pieces.
    for (QThreadPool *threads : { static_cast<QThreadPool *>(nullptr), &pool }) {
        SCOPED_TRACE(threads ? "pieces" : "one reader");
        QList<EPGItem> a;
        {
            const ScopedTimeZone zone("Europe/Istanbul");
            a = only(parse(first, threads, 64), u"a.tr"_s);
        }
        QList<EPGItem> b;
        {
            const ScopedTimeZone zone("UTC");
            b = only(parse(second, threads, 64), u"a.tr"_s);
        }
        ASSERT_EQ(a.size(), 4);
        ASSERT_EQ(b.size(), 4);
        EXPECT_EQ(a[0].title, u"Haberler"_s);
        EXPECT_EQ(a[2].title, u"Film"_s);
        EXPECT_EQ(a[0].start, u"2025-01-06 00:00:00"_s);
        const QStringList titles { u"Film"_s, u"Belgesel"_s, u"Haberler"_s, u"Dizi"_s };
        for (qsizetype p = 0; p < 4; ++p) {
            EXPECT_EQ(b[p].title, titles[p]) << p;
            // In UTC, hour p at +0300 becomes hour p − 3: p 0–2 give 21:00–23:00 on the day
            // before, and p 3 gives 00:00 on the 6th.
            const int hour = int((p + 21) % 24);
            EXPECT_EQ(b[p].start, QString::asprintf("2025-01-0%d %02d:00:00", p < 3 ? 5 : 6, hour)) << p;
            // The id keeps the raw attribute, not the UTC text.
            EXPECT_EQ(b[p].id, u"a.tr-"_s + QString::asprintf("20250106%02d0000 +0300", int(p))) << p;
        }
    }
}

TEST(XMLTVTextPoolTest, EqualTextsFromManyThreadsShareOneCopy)
{
    XMLTVTextPool pool;
    QList<QStringList> results(4);
    QThreadPool threads;
    threads.setMaxThreadCount(4);
    for (int t = 0; t < 4; ++t) {
        threads.start([&pool, &results, t] {
            for (int i = 0; i < 2000; ++i) {
                // Each thread builds its own texts, in its own order.
                const int n = (i * (t + 1) * 7919) % 2000;
                // Each text is built anew, so the pool must hand back its own stored copy rather
                // than the argument.
                results[t].append(pool.intern(QString(u"metin %1"_s.arg(n))));
            }
        });
    }
    threads.waitForDone();
    EXPECT_EQ(pool.size(), 2000);
    QHash<QString, const QChar *> buffers;
    for (const QStringList &texts : std::as_const(results)) {
        ASSERT_EQ(texts.size(), 2000);
        for (const QString &text : texts) {
            // The first buffer seen for a text is stored; every later sighting, from any thread,
            // must be that same buffer.
            const QChar *&buffer = buffers[text];
            if (!buffer)
                buffer = text.constData();
            EXPECT_EQ(buffer, text.constData()) << text.toStdString();
        }
    }
    EXPECT_EQ(buffers.size(), 2000);
    // Interning after the threads are done still gives the equal text.
    EXPECT_EQ(pool.intern(u"metin 5"), u"metin 5"_s);
}

TEST(XMLTVTextPoolTest, TheFlatFormHoldsEachTextAtItsNumber)
{
    // Empty texts, long ones, texts beyond the basic plane, texts that
    // differ only at the end; met from several threads or from one.
    QStringList texts { QString(), u"Haberler"_s, QString(5000, u'ş'), u"🎬 Film"_s, u"Haberler "_s };
    for (int i = 0; i < 3000; ++i)
        texts.append(u"Bölüm %1"_s.arg(i));
    for (QThreadPool *threads : { static_cast<QThreadPool *>(nullptr), QThreadPool::globalInstance() }) {
        SCOPED_TRACE(threads ? "on threads" : "on one thread");
        XMLTVTextPool pool;
        QList<quint32> numbers;
        for (const QString &text : std::as_const(texts))
            numbers.append(pool.indexOf(text));
        EXPECT_EQ(pool.indexOf(u"Haberler"), numbers[1]); // met again
        // The flat form joins every text into one string, with starts holding one offset per
        // number plus a closing one: text n is data from starts[n] to starts[n + 1].
        const XMLTVTextPool::Flat flat = pool.takeFlat(threads);
        ASSERT_EQ(flat.starts.size(), texts.size() + 1);
        EXPECT_EQ(flat.starts.front(), 0u);
        // The closing offset is the total length, so the last text's end needs no special case.
        EXPECT_EQ(flat.starts.back(), quint32(flat.data.size()));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const quint32 n = numbers[i];
            EXPECT_EQ(
                QStringView(flat.data).sliced(flat.starts[n], flat.starts[n + 1] - flat.starts[n]), texts[i])
                << i;
        }
        // Taking the flat form empties the pool, so the numbering starts again at 0.
        EXPECT_EQ(pool.size(), 0);
        EXPECT_EQ(pool.indexOf(u"yeni"), 0u); // numbered from the start again
    }
    XMLTVTextPool empty;
    const XMLTVTextPool::Flat none = empty.takeFlat(QThreadPool::globalInstance());
    EXPECT_TRUE(none.data.isEmpty());
    // An empty pool still gives one start offset, 0, so the form has the same shape with no texts.
    EXPECT_EQ(none.starts, QList<quint32> { 0 });
}

TEST(XMLTVTextPoolTest, TheBlockFormHoldsEachTextAtItsNumberAfterThePoolIsGone)
{
    // Empty texts, one longer than any block the pool makes, texts beyond
    // the basic plane, texts that differ only at the end, and enough texts
    // to fill many blocks of every shard; met from several threads.
    QStringList texts { QString(), u"Haberler"_s, QString(70000, u'ş'), u"🎬 Film"_s, u"Haberler "_s };
    for (int i = 0; i < 20000; ++i)
        texts.append(u"Bölüm %1 — konuklar ve sürprizler"_s.arg(i));
    texts.append(QString(40000, u'x'));
    QList<quint32> numbers(texts.size());
    XMLTVTextPool::Blocks blocks;
    {
        XMLTVTextPool pool;
        QThreadPool threads;
        threads.setMaxThreadCount(4);
        for (int t = 0; t < 4; ++t) {
            threads.start([&, t] {
                // Thread t takes indexes t, t + 4, t + 8 and so on, so each slot of `numbers` is
                // written by one thread only.
                for (qsizetype i = t; i < texts.size(); i += 4)
                    numbers[i] = pool.indexOf(texts[i]);
            });
        }
        threads.waitForDone();
        // Met again from this thread: the same numbers.
        EXPECT_EQ(pool.indexOf(u"Haberler"), numbers[1]);
        EXPECT_EQ(pool.indexOf(texts[2]), numbers[2]);
        // Takes the storage out of the pool: `texts` are views, and `blocks` own the characters
        // they point into.
        blocks = pool.takeBlocks();
        EXPECT_EQ(pool.size(), 0);
        EXPECT_EQ(pool.indexOf(u"yeni"), 0u); // numbered from the start again
    }
    // Every listed text is distinct, so there is one view per text.
    ASSERT_EQ(blocks.texts.size(), texts.size());
    // Every text lies in one of the blocks, which outlive the pool.
    const auto inBlocks = [&](QStringView text) {
        for (const QString &block : std::as_const(blocks.blocks)) {
            const QChar *begin = block.constData();
            if (text.data() >= begin && text.data() + text.size() <= begin + block.size())
                return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QStringView text = blocks.texts[numbers[i]];
        EXPECT_EQ(text, texts[i]) << i;
        // The views are read after the pool is destroyed, so the blocks must keep the characters
        // alive by themselves.
        EXPECT_TRUE(inBlocks(text)) << i;
    }
    XMLTVTextPool empty;
    const XMLTVTextPool::Blocks none = empty.takeBlocks();
    EXPECT_TRUE(none.texts.isEmpty());
    EXPECT_TRUE(none.blocks.isEmpty());
}

TEST(XMLTVTextPoolTest, PooledCopiesOutliveThePoolAndDetachWhenChanged)
{
    QString kept;
    QString other;
    {
        XMLTVTextPool pool;
        kept = pool.intern(u"Ana Haber");
        other = pool.intern(u"Gece Kuşağı");
        // A pooled copy that changes gets a buffer of its own: the text
        // after it in the pool's block stays as it was.
        QString changed = pool.intern(u"Ana Haber");
        // The interned copy shares the pool's block; the append must give it its own buffer, or it
        // would write over the next text in that block.
        changed.append(u" Bülteni"_s);
        EXPECT_EQ(changed, u"Ana Haber Bülteni"_s);
        // The texts held in the pool are unchanged by the append above.
        EXPECT_EQ(pool.intern(u"Gece Kuşağı"), u"Gece Kuşağı"_s);
        EXPECT_EQ(pool.intern(u"Ana Haber"), u"Ana Haber"_s);
    }
    EXPECT_EQ(kept, u"Ana Haber"_s);
    EXPECT_EQ(other, u"Gece Kuşağı"_s);
    // Once the pool is gone the holders still read their texts and can still change them.
    kept.append(u'!'); // the last holders may change their texts
    EXPECT_EQ(kept, u"Ana Haber!"_s);
    EXPECT_EQ(other, u"Gece Kuşağı"_s);
}

TEST(XMLTVParserTest, DocumentsThatCannotBeCutAreReadWhole)
{
    // An internal subset declaring an entity that holds markup: cutting by
    // bytes would misjudge the depth, so the document is read as one.
    const QByteArray doc
        = "<?xml version=\"1.0\"?>\n<!DOCTYPE tv [ <!ENTITY show \"<title>Gece</title>\"> ]>\n"
          "<tv>"
        + programme("c", "20250106120000 +0000", "20250106130000 +0000", "&show;")
        + programme("c", "20250106130000 +0000", "20250106140000 +0000", "<title>B</title>") + "</tv>";
    QThreadPool pool;
    // Even with 1-byte pieces and a pool, the result equals the single reader's, and the entity's
    // title is found.
    expectSameEntries(parse(doc), parse(doc, &pool, 1));
    ASSERT_EQ(parse(doc, &pool, 1).value(u"c"_s).size(), 2);
    EXPECT_EQ(parse(doc, &pool, 1).value(u"c"_s)[0].title, u"Gece"_s);

    // A document in ISO-8859-1, cut safely: the declaration is repeated in
    // front of every piece.
    QByteArray latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<tv>";
    for (int i = 0; i < 5; ++i)
        latin += programme("c", "20250106120000 +0000", "20250106130000 +0000",
            "<title>\xC7"
            "ay \xF6"
            "n</title>");
    latin += "</tv>";
    const auto pieces = parse(latin, &pool, 1);
    ASSERT_EQ(pieces.value(u"c"_s).size(), 5);
    // The title in the last piece is still read with the document's declared encoding.
    EXPECT_EQ(pieces.value(u"c"_s)[4].title, u"Çay ön"_s);
}

TEST(XMLTVParserTest, LookupIsExactFirstThenIgnoresCase)
{
    const auto programmes = parse(
        document(programme("Ch1", "20250106120000 +0000", "20250106130000 +0000", "<title>Upper</title>")
            + programme("ch1", "20250106120000 +0000", "20250106130000 +0000", "<title>Lower</title>")));
    const XMLTVEPGData data(programmes, QDateTime::currentDateTimeUtc());
    // "Ch1" and "ch1" lowercase to one key, so the case-blind map has a single entry.
    ASSERT_EQ(data.lowercasedChannelIdMap().size(), 1);
    EXPECT_EQ(XMLTVService::programsForChannel(u"Ch1"_s, data)[0].title, u"Upper"_s);
    EXPECT_EQ(XMLTVService::programsForChannel(u"ch1"_s, data)[0].title, u"Lower"_s);
    const QString kept = data.lowercasedChannelIdMap().value(u"ch1"_s);
    // A case-blind lookup gives the list of whichever exact id the map kept.
    EXPECT_EQ(XMLTVService::programsForChannel(u"CH1"_s, data)[0].channelId, kept);
    EXPECT_TRUE(XMLTVService::programsForChannel(u"ch2"_s, data).isEmpty());
    // The id is used as given: a blank around it is the caller's business.
    EXPECT_TRUE(XMLTVService::programsForChannel(u" ch1"_s, data).isEmpty());

    // An exact id whose list is empty falls through to the case-blind map.
    EPGItem item;
    item.title = u"Found"_s;
    XMLTVEPGData::Programmes withEmpty;
    withEmpty.insert(u"abc"_s, {});
    withEmpty.insert(u"ABC"_s, { item });
    const XMLTVEPGData mixed(withEmpty, QDateTime::currentDateTimeUtc());
    const QList<EPGItem> found = XMLTVService::programsForChannel(u"abc"_s, mixed);
    // Which of "abc" and "ABC" the map keeps is not fixed here, so both outcomes are accepted.
    if (mixed.lowercasedChannelIdMap().value(u"abc"_s) == u"ABC"_s) {
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].title, u"Found"_s);
    } else {
        EXPECT_TRUE(found.isEmpty()); // the map kept the empty one
    }
}

TEST(XMLTVParserTest, GzipAddressesByThePathsLastExtension)
{
    struct Case
    {
        const char *url;
        bool gzip;
    };
    // Only the path's last extension counts, in any case; the query and earlier path segments are
    // ignored, and "tgz" is not "gz".
    const Case cases[] = {
        { "http://h/guide.xml.gz", true },
        { "http://h/GUIDE.XML.GZ", true },
        { "http://h/guide.xml.gz?user=a&pass=b", true },
        { "http://h/guide.gz", true },
        { "http://h/guide.xml", false },
        { "http://h/xmltv.php?file=guide.xml.gz", false },
        { "http://h/dir.gz/guide.xml", false },
        { "http://h/guide.tgz", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(XMLTVService::isGzipAddress(QUrl(QString::fromLatin1(c.url))), c.gzip) << c.url;
}

TEST(XMLTVGzipTest, InflatesMembersInTurnAndIgnoresTrailingBytes)
{
    const QByteArray a
        = document(programme("c", "20250106120000 +0000", "20250106130000 +0000", "<title>A</title>"));
    EXPECT_EQ(XMLTVGzipInflater::inflate(gzip(a)), a);
    // Gzip members one after another are inflated in turn and their output joined.
    EXPECT_EQ(XMLTVGzipInflater::inflate(gzip("one ") + gzip("two")), "one two");
    // Zero bytes after a complete member are ignored rather than read as a broken member.
    EXPECT_EQ(XMLTVGzipInflater::inflate(gzip("one") + QByteArray(16, '\0')), "one");

    // Byte by byte, as the slowest network would deliver it.
    XMLTVGzipInflater inflater;
    QByteArray out;
    const QByteArray packed = gzip(a) + gzip(a);
    // One byte at a time: the callback gets inflated output as it comes, and finish ends the
    // stream after the last byte.
    for (char byte : packed)
        inflater.feed(QByteArrayView(&byte, 1), [&](QByteArrayView piece) { out.append(piece); });
    inflater.finish();
    EXPECT_EQ(out, a + a);
}

TEST(XMLTVGzipTest, DamagedTruncatedAndOversizedData)
{
    const QByteArray packed = gzip(QByteArray(100000, 'x'));
    auto kindOf = [](const QByteArray &data, qint64 limit) -> std::optional<XMLTVDecompressionError::Kind> {
        try {
            XMLTVGzipInflater::inflate(data, limit);
        } catch (const XMLTVDecompressionError &error) {
            EXPECT_FALSE(error.message().isEmpty());
            return error.kind();
        }
        return std::nullopt;
    };
    QByteArray damaged = packed;
    // Flipping two bytes inside the compressed data, past the gzip header, makes the stream
    // corrupt.
    damaged[20] = char(damaged[20] ^ 0x55);
    damaged[21] = char(damaged[21] ^ 0x55);
    EXPECT_EQ(kindOf("<tv></tv> not gzip", XMLTVGzipInflater::defaultLimitBytes),
        XMLTVDecompressionError::Kind::corrupt);
    EXPECT_EQ(kindOf(damaged, XMLTVGzipInflater::defaultLimitBytes), XMLTVDecompressionError::Kind::corrupt);
    // Half a stream and an empty input are both "truncated", not "corrupt".
    EXPECT_EQ(kindOf(packed.left(packed.size() / 2), XMLTVGzipInflater::defaultLimitBytes),
        XMLTVDecompressionError::Kind::truncated);
    EXPECT_EQ(
        kindOf(QByteArray(), XMLTVGzipInflater::defaultLimitBytes), XMLTVDecompressionError::Kind::truncated);
    // The limit is inclusive: exactly 100000 bytes passes, and a limit of 99999 fails.
    EXPECT_EQ(kindOf(packed, 100000), std::nullopt);
    EXPECT_EQ(kindOf(packed, 99999), XMLTVDecompressionError::Kind::tooLarge);
}

TEST(XMLTVGzipTest, ABombStopsAtTheLimitWithoutInflatingTheRest)
{
    // 64 MB of blanks inside a valid document pack into a few hundred KB.
    const qint64 limit = 4 * 1024 * 1024;
    QByteArray bomb;
    {
        z_stream z {};
        deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
        const QByteArray head = "<tv><programme channel=\"c\" start=\"a\" stop=\"b\"><title>";
        const QByteArray blanks(1024 * 1024, ' ');
        QByteArray out(1024 * 1024, Qt::Uninitialized);
        // Deflates in 1 MiB output chunks and loops while a chunk comes back full, so no pending
        // output is left inside zlib.
        auto push = [&](const QByteArray &in, int flush) {
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
            z.avail_in = uInt(in.size());
            do {
                z.next_out = reinterpret_cast<Bytef *>(out.data());
                z.avail_out = uInt(out.size());
                deflate(&z, flush);
                bomb.append(out.constData(), out.size() - qsizetype(z.avail_out));
            } while (z.avail_out == 0);
        };
        push(head, Z_NO_FLUSH);
        // 64 feeds of 1 MiB of blanks put 64 MiB of text inside one title.
        for (int i = 0; i < 64; ++i)
            push(blanks, Z_NO_FLUSH);
        push("</title></programme></tv>", Z_FINISH);
        deflateEnd(&z);
    }
    // 64 MiB in under 512 KiB is a ratio above 128.
    ASSERT_LT(bomb.size(), 512 * 1024); // more than 100 times smaller

    QThreadPool pool;
    XMLTVDocumentParser::Options options;
    options.gzip = true;
    options.maxInflatedBytes = limit;
    options.pool = &pool;
    XMLTVDocumentParser parser(options);
    try {
        // The error may come from any feed or from finish; reaching the FAIL means the limit was
        // never enforced.
        for (qsizetype at = 0; at < bomb.size(); at += 4096)
            parser.feed(QByteArrayView(bomb).sliced(at, std::min<qsizetype>(4096, bomb.size() - at)));
        parser.finish();
        FAIL() << "the bomb was inflated";
    } catch (const XMLTVDecompressionError &error) {
        EXPECT_EQ(error.kind(), XMLTVDecompressionError::Kind::tooLarge);
        EXPECT_EQ(error.limitBytes(), limit);
        // A 4 MiB limit is shown as "4 MB".
        EXPECT_EQ(error.message(), u"EPG dosyası açıldığında çok büyük: 4 MB sınırı aşıldı."_s);
    }
}

TEST(XMLTVParserTest, GzipDocumentsParseLikePlainOnes)
{
    const QByteArray doc = fixture("sample.xml");
    QThreadPool pool;
    XMLTVDocumentParser::Options options;
    options.nowSeconds = kNow;
    options.pool = &pool;
    // 200-byte pieces, so even this small fixture is cut into several pieces.
    options.pieceBytes = 200;
    const auto plain = XMLTVDocumentParser::parse(doc, options);
    options.gzip = true;
    // The gzip route must give the same entries as the plain one.
    expectSameEntries(plain, XMLTVDocumentParser::parse(gzip(doc), options));
    // Into the compact table, fed as a download arrives.
    XMLTVDocumentParser parser(options);
    const QByteArray packed = gzip(doc);
    // 37-byte feeds cut through the gzip header and the deflate data, so the inflater must carry
    // partial input from one feed to the next.
    for (qsizetype at = 0; at < packed.size(); at += 37)
        parser.feed(QByteArrayView(packed).sliced(at, std::min<qsizetype>(37, packed.size() - at)));
    expectSameEntries(
        plain, XMLTVEPGData(parser.finishTable(), QDateTime::currentDateTimeUtc()).programsByChannelId());
}
