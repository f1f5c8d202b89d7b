// The quick scanner of guide pieces: what it reads it reads as the full
// reader does, and whatever it cannot vouch for it refuses, so that the
// pooled parse gives the same programmes or the same error as one reader.

#include "shared/providers/XMLTVPieceScanner.h"
#include "shared/providers/XMLTVDocumentParser.h"
#include "shared/providers/XMLTVError.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <variant>

using namespace Qt::StringLiterals;

namespace {

// What the scanner reported, as a readable trace.
struct Trace : XMLTVPieceScanner::Handler
{
    QString events;
    int depth = 0;
    int textDepth = -1; // text is wanted inside "title" and "desc"

    static QString name(XMLTVPieceScanner::Tag tag)
    {
        switch (tag) {
        case XMLTVPieceScanner::Tag::programme:
            return u"programme"_s;
        case XMLTVPieceScanner::Tag::title:
            return u"title"_s;
        case XMLTVPieceScanner::Tag::desc:
            return u"desc"_s;
        case XMLTVPieceScanner::Tag::other:
            break;
        }
        return u"other"_s;
    }
    void elementStarted(XMLTVPieceScanner::Tag tag, const QString *channel, const QString *start,
        const QString *stop) override
    {
        ++depth;
        events += u"<"_s + name(tag);
        if (tag == XMLTVPieceScanner::Tag::programme) {
            for (const QString *value : { channel, start, stop })
                events += value ? u" ["_s + *value + u"]"_s : u" -"_s;
        }
        events += u">"_s;
        if (textDepth < 0 && (tag == XMLTVPieceScanner::Tag::title || tag == XMLTVPieceScanner::Tag::desc))
            textDepth = depth;
    }
    void elementEnded(XMLTVPieceScanner::Tag tag) override
    {
        if (depth == textDepth)
            textDepth = -1;
        --depth;
        events += u"</"_s + name(tag) + u">"_s;
    }
    bool wantsText() const override { return textDepth >= 0; }
    void characters(QStringView text) override { events += u"{"_s + text.toString() + u"}"_s; }
};

std::optional<QString> scan(const QByteArray &content, bool last)
{
    Trace trace;
    XMLTVPieceScanner scanner("tv", trace);
    if (!scanner.scan(content, last))
        return std::nullopt;
    return trace.events;
}

const double kNow = QDateTime(QDate(2025, 1, 6), QTime(9, 30), Qt::UTC).toSecsSinceEpoch();

// A parse's programmes per channel as "title|description|start" lines, or
// the error's message.
std::variant<QStringList, QString> parsed(const QByteArray &doc, QThreadPool *pool)
{
    XMLTVDocumentParser::Options options;
    options.nowSeconds = kNow;
    options.pool = pool;
    options.pieceBytes = 1; // every child of the root a piece of its own
    try {
        const XMLTVEPGData::Programmes programmes = XMLTVDocumentParser::parse(doc, options);
        QStringList lines;
        QStringList channels = programmes.keys();
        channels.sort();
        for (const QString &channel : channels) {
            for (const EPGItem &item : programmes.value(channel))
                lines << channel + u"|"_s + item.id + u"|"_s + item.title + u"|"_s
                        + item.description.value_or(u"(none)"_s) + u"|"_s + item.start + u"|"_s + item.end;
        }
        return lines;
    } catch (const XMLTVError &error) {
        return u"error: "_s + error.parserMessage();
    }
}

QByteArray programme(const QByteArray &children,
    const QByteArray &attributes
    = "channel=\"c\" start=\"20250106120000 +0000\" stop=\"20250106130000 +0000\"")
{
    return "<programme " + attributes + ">" + children + "</programme>\n";
}

} // namespace

