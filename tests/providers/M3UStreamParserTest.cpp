// The streamed line parser: line breaks, chunk boundaries, the header, the
// entry rules and its resistance to bad input.

#include "shared/providers/M3UStreamParser.h"
#include "shared/providers/M3UParserService.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <vector>
#include "TestPaths.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(ZUMLI_FIXTURES_DIR "/m3u/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Feeds `bytes` as consecutive slices that end at each cut, then the rest, and waits for the
// result. Cuts must rise and stay within the array, because each slice length is `cut - from`. For
// example, 10 bytes with cuts {3, 7} are fed as [0,3), [3,7) and [7,10). With no cuts the whole
// array goes in one feed.
M3UStreamParser::Outcome parse(const QByteArray &bytes, const std::vector<qsizetype> &cuts = {})
{
    M3UStreamParser parser;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        parser.feed(QByteArrayView(bytes).sliced(from, cut - from));
        from = cut;
    }
    parser.feed(QByteArrayView(bytes).sliced(from));
    return parser.finishAndWait();
}

// Cut points are the multiples of `pieceSize` below the size. For example, 10 bytes in pieces of 4
// give cuts 4 and 8, so the pieces are 4, 4 and 2 bytes. Callers pass a positive size, or the loop
// never reaches the end.
M3UStreamParser::Outcome parseInPieces(const QByteArray &bytes, qsizetype pieceSize)
{
    std::vector<qsizetype> cuts;
    for (qsizetype at = pieceSize; at < bytes.size(); at += pieceSize)
        cuts.push_back(at);
    return parse(bytes, cuts);
}

// A present value is wrapped in double quotes and an absent one becomes "-". This keeps an empty
// string (`""`) apart from no value in the dump.
QString opt(const std::optional<QString> &value)
{
    return value ? u"\""_s + *value + u'"' : u"-"_s;
}

// Everything a parse gave except the random ids of categories and seasons.
QString dump(const M3UPlaylistData &data)
{
    // One text line per record, so two parses compare as whole strings and a mismatch shows where
    // it is. Categories are written by type, id and name only, leaving out their random ids.
    QStringList out;
    out << u"epg "_s + opt(data.epgURL);
    for (const Channel &c : data.channels) {
        // Multi-string `arg` calls fill the lowest free placeholders: name and type take %3 and
        // %4, and the four optional fields take %6 to %9. A missing stream id prints as -1. Fields
        // the parser should leave unset are not printed; they only add " EXTRA" when present, so
        // setting any of them still changes the dump.
        out << u"C %1|%2|%3|%4|%5|%6|%7|%8|%9"_s.arg(c.id)
                    .arg(c.num)
                    .arg(c.name, c.streamType)
                    .arg(c.streamId.value_or(-1))
                    .arg(opt(c.streamIcon), opt(c.epgChannelId), opt(c.categoryId), opt(c.categoryName))
                + u"|"_s + opt(c.directSource)
                + (c.streamURL || c.added || c.containerExtension ? u" EXTRA"_s : u""_s);
    }
    for (const Movie &m : data.movies) {
        out << u"M %1|%2|%3|%4|%5|%6|%7|%8|%9"_s.arg(m.id)
                    .arg(m.num)
                    .arg(m.name, m.streamType)
                    .arg(m.streamId)
                    .arg(opt(m.streamIcon), opt(m.categoryId), opt(m.containerExtension), opt(m.directSource))
                + u"|"_s + opt(m.cover) + (m.plot || m.rating || m.streamURL ? u" EXTRA"_s : u""_s);
    }
    for (const Series &s : data.series) {
        out << u"S %1|%2|%3|%4|%5|%6|%7"_s.arg(s.id)
                   .arg(s.num)
                   .arg(s.name, s.streamType)
                   .arg(s.streamId)
                   .arg(opt(s.streamIcon), opt(s.categoryId));
        // Seasons and their episodes are dereferenced without a check, so every series the parser
        // gives is expected to carry both lists.
        for (const Season &season : *s.seasons) {
            out << u"  season %1 %2 %3"_s.arg(season.seasonNumber).arg(season.episodeCount).arg(season.name);
            for (const Episode &e : *season.episodes) {
                out << u"    %1|%2|%3|%4|%5|%6|%7"_s.arg(e.id)
                           .arg(e.num)
                           .arg(e.title, e.containerExtension)
                           .arg(e.season.value_or(-1))
                           .arg(opt(e.cover), opt(e.streamURL));
            }
        }
    }
    // Categories are written in the order channel, movie, series, each list in the order the
    // parser gave.
    for (const auto *list : { &data.channelCategories, &data.movieCategories, &data.seriesCategories }) {
        for (const Category &k : *list)
            out << u"K %1|%2|%3"_s.arg(toRaw(k.categoryType), k.categoryId, k.categoryName);
    }
    return out.join(u'\n');
}

QByteArray replaceLineEnds(QByteArray bytes, const QByteArray &lineEnd)
{
    // Each LF byte becomes `lineEnd`. The array is taken by value, so the caller's copy is left as
    // it was.
    return bytes.replace("\n", lineEnd);
}

} // namespace

TEST(M3UStreamParserTest, FixtureGivesTheEntriesOfThePlaylistRules)
{
    // An empty array here means the fixture could not be opened, which is why the assertion stops
    // the test.
    const QByteArray bytes = fixture(u"mixed.m3u"_s);
    ASSERT_FALSE(bytes.isEmpty());
    const M3UStreamParser::Outcome outcome = parse(bytes);
    EXPECT_FALSE(outcome.failure().has_value());
    const M3UPlaylistData &data = outcome.data;

    // The first address of a comma-separated "x-tvg-url".
    EXPECT_EQ(data.epgURL, u"http://epg.example.com/a.xml"_s);

    // The address before any "#EXTINF:" line takes no number; option lines
    // between a line and its address are passed over; the last "#EXTINF:"
    // line has no address and is dropped.
    QStringList channelIds;
    // Channels and movies share one numbering by playlist position. The movies' numbers 2 and 10
    // sit in the gaps between the channel ids.
    for (const Channel &c : data.channels)
        channelIds << c.id;
    EXPECT_EQ(
        channelIds, (QStringList { u"m3u_1"_s, u"m3u_3"_s, u"m3u_5"_s, u"m3u_6"_s, u"m3u_7"_s, u"m3u_8"_s }));
    QStringList movieIds;
    for (const Movie &m : data.movies)
        movieIds << m.id;
    EXPECT_EQ(movieIds, (QStringList { u"m3u_movie_2"_s, u"m3u_movie_10"_s }));

    // The first channel shows how a plain live entry is filled. The stream id equals its number,
    // and the group text serves as both category id and name.
    const Channel &trt = data.channels[0];
    EXPECT_EQ(trt.num, 1);
    EXPECT_EQ(trt.name, u"TRT 1 HD"_s);
    EXPECT_EQ(trt.streamType, u"live"_s);
    EXPECT_EQ(trt.streamId, 1);
    EXPECT_EQ(trt.streamIcon, u"http://logo.example.com/trt1.png"_s);
    EXPECT_EQ(trt.epgChannelId, u"trt1.tr"_s);
    EXPECT_EQ(trt.categoryId, u"Ulusal"_s);
    EXPECT_EQ(trt.categoryName, u"Ulusal"_s);
    // The address lands in `directSource`, while `streamURL` and the container extension stay
    // unset for channels.
    EXPECT_EQ(trt.directSource, u"http://panel.example.com/live/u/p/1.ts"_s);
    EXPECT_FALSE(trt.streamURL.has_value());
    EXPECT_FALSE(trt.containerExtension.has_value());

    // No title after the comma: the "tvg-name".
    EXPECT_EQ(data.channels[1].name, u"Show TV"_s);
    // A title holding commas keeps them: it begins after the comma that
    // ends the attributes.
    EXPECT_EQ(data.channels[2].name, u"Bein Sports 1, HD, Yedek"_s);
    // "uncategorized" written out stays as it is and makes no category.
    EXPECT_EQ(data.channels[3].categoryId, u"uncategorized"_s);
    EXPECT_EQ(data.channels[3].categoryName, u"uncategorized"_s);
    // Neither title nor "tvg-name": "Stream" and the entry's number; no group.
    EXPECT_EQ(data.channels[4].name, u"Stream 7"_s);
    // With no group at all, the id is the lowercase "uncategorized" and the name is capitalised. A
    // group written out as "uncategorized" kept its own spelling for both.
    EXPECT_EQ(data.channels[4].categoryId, u"uncategorized"_s);
    EXPECT_EQ(data.channels[4].categoryName, u"Uncategorized"_s);
    EXPECT_FALSE(data.channels[4].streamIcon.has_value());
    EXPECT_FALSE(data.channels[4].epgChannelId.has_value());
    // Of two "#EXTINF:" lines before one address, the second counts.
    EXPECT_EQ(data.channels[5].name, u"Second Of Two"_s);
    EXPECT_EQ(data.channels[5].categoryId, u"Belgesel"_s);

    // Attribute names in any letter case; UTF-8 titles.
    const Movie &film = data.movies[0];
    EXPECT_EQ(film.name, u"Hababam Sınıfı (1975)"_s);
    EXPECT_EQ(film.streamType, u"movie"_s);
    EXPECT_EQ(film.streamId, 2);
    EXPECT_EQ(film.streamIcon, u"http://logo.example.com/film.jpg"_s);
    // For a film the logo fills both `streamIcon` and `cover`.
    EXPECT_EQ(film.cover, u"http://logo.example.com/film.jpg"_s);
    EXPECT_EQ(film.categoryId, u"Filmler"_s);
    // The extension comes from the end of the address, so ".../2.mkv" gives "mkv".
    EXPECT_EQ(film.containerExtension, u"mkv"_s);
    EXPECT_EQ(film.directSource, u"http://panel.example.com/movie/u/p/2.mkv"_s);
    // A film group decides even for a ".ts" address.
    EXPECT_EQ(data.movies[1].name, u"Ağır Film Kanalı"_s);
    EXPECT_EQ(data.movies[1].containerExtension, u"ts"_s);

    // The series, numbered after the last entry (10).
    ASSERT_EQ(data.series.size(), 1);
    const Series &show = data.series[0];
    EXPECT_EQ(show.id, u"m3u_series_11"_s);
    EXPECT_EQ(show.name, u"Deniz Feneri"_s);
    EXPECT_EQ(show.categoryId, u"Yabancı Diziler"_s);
    EXPECT_EQ(show.cover, u"http://logo.example.com/df.jpg"_s);
    ASSERT_EQ(show.seasons->size(), 2);
    // Episode ids begin with the series number (11) and the season number. Each episode's
    // extension comes from its own address.
    EXPECT_EQ(show.seasons->at(0).episodes->at(0).id, u"m3u_ep_11_1_2"_s);
    EXPECT_EQ(show.seasons->at(0).episodes->at(0).containerExtension, u"mp4"_s);
    EXPECT_EQ(show.seasons->at(1).episodes->at(0).id, u"m3u_ep_11_2_5"_s);
    EXPECT_EQ(show.seasons->at(1).episodes->at(0).containerExtension, u"mkv"_s);
    // The first episode of the second season has no cover of its own even though the series has
    // one.
    EXPECT_FALSE(show.seasons->at(1).episodes->at(0).cover.has_value());

    // One category per group and kind, sorted by id; a single-quoted
    // "tvg-id" is not read.
    QStringList categories;
    for (const Category &k : data.channelCategories)
        categories << k.categoryId;
    EXPECT_EQ(categories, (QStringList { u"Belgesel"_s, u"Spor"_s, u"Ulusal"_s }));
    categories.clear();
    for (const Category &k : data.movieCategories)
        categories << k.categoryId;
    EXPECT_EQ(categories, (QStringList { u"Filmler"_s, u"Sinema Kanalları"_s }));
    ASSERT_EQ(data.seriesCategories.size(), 1);
    EXPECT_EQ(data.seriesCategories[0].categoryId, u"Yabancı Diziler"_s);
    EXPECT_EQ(data.seriesCategories[0].categoryName, u"Yabancı Diziler"_s);
    EXPECT_EQ(data.seriesCategories[0].categoryType, Category::CategoryType::series);
    EXPECT_FALSE(data.seriesCategories[0].parentId.has_value());
    // The category's own id is 36 characters of upper-case hex digits and hyphens, random per
    // parse, which is why `dump` leaves it out.
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F-]{36}$"_s).match(data.seriesCategories[0].id).hasMatch());
}