TEST(XMLTVPieceScannerTest, ReadsTheCommonShapesAsTheFullReaderReportsThem)
{
    const struct
    {
        QByteArray content;
        bool last;
        QString events;
    } cases[] = {
        { programme("<title lang=\"tr\">Haber</title><desc>A &amp; B &lt;&gt;&quot;&apos;</desc>"), false,
            u"<programme [c] [20250106120000 +0000] [20250106130000 +0000]><title>{Haber}</title>"
            "<desc>{A & B <>\"'}</desc></programme>"_s },
        // Character references, CDATA, comments, line ends, multibyte text.
        { programme("<title>&#x15F;&#351;&#x1F600;<![CDATA[<b>x</b> & ]]>a\r\nb\rc</title><!-- a - b -->"),
            false,
            u"<programme [c] [20250106120000 +0000] [20250106130000 +0000]><title>{şş\U0001F600}{<b>x</b> & }"
            "{a\nb\nc}</title></programme>"_s },
        // Attributes in any order, single quotes, blanks around "=", empty
        // or missing ones, entities in values; a self-closing programme.
        { "<programme stop = '2' channel='A&amp;E' start=\"\"/>\n", false,
            u"<programme [A&E] [] [2]></programme>"_s },
        { "<programme channel=\"c\"><title>x</title></programme>", false,
            u"<programme [c] - -><title>{x}</title></programme>"_s },
        // Other elements, text directly in the root, the root's end.
        { "<channel id=\"c\"><display-name>C</display-name><icon src=\"a?b=1&amp;c=>\"/></channel>text\n"
          "</tv>\n \r\n",
            true, u"<other><other></other><other></other></other>"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content.constData());
        const auto events = scan(c.content, c.last);
        ASSERT_TRUE(events.has_value());
        EXPECT_EQ(*events, c.events);
    }
}

TEST(XMLTVPieceScannerTest, RefusesWhatItCannotVouchFor)
{
    const struct
    {
        QByteArray content;
        bool last;
    } cases[] = {
        { programme("<title>Caf\xE7\xD6</title>"), false }, // no UTF-8
        { programme("<title>\xEF\xBF\xBF</title>"), false }, // U+FFFF
        { programme("<title>a\x01</title>"), false }, // a control character
        { programme("<title>a\x7F</title>"), false },
        { programme("<title>&nbsp;</title>"), false }, // an entity not declared here
        { programme("<title>&#0;</title>"), false }, { programme("<title>&#xD800;</title>"), false },
        { programme("<title>&amp</title>"), false }, { programme("<title>a ]]> b</title>"), false },
        { programme("<title>a</desc>"), false }, // closed by another name
        { programme("<title>a</title>", "channel=\"c\" channel=\"d\""), false }, // duplicate attribute
        { programme("<title>a</title>", "channel=\"c\"start=\"1\""), false }, // no blank between
        { programme("<title>a</title>", "channel=c"), false }, // unquoted
        { programme("<title>a</title>", "channel=\"a<b\""), false },
        { programme("<title>a</title>", "channel=\"a\nb\""), false }, // a blank the reader normalises
        { programme("<x:title>a</x:title>"), false }, // a prefixed name
        { programme("<başlık>a</başlık>"), false }, // a name beyond ASCII
        { programme("<?pi x?>"), false }, { programme("<!-- a -- b -->"), false },
        { programme("<title>a</title"), false }, // cut short
        { programme("<title>a</title>"), true }, // the root never closes
        { "</tv>", false }, // the root closes in a piece that is not the last
        { "</tv><tv/>", true }, // markup after the root
        { "</tv>x", true }, { "</tvx>", true }, { "<programme>", false }, // an element left open
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content.constData());
        EXPECT_FALSE(scan(c.content, c.last).has_value());
    }
}