TEST(M3UStreamParserTest, PiecesSplitAnywhereGiveTheSameResult)
{
    const QByteArray bytes = fixture(u"mixed.m3u"_s);
    // The result of a single feed is the reference. Each split below must match it, and ASSERT
    // stops at the first cut that differs, naming it.
    const QString whole = dump(parse(bytes).data);
    // Every cut into two pieces (inside UTF-8 letters, inside CR LF, ...).
    for (qsizetype cut = 1; cut < bytes.size(); ++cut)
        ASSERT_EQ(dump(parse(bytes, { cut }).data), whole) << "cut at " << cut;
    // One byte at a time, and assorted piece sizes.
    for (const qsizetype size : { 1, 2, 3, 7, 64, 500 })
        ASSERT_EQ(dump(parseInPieces(bytes, size).data), whole) << "pieces of " << size;
}

TEST(M3UStreamParserTest, EveryKindOfLineBreakGivesTheSameResult)
{
    const QByteArray lf = fixture(u"mixed.m3u"_s);
    // The fixture as stored, with LF breaks, gives the reference dump.
    const QString expected = dump(parse(lf).data);
    // Each variant rewrites every LF of the fixture. "LF LF" doubles each break, so it also checks
    // that the empty lines this makes are passed over.
    const QList<std::pair<const char *, QByteArray>> variants {
        { "CR LF", replaceLineEnds(lf, "\r\n") },
        { "CR", replaceLineEnds(lf, "\r") },
        { "LF LF", replaceLineEnds(lf, "\n\n") },
        { "VT", replaceLineEnds(lf, "\v") },
        { "FF", replaceLineEnds(lf, "\f") },
        { "NEL", replaceLineEnds(lf, "\xC2\x85") },
        { "LS", replaceLineEnds(lf, "\xE2\x80\xA8") },
        { "PS", replaceLineEnds(lf, "\xE2\x80\xA9") },
        { "CR LF no last", replaceLineEnds(lf, "\r\n").chopped(2) },
        { "byte-order mark", "\xEF\xBB\xBF" + lf },
        { "byte-order mark CR LF", "\xEF\xBB\xBF" + replaceLineEnds(lf, "\r\n") },
    };
    // Each variant is checked both in one feed and one byte per feed, so multi-byte breaks arrive
    // split across feeds.
    for (const auto &[name, bytes] : variants) {
        EXPECT_EQ(dump(parse(bytes).data), expected) << name;
        EXPECT_EQ(dump(parseInPieces(bytes, 1).data), expected) << name << " byte by byte";
    }
    // Multi-byte breaks and the byte-order mark split at every position.
    for (const QByteArray &bytes : { variants[6].second, variants[9].second }) {
        // `variants[6]` is the three-byte LS break and `variants[9]` the mark-prefixed LF text.
        // Cutting at every position splits inside those sequences at each of their bytes.
        for (qsizetype cut = 1; cut < bytes.size(); ++cut)
            ASSERT_EQ(dump(parse(bytes, { cut }).data), expected) << "cut at " << cut;
    }
}

TEST(M3UStreamParserTest, BlanksAroundLinesAreTrimmed)
{
    // Spaces, tabs and the multi-byte sequences around the title and address must all be trimmed.
    // The line of only blanks between the two entries makes no entry.
    const QByteArray bytes = "#EXTM3U url-tvg=\"http://g\"\n"
                             "\t #EXTINF:-1 group-title=\"A\",  Name \xC2\xA0\t\n"
                             " \xE2\x80\x83 http://h/live/1.ts \xE3\x80\x80\n"
                             "  \t  \n"
                             "#EXTINF:-1 ,\t\n"
                             "\thttp://h/2.ts\n";
    const M3UPlaylistData data = parse(bytes).data;
    ASSERT_EQ(data.channels.size(), 2);
    EXPECT_EQ(data.channels[0].name, u"Name"_s);
    EXPECT_EQ(data.channels[0].directSource, u"http://h/live/1.ts"_s);
    // After trimming, the title after the comma is empty, so the name falls back to "Stream" and
    // the entry's number 2.
    EXPECT_EQ(data.channels[1].name, u"Stream 2"_s);
    EXPECT_EQ(data.channels[1].directSource, u"http://h/2.ts"_s);
    // The header has only "url-tvg", and it is still read.
    EXPECT_EQ(data.epgURL, u"http://g"_s);
}

TEST(M3UStreamParserTest, GuideAddressOfTheHeader)
{
    // The entry starts with a line break so that each head stays a line of its own. Every case
    // must still give its channel (checked below), so a bad header never costs the entries.
    const QByteArray entry = "\n#EXTINF:-1,A\nhttp://h/1.ts\n";
    struct Case
    {
        QByteArray head;
        std::optional<QString> expected;
    };
    // Only "x-tvg-url" is split at commas, and it wins over "url-tvg" in either order. An empty
    // "x-tvg-url" falls back to "url-tvg". Names match in any case, but the "#EXTM3U" tag itself
    // must be upper case. A first line of only blanks still counts as the first line, unlike empty
    // ones.
    const Case cases[] = {
        { "#EXTM3U x-tvg-url=\"http://a/1.xml, http://a/2.xml\"", u"http://a/1.xml"_s },
        { "#EXTM3U url-tvg=\"http://a/1.xml, http://a/2.xml\"", u"http://a/1.xml, http://a/2.xml"_s },
        { "#EXTM3U X-TVG-URL=\"  http://a/1.xml  \"", u"http://a/1.xml"_s },
        { "#EXTM3U x-tvg-url=\"\" url-tvg=\"http://b\"", u"http://b"_s },
        // a first piece that is empty gives none, without trying "url-tvg"
        { "#EXTM3U x-tvg-url=\" , http://a\" url-tvg=\"http://b\"", std::nullopt },
        { "#EXTM3U url-tvg=\"http://b\" x-tvg-url=\"http://a\"", u"http://a"_s },
        { "#EXTM3U x-tvg-url='http://a'", std::nullopt },
        { "#EXTM3U x-tvg-url=\"http://a", std::nullopt },
        { "#EXTM3U", std::nullopt },
        { "#EXTM3Ux-tvg-url=\"http://a\"", u"http://a"_s },
        // the header counts on the first line only (empty lines do not count)
        { "\n\n\r\n#EXTM3U x-tvg-url=\"http://a\"", u"http://a"_s },
        { "#EXTINF:-1,Z\nhttp://h/0.ts\n#EXTM3U x-tvg-url=\"http://a\"", std::nullopt },
        { "  \n#EXTM3U x-tvg-url=\"http://a\"", std::nullopt },
        { "#extm3u x-tvg-url=\"http://a\"", std::nullopt },
        // a byte-order mark before the header is dropped
        { "\xEF\xBB\xBF#EXTM3U x-tvg-url=\"http://a\"", u"http://a"_s },
    };
    for (const Case &c : cases) {
        const M3UStreamParser::Outcome outcome = parse(c.head + entry);
        EXPECT_EQ(outcome.data.epgURL, c.expected) << c.head.toStdString();
        EXPECT_FALSE(outcome.data.channels.isEmpty()) << c.head.toStdString();
    }
}

TEST(M3UStreamParserTest, AttributesAreReadWhereverTheyStand)
{
    struct Case
    {
        QByteArray line;
        QString name;
        std::optional<QString> logo;
        std::optional<QString> tvgId;
        QString group;
    };
    // Attributes are searched across the whole line, even inside the title, so `tvg-logo` written
    // after the title is still read. The name, logo, id and group of each case follow the rules
    // noted beside it.
    const Case cases[] = {
        { "#EXTINF:-1 group-title=\"G\" tvg-logo=\"L\" tvg-id=\"I\",T", u"T"_s, u"L"_s, u"I"_s, u"G"_s },
        { "#EXTINF:-1 TVG-ID=\"I\" Tvg-Logo=\"L\" GROUP-TITLE=\"G\",T", u"T"_s, u"L"_s, u"I"_s, u"G"_s },
        // single quotes and bare values are not read
        { "#EXTINF:-1 tvg-id='I' tvg-logo=L group-title=\"G\",T", u"T"_s, std::nullopt, std::nullopt,
            u"G"_s },
        // an empty value is absent; the first match counts
        { "#EXTINF:-1 tvg-logo=\"\" tvg-logo=\"L2\",T", u"T"_s, std::nullopt, std::nullopt,
            u"uncategorized"_s },
        { "#EXTINF:-1 tvg-id=\"A\" tvg-id=\"B\",T", u"T"_s, std::nullopt, u"A"_s, u"uncategorized"_s },
        // the title begins after the first comma outside quotes: commas in
        // values and in the title itself stay where they are
        { "#EXTINF:-1 group-title=\"A, B\",Title", u"Title"_s, std::nullopt, std::nullopt, u"A, B"_s },
        { "#EXTINF:-1 group-title=\"G\",Channel 1, News", u"Channel 1, News"_s, std::nullopt, std::nullopt,
            u"G"_s },
        { "#EXTINF:-1 tvg-name=\"x,y\" group-title=\"G\",The Good, the Bad and the Ugly",
            u"The Good, the Bad and the Ugly"_s, std::nullopt, std::nullopt, u"G"_s },
        { "#EXTINF:-1,A, B", u"A, B"_s, std::nullopt, std::nullopt, u"uncategorized"_s },
        // a stray comma between attributes: the title begins after the
        // first comma that follows the last attribute
        { "#EXTINF:-1 group-title=\"A\", tvg-logo=\"B\", Sky 3D", u"Sky 3D"_s, u"B"_s, std::nullopt, u"A"_s },
        { "#EXTINF:-1 tvg-id=\"I\",group-title=\"G\",Channel 1, News", u"Channel 1, News"_s, std::nullopt,
            u"I"_s, u"G"_s },
        { "#EXTINF:-1 tvg-id=\"I\",Film \"Quoted\", Part 2", u"Film \"Quoted\", Part 2"_s, std::nullopt, u"I"_s,
            u"uncategorized"_s },
        { "#EXTINF:-1 group-title=\"G\",", u"Stream 1"_s, std::nullopt, std::nullopt, u"G"_s },
        { "#EXTINF:-1 group-title=\"G\",Title tvg-logo=\"in title\"", u"Title tvg-logo=\"in title\""_s,
            u"in title"_s, std::nullopt, u"G"_s },
        // no comma: the "tvg-name", or the numbered name
        { "#EXTINF:-1 tvg-name=\"N\" group-title=\"G\"", u"N"_s, std::nullopt, std::nullopt, u"G"_s },
        { "#EXTINF:-1 tvg-name=\"\"", u"Stream 1"_s, std::nullopt, std::nullopt, u"uncategorized"_s },
        // a value runs to the next double quote, whatever stands between
        { "#EXTINF:-1 tvg-logo=\"L group-title=\"G\",T", u"T"_s, u"L group-title="_s, std::nullopt, u"G"_s },
        // a value never closed hides every later attribute
        { "#EXTINF:-1 tvg-id=\"I\" group-title=\"G,T", u"T"_s, std::nullopt, u"I"_s, u"uncategorized"_s },
        { "#EXTINF:", u"Stream 1"_s, std::nullopt, std::nullopt, u"uncategorized"_s },
    };
    for (const Case &c : cases) {
        // Each line is given exactly one address, so every case makes one channel, or the ASSERT
        // stops the loop with the line's text.
        const M3UPlaylistData data = parse(c.line + "\nhttp://h/1.ts\n").data;
        ASSERT_EQ(data.channels.size(), 1) << c.line.toStdString();
        const Channel &channel = data.channels.first();
        EXPECT_EQ(channel.name, c.name) << c.line.toStdString();
        EXPECT_EQ(channel.streamIcon, c.logo) << c.line.toStdString();
        EXPECT_EQ(channel.epgChannelId, c.tvgId) << c.line.toStdString();
        EXPECT_EQ(channel.categoryId, c.group) << c.line.toStdString();
    }
}