TEST(XMLTVPieceScannerTest, LongRunsReadAndRefuseAsShortOnesWhereverTheByteThatCountsFalls)
{
    // Long texts and values are passed over many bytes at a time: the byte
    // that matters (a line end to normalise, a reference, a character beyond
    // ASCII, a bad byte) is met wherever it falls in such a stretch.
    const QByteArray start = "20250106120000 +0000";
    const QByteArray stop = "20250106130000 +0000";
    const auto withTitle = [&](const QByteArray &channel, const QByteArray &title) {
        return programme("<title>" + title + "</title>",
            "channel=\"" + channel + "\" start=\"" + start + "\" stop=\"" + stop + "\"");
    };
    const auto events = [&](const QString &channel, const QString &title) {
        return u"<programme ["_s + channel + u"] [20250106120000 +0000] [20250106130000 +0000]><title>{"_s
            + title + u"}</title></programme>"_s;
    };
    const struct
    {
        QByteArray written;
        QString read; // none: refused
    } middles[] = {
        { "\r\n", u"\n"_s },
        { "\r", u"\n"_s },
        { "\xC5\x9F", u"ş"_s },
        { "\xF0\x9F\x98\x80", u"\U0001F600"_s },
        { "&amp;", u"&"_s },
        { "&#x15F;", u"ş"_s },
        { "]", u"]"_s },
        { "\t", u"\t"_s },
        { "\x01", QString() },
        { "\x7F", QString() },
        { "\xC5", QString() }, // a sequence cut short
        { "\xC0\x80", QString() }, // an overlong one
        { "]]>", QString() },
        { "&nbsp;", QString() },
    };
    for (int before = 0; before <= 40; ++before) {
        const QByteArray head(before, 'a');
        const QByteArray tail(40 - before, 'b');
        for (const auto &middle : middles) {
            SCOPED_TRACE(before);
            SCOPED_TRACE(middle.written.toHex().constData());
            const QByteArray text = head + middle.written + tail;
            const auto read = scan(withTitle("c", text), false);
            if (middle.read.isNull()) {
                EXPECT_FALSE(read.has_value());
                continue;
            }
            const QString expected = QString::fromLatin1(head) + middle.read + QString::fromLatin1(tail);
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(*read, events(u"c"_s, expected));
        }
        // In an attribute value that is kept: references and letters beyond
        // ASCII are read, blanks the reader would normalise and '<' refused.
        SCOPED_TRACE(before);
        const auto value
            = [&](const QByteArray &middle) { return scan(withTitle(head + middle + tail, "x"), false); };
        EXPECT_EQ(
            value("&amp;"), events(QString::fromLatin1(head) + u"&"_s + QString::fromLatin1(tail), u"x"_s));
        EXPECT_EQ(value("\xC5\x9F"),
            events(QString::fromLatin1(head) + u"ş"_s + QString::fromLatin1(tail), u"x"_s));
        EXPECT_EQ(value("'"), events(QString::fromLatin1(head) + u"'"_s + QString::fromLatin1(tail), u"x"_s));
        for (const QByteArray &refused :
            { QByteArray("\n"), QByteArray("\t"), QByteArray("\r"), QByteArray("<"), QByteArray("\x01") }) {
            EXPECT_FALSE(value(refused).has_value()) << refused.toHex().constData();
        }
    }
}

TEST(XMLTVPieceScannerTest, PooledParseGivesWhatOneReaderGivesWhereverTheScannerStops)
{
    // Each document sound but for one child in the middle; read in pieces
    // of one child each, the pieces around it go through the scanner.
    const QByteArray good = programme("<title>A &amp; B</title><desc>D&#x131;</desc>");
    const QByteArray middles[] = {
        programme("<title>Caf\xE7\xD6</title>"),
        programme("<title>&nbsp;</title>"),
        programme("<title>a</desc>"),
        programme("<title>a</title>", "channel=\"c\" channel=\"d\""),
        programme("<title>a\x01</title>"),
        programme("<title>a ]]> b</title>"),
        // Sound, but refused by the scanner: read by the full reader.
        programme("<title>x<?pi y?>z</title>"),
        programme("<title>x</title>", "channel=\"a\tb\" start=\"20250106120000 +0000\" stop=\"s\""),
        programme("<başlık>a</başlık><title>ç</title>"),
        programme("<title>\xC2\x85</title>"),
        programme("<title>\r\nx\r</title>", "channel=\"&#9;c\" start=\"20250106120000\" stop=\"s\""),
    };
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    for (const QByteArray &middle : middles) {
        SCOPED_TRACE(middle.constData());
        const QByteArray doc
            = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tv>\n" + good + good + middle + good + "</tv>\n";
        const auto single = parsed(doc, nullptr);
        EXPECT_EQ(parsed(doc, &pool), single);
    }
    // Documents in another encoding are never scanned.
    const QByteArray latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<tv>" + good
        + programme("<title>\xC7"
                    "ay</title>")
        + good + "</tv>";
    const auto single = parsed(latin, nullptr);
    ASSERT_TRUE(std::holds_alternative<QStringList>(single));
    EXPECT_EQ(std::get<QStringList>(single).size(), 3);
    EXPECT_EQ(parsed(latin, &pool), single);
}