TEST(M3UStreamParserTest, NulBytesAreDroppedFromNamesAndSkipTheirEntry)
{
    // '@' stands for a NUL byte. A name keeps its other characters; an
    // address with a NUL (which a player would cut short) makes no entry and
    // takes no number.
    QByteArray playlist
        = "#EXTM3U\n"
          "#EXTINF:-1 tvg-id=\"i@d\" tvg-logo=\"http://l/@x.png\" group-title=\"G@\",Ch@annel One@\n"
          "http://h/1.ts\n"
          "#EXTINF:-1 group-title=\"G\",Cut Short\n"
          "http://h/2.ts@/../../etc\n"
          "#EXTINF:-1 group-title=\"G\",Three\n"
          "http://h/3.ts\n";
    // The view is built with an explicit length of 1, since a plain "\0" literal would be an empty
    // C string and replace nothing.
    playlist.replace('@', QByteArrayView("\0", 1));
    ASSERT_TRUE(playlist.contains('\0'));

    // An ASSERT inside the lambda returns from the lambda only, so each scope below reports its
    // own failure under its trace name.
    const auto check = [](const M3UPlaylistData &data) {
        ASSERT_EQ(data.channels.size(), 2);
        const Channel &first = data.channels[0];
        EXPECT_EQ(first.id, u"m3u_1"_s);
        EXPECT_EQ(first.name, u"Channel One"_s);
        EXPECT_EQ(first.epgChannelId, u"id"_s);
        EXPECT_EQ(first.streamIcon, u"http://l/x.png"_s);
        EXPECT_EQ(first.categoryId, u"G"_s);
        // The skipped address takes no number, so "Three" is m3u_2 rather than m3u_3.
        EXPECT_EQ(data.channels[1].id, u"m3u_2"_s);
        EXPECT_EQ(data.channels[1].name, u"Three"_s);
        EXPECT_EQ(data.channels[1].directSource, u"http://h/3.ts"_s);
        for (const Channel &channel : data.channels) {
            EXPECT_FALSE(channel.name.contains(QChar(0)));
            EXPECT_FALSE(channel.directSource->contains(QChar(0)));
        }
        // "G" followed by a NUL becomes "G" once the NUL is dropped, so the two lines share one
        // category.
        ASSERT_EQ(data.channelCategories.size(), 1);
        EXPECT_EQ(data.channelCategories[0].categoryId, u"G"_s);
    };
    {
        SCOPED_TRACE("streamed");
        check(parse(playlist).data);
    }
    {
        SCOPED_TRACE("streamed in small pieces");
        check(parseInPieces(playlist, 7).data);
    }
    {
        SCOPED_TRACE("whole text");
        // The whole-text service is fed the same bytes as a decoded string and must agree with the
        // streamed parser.
        check(M3UParserService().parsePlaylistContent(QString::fromUtf8(playlist)));
    }
}

TEST(M3UStreamParserTest, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    // The `_ba` suffix keeps the NUL inside "Nul\0Name", which a plain C string would end at.
    // There are four invalid bytes: one in the group, two in the title (the last an unfinished
    // sequence at line end) and one in the address.
    const QByteArray bytes = "#EXTM3U\n#EXTINF:-1 group-title=\"G\xFF\",Caf\xE9 \xC3\n"
                             "http://h/\xFE/1.ts\n"
                             "#EXTINF:-1,Nul\0Name\nhttp://h/2.ts\n"_ba;
    const M3UStreamParser::Outcome outcome = parse(bytes);
    // Bad bytes inside a playlist that has entries cause no failure; they only change the affected
    // characters.
    EXPECT_FALSE(outcome.failure().has_value());
    ASSERT_EQ(outcome.data.channels.size(), 2);
    EXPECT_EQ(outcome.data.channels[0].name, u"Caf\uFFFD \uFFFD"_s);
    EXPECT_EQ(outcome.data.channels[0].categoryId, u"G\uFFFD"_s);
    EXPECT_EQ(outcome.data.channels[0].directSource, u"http://h/\uFFFD/1.ts"_s);
    EXPECT_EQ(outcome.data.channels[1].name, u"NulName"_s); // a NUL is dropped
}

TEST(M3UStreamParserTest, HugeValuesAndLinesAreReadWhole)
{
    // One MiB of 'a' is used for the logo, the group, the title and inside the address.
    const QByteArray big(1024 * 1024, 'a');
    const QByteArray bytes = "#EXTM3U\n#EXTINF:-1 tvg-logo=\"" + big + "\" group-title=\"" + big + "\"," + big
        + "\nhttp://h/" + big + ".ts\n#EXTINF:-1,Next\nhttp://h/2.ts\n";
    // With 16 KiB pieces each huge line spans dozens of feeds, so values must be joined across
    // them.
    const M3UPlaylistData data = parseInPieces(bytes, 16 * 1024).data;
    ASSERT_EQ(data.channels.size(), 2);
    EXPECT_EQ(data.channels[0].name.size(), big.size());
    EXPECT_EQ(data.channels[0].streamIcon->size(), big.size());
    EXPECT_EQ(data.channels[0].categoryId->size(), big.size());
    EXPECT_EQ(data.channels[0].directSource->size(), big.size() + 12);
    // The huge first entry still takes number 1, so the next one is m3u_2.
    EXPECT_EQ(data.channels[1].id, u"m3u_2"_s);

    // A single line of many megabytes without any break.
    M3UStreamParser parser;
    // 64 feeds of 64 KiB make 4 MiB without a line break. That gives no entry and the not-M3U
    // error rather than an unbounded wait or a crash.
    const QByteArray chunk(64 * 1024, 'x');
    for (int i = 0; i < 64; ++i)
        parser.feed(chunk);
    const M3UStreamParser::Outcome outcome = parser.finishAndWait();
    EXPECT_TRUE(outcome.data.isEmpty());
    EXPECT_EQ(outcome.failure(), M3UError::notM3UFormat());
}

TEST(M3UStreamParserTest, ManyEntriesKeepPlaylistOrderAcrossRuns)
{
    // Enough entries for several runs on the pool.
    QByteArray bytes = "#EXTM3U\n";
    // 9000 entries: i % 3 == 0 gives a live channel, 1 a film and 2 an episode, 3000 of each.
    const int count = 9000;
    for (int i = 1; i <= count; ++i) {
        switch (i % 3) {
        case 0:
            // The live groups are "Live 0" to "Live 6", which is the 7 channel categories checked
            // below.
            bytes += "#EXTINF:-1 group-title=\"Live " + QByteArray::number(i % 7) + "\",Channel "
                + QByteArray::number(i) + "\nhttp://h/live/" + QByteArray::number(i) + ".ts\n";
            break;
        case 1:
            bytes += "#EXTINF:-1 group-title=\"VOD\",Film " + QByteArray::number(i) + "\nhttp://h/movie/"
                + QByteArray::number(i) + ".mp4\n";
            break;
        default:
            // Episodes are spread over five shows named by i % 5, with episode numbers 1 to 90.
            bytes += "#EXTINF:-1 group-title=\"Diziler\",Show " + QByteArray::number(i % 5) + " S01E"
                + QByteArray::number(i % 90 + 1) + "\nhttp://h/series/" + QByteArray::number(i) + ".mkv\n";
            break;
        }
    }
    // Pieces of 4096 bytes make the text arrive in many feeds.
    const M3UStreamParser::Outcome outcome = parseInPieces(bytes, 4096);
    const M3UPlaylistData &data = outcome.data;
    ASSERT_EQ(data.channels.size(), count / 3);
    ASSERT_EQ(data.movies.size(), count / 3);
    for (qsizetype k = 0; k < data.channels.size(); ++k) {
        // Numbers are playlist positions, so the channels are 3, 6, 9, … and the films 1, 4, 7, ….
        ASSERT_EQ(data.channels[k].num, 3 * (k + 1));
        ASSERT_EQ(data.channels[k].name, u"Channel "_s + QString::number(3 * (k + 1)));
        ASSERT_EQ(data.movies[k].id, u"m3u_movie_"_s + QString::number(3 * k + 1));
    }
    ASSERT_EQ(data.series.size(), 5);
    qsizetype episodes = 0;
    for (qsizetype k = 0; k < data.series.size(); ++k) {
        const Series show = data.series[k];
        EXPECT_EQ(show.name, u"Show "_s + QString::number(k));
        // The shows are numbered after the last entry. "Show 0" to "Show 4" come out in that order
        // with numbers 9001 to 9005, although "Show 2" appears first in the playlist.
        EXPECT_EQ(show.num, count + 1 + k);
        for (const Season &season : *show.seasons)
            episodes += season.episodes->size();
    }
    // Every episode line ends up in some season, so all 3000 are counted.
    EXPECT_EQ(episodes, count / 3);
    EXPECT_EQ(data.channelCategories.size(), 7);
    // The same as one piece, and as the whole text.
    EXPECT_EQ(dump(parse(bytes).data), dump(data));
}

TEST(M3UStreamParserTest, RunsJoinedWhileLaterOnesAreReadKeepTheLinesOfAShowInPlaylistOrder)
{
    // One show's lines in every run, all with the same episode number (so
    // only their playlist order orders them), each run's lines with a logo
    // of their own; channels between them. The runs finish in any order on
    // the pool, and are joined as they are ready.
    QByteArray bytes = "#EXTM3U\n";
    const int count = 12000; // six runs
    int lines = 0;
    for (int i = 1; i <= count; ++i) {
        // Every fourth entry is an episode line, 3000 in all, with the same title. Its logo number
        // is i / 600, so i = 4 … 596 use logo 0.
        if (i % 4 == 0) {
            bytes += "#EXTINF:-1 tvg-logo=\"http://l/" + QByteArray::number(i / 600)
                + ".png\" group-title=\"Diziler\",Uzun Dizi S01E01\nhttp://h/series/" + QByteArray::number(i)
                + ".mkv\n";
            ++lines;
        } else {
            bytes += "#EXTINF:-1 group-title=\"Live " + QByteArray::number(i % 11) + "\",Channel "
                + QByteArray::number(i) + "\nhttp://h/live/" + QByteArray::number(i) + ".ts\n";
        }
    }
    // Three piece sizes (4094, 8187 and 12280 bytes) change where the runs are cut.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // Each attempt reparses from scratch with its own piece size.
        const M3UPlaylistData data = parseInPieces(bytes, 1 + 4093 * (attempt + 1)).data;
        ASSERT_EQ(data.channels.size(), count - lines);
        ASSERT_EQ(data.series.size(), 1);
        const Series &show = data.series.first();
        // The show's cover comes from its first line (i = 4, logo 0), not from a later run.
        EXPECT_EQ(show.cover, u"http://l/0.png"_s);
        ASSERT_EQ(show.seasons->size(), 1);
        const QList<Episode> &episodes = *show.seasons->first().episodes;
        ASSERT_EQ(episodes.size(), lines);
        for (qsizetype k = 0; k < episodes.size(); ++k) {
            // Episode k comes from entry i = 4(k + 1), so the addresses must count up by 4 in
            // playlist order.
            ASSERT_EQ(episodes[k].streamURL, u"http://h/series/"_s + QString::number(4 * (k + 1)) + u".mkv"_s)
                << k;
            // Each episode keeps the logo of its own line. For example, k = 149 is i = 600 and
            // gets logo 1.
            ASSERT_EQ(episodes[k].cover, u"http://l/"_s + QString::number(4 * (k + 1) / 600) + u".png"_s)
                << k;
        }
        // Channel k (from 0) is the (k+1)-th entry that is not a multiple of 4, which is k + 1 +
        // k/3. For example, k = 3 is entry 5. Every 97th one is checked.
        for (qsizetype k = 0; k < data.channels.size(); k += 97)
            ASSERT_EQ(data.channels[k].num, k + 1 + k / 3) << k;
    }
}

TEST(M3UStreamParserTest, ManyGroupsMetInManyRunsKeepTheirTextsAndKinds)
{
    // Thousands of groups, each met again in later runs (and so on other
    // threads), of every kind; some with bytes that are no UTF-8 and some
    // that differ from others only beyond ASCII. The group alone decides
    // each entry's kind (plain titles, addresses without kind folders).
    struct Kind
    {
        // The group text as written in the playlist bytes.
        QByteArray prefix;
        // The text the parser should give for that prefix once decoded.
        QString text;
        char record; // 'C', 'M' or 'S'
    };
    // The six kinds repeat by group number modulo 6. Each group therefore always has the same
    // kind, and its entries must always land in the same list.
    const std::vector<Kind> kinds { { "Haber ", u"Haber "_s, 'C' }, { "Filmler ", u"Filmler "_s, 'M' },
        { "Diziler ", u"Diziler "_s, 'S' }, { "Kanal \xFF ", u"Kanal \uFFFD "_s, 'C' },
        { "D\xC4\xB0Z\xC4\xB0LER ", u"DİZİLER "_s, 'C' }, { "S\xC4\xB1nema VOD ", u"Sınema VOD "_s, 'M' } };
    // With g = 7i mod 3000, and 7 and 3000 sharing no factor, entries 0 to 2999 meet every group
    // once. The 15000 entries meet each group five times in different runs.
    const int groups = 3000;
    const int count = 15000;
    QByteArray bytes = "#EXTM3U\n";
    QHash<QString, QString> expectedGroup; // name -> group text
    QHash<QString, char> expectedKind; // name -> record kind
    for (int i = 0; i < count; ++i) {
        const int g = (i * 7) % groups;
        const Kind &kind = kinds[size_t(g) % kinds.size()];
        const QByteArray name = "Kayit " + QByteArray::number(i);
        bytes += "#EXTINF:-1 group-title=\"" + kind.prefix + QByteArray::number(g) + "\"," + name
            + "\nhttp://h/x/" + QByteArray::number(i) + ".ts\n";
        // The expected group is the decoded prefix text followed by the group number.
        expectedGroup.insert(QString::fromLatin1(name), kind.text + QString::number(g));
        expectedKind.insert(QString::fromLatin1(name), kind.record);
    }
    // 997-byte pieces cut lines at shifting places.
    const M3UStreamParser::Outcome first = parseInPieces(bytes, 997);
    const M3UPlaylistData &data = first.data;
    qsizetype seen = 0;
    for (const Channel &c : data.channels) {
        EXPECT_EQ(expectedKind.value(c.name), 'C') << c.name.toStdString();
        EXPECT_EQ(c.categoryId, expectedGroup.value(c.name)) << c.name.toStdString();
        ++seen;
    }
    for (const Movie &m : data.movies) {
        EXPECT_EQ(expectedKind.value(m.name), 'M') << m.name.toStdString();
        EXPECT_EQ(m.categoryId, expectedGroup.value(m.name)) << m.name.toStdString();
        ++seen;
    }
    for (const Series &s : data.series) {
        EXPECT_EQ(expectedKind.value(s.name), 'S') << s.name.toStdString();
        EXPECT_EQ(s.categoryId, expectedGroup.value(s.name)) << s.name.toStdString();
        ++seen;
    }
    // Each entry must be in exactly one of the three lists.
    EXPECT_EQ(seen, count);
    QSet<QString> categoryTexts;
    for (const auto *list : { &data.channelCategories, &data.movieCategories, &data.seriesCategories }) {
        for (const Category &k : *list)
            categoryTexts.insert(k.categoryId);
    }
    // Groups never share a kind, so the three category lists together hold one id per group, 3000
    // in all.
    EXPECT_EQ(categoryTexts.size(), groups);
    // Parsed again (the threads have met every group before) and in one
    // piece: the same.
    EXPECT_EQ(dump(parse(bytes).data), dump(data));
    EXPECT_EQ(dump(parseInPieces(bytes, 65536).data), dump(data));
}

TEST(M3UStreamParserTest, PlaylistsWithoutEntriesFailWithTheFittingError)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        std::optional<M3UError> expected;
    };
    // Each body is parsed on its own. Empty or blank text and playlists whose lines never pair a
    // "#EXTINF:" line with an address say no channels were found. Readable text that is no
    // playlist says not-M3U. Undecodable bytes say invalid encoding. A single entry succeeds even
    // without the "#EXTM3U" header.
    const Case cases[] = {
        { "empty body", "", M3UError::noChannelsFound() },
        { "blank lines", "\n \t\n\r\n", M3UError::noChannelsFound() },
        { "header only", "#EXTM3U\n", M3UError::noChannelsFound() },
        { "line without address", "#EXTM3U\n#EXTINF:-1,A\n#EXTINF:-1,B\n", M3UError::noChannelsFound() },
        { "addresses only", "#EXTM3U\nhttp://h/1.ts\n", M3UError::noChannelsFound() },
        { "web page", "<!DOCTYPE html>\n<html><body>Login</body></html>\n", M3UError::notM3UFormat() },
        { "JSON", "{\"user_info\":{\"auth\":0}}", M3UError::notM3UFormat() },
        { "UTF-16 playlist", QByteArray("\xFF\xFE#\0E\0X\0T\0M\0003\0U\0\n\0", 18),
            M3UError::invalidEncoding() },
        { "binary", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), M3UError::invalidEncoding() },
        { "Latin-1 text",
            "Ba\xFE\xE7ka bir \xFE"
            "ey\n",
            M3UError::invalidEncoding() },
        { "one entry", "#EXTINF:-1,A\nhttp://h/1.ts", std::nullopt },
    };
    for (const Case &c : cases) {
        // The errors are compared with `==` and then by message, so both the kind and the text
        // must match.
        const std::optional<M3UError> failure = parse(c.body).failure();
        EXPECT_EQ(failure, c.expected) << c.name;
        if (failure && c.expected) {
            EXPECT_EQ(failure->message(), c.expected->message()) << c.name;
        }
    }
}

TEST(M3UStreamParserTest, TruncatedPlaylistsGiveTheEntriesFinishedSoFar)
{
    const QByteArray bytes = fixture(u"mixed.m3u"_s);
    // Channel ids must stay in the numbered m3u_ form even when the text ends mid-line.
    const QRegularExpression ids(u"^m3u_(movie_)?[0-9]+$"_s);
    qsizetype previous = 0;
    // Every prefix of the fixture is parsed, from empty up to the whole file.
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        const M3UPlaylistData data = parse(bytes.left(length)).data;
        const qsizetype entries = data.channels.size() + data.movies.size() + data.series.size();
        // Entries only ever grow as the text grows (an address cut short
        // still makes its entry).
        ASSERT_GE(entries, previous) << length;
        previous = entries;
        for (const Channel &c : data.channels)
            ASSERT_TRUE(ids.match(c.id).hasMatch()) << c.id.toStdString();
    }
}

// Random bytes and damaged playlists, in random pieces: never a crash, and
// the pieces never change the answer.
TEST(M3UStreamParserTest, RandomAndMutatedInputsAreSurvived)
{
    const QByteArray base = fixture(u"mixed.m3u"_s);
    // A fixed seed makes every run use the same inputs, so a failing round can be found again by
    // its number.
    QRandomGenerator random(424242);
    // The alphabet draws on bytes that matter to the parser: marker letters, quotes, commas, line
    // breaks, parts of multi-byte sequences, a NUL and pieces of episode names.
    const QByteArray alphabet
        = "#EXTINF:M3U-1,=\"' \t\r\n\v\f\x85\xC2\xE2\x80\xA8\xEF\xBB\xBF\xFF\0aS01E02x.mp4/"_ba;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes;
        // One round in four is up to 1999 random bytes. The others apply 1 to 30 edits to the
        // fixture.
        if (round % 4 == 0) {
            bytes.resize(qsizetype(random.bounded(2000)));
            for (char &b : bytes)
                b = char(random.bounded(256));
        } else {
            bytes = base;
            const int edits = 1 + int(random.bounded(30));
            // Editing stops early once the text is empty, since no position is left to pick.
            for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
                const qsizetype at = qsizetype(random.bounded(bytes.size()));
                // The four edits are: replace one byte, insert one, remove up to 39 bytes (clipped
                // at the end) and truncate.
                switch (random.bounded(4)) {
                case 0:
                    bytes[at] = alphabet[qsizetype(random.bounded(alphabet.size()))];
                    break;
                case 1:
                    bytes.insert(at, alphabet[qsizetype(random.bounded(alphabet.size()))]);
                    break;
                case 2:
                    bytes.remove(at, qsizetype(random.bounded(40)));
                    break;
                default:
                    bytes.truncate(at);
                    break;
                }
            }
        }
        const M3UStreamParser::Outcome whole = parse(bytes);
        std::vector<qsizetype> cuts;
        // Random cuts 1 to 50 bytes apart split the same bytes for a streamed parse that must
        // match the single feed.
        for (qsizetype at = 1 + qsizetype(random.bounded(50)); at < bytes.size();
             at += 1 + qsizetype(random.bounded(50)))
            cuts.push_back(at);
        const M3UStreamParser::Outcome pieces = parse(bytes, cuts);
        ASSERT_EQ(dump(pieces.data), dump(whole.data)) << "round " << round;
        ASSERT_EQ(pieces.failure(), whole.failure()) << "round " << round;
        // An empty result must always come with an error.
        if (whole.data.isEmpty()) {
            ASSERT_TRUE(whole.failure().has_value());
        }
    }
}
