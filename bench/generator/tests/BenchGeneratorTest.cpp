/*
 * Google Test checks of the benchmark generator. Each test writes small files into the fixture's
 * own temporary folder and reads them back to check several things: equal seeds give equal bytes,
 * the M3U mixes have their shapes and shares, the Xtream JSON lists have their fields and category
 * ids, the XMLTV guide is right both plain and gzipped, and an unwritable path throws. The helpers
 * read whole files, inflate gzip through zlib and parse JSON arrays. Parse problems are recorded
 * as non-fatal failures, so a broken file still lets a test go on and report its counts.
 */
#include "bench/generator/BenchGenerator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <zlib.h>

using namespace BenchGenerator;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unopenable file reads as an empty array, so the caller's comparison fails instead of the
    // helper stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray readGzip(const QString &path)
{
    // Returns an empty array when gzopen fails; otherwise inflates in 64 KiB chunks until gzread
    // gives 0 at the end or a negative value on error, keeping whatever was read before an error.
    gzFile gz = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!gz)
        return {};
    QByteArray out;
    char buffer[65536];
    int n;
    while ((n = gzread(gz, buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    gzclose(gz);
    return out;
}

QJsonArray readArray(const QString &path)
{
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; on a parse error doc.array() is empty, so the caller's size checks fail too.
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(readFile(path), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << path.toStdString() << ": " << error.errorString().toStdString();
    EXPECT_TRUE(doc.isArray()) << path.toStdString();
    return doc.array();
}

// QTemporaryDir removes its folder when the fixture is destroyed, so every test starts with an
// empty folder and leaves nothing behind.
class BenchGeneratorTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(BenchGeneratorTest, TheSameSeedGivesTheSameBytes)
{
    // Seed 7 twice must match byte for byte, while seed 8 must differ; the film list is then
    // checked twice with its default seed.
    writeM3U(file(QStringLiteral("a.m3u")), 500, 7);
    writeM3U(file(QStringLiteral("b.m3u")), 500, 7);
    writeM3U(file(QStringLiteral("c.m3u")), 500, 8);
    EXPECT_EQ(readFile(file(QStringLiteral("a.m3u"))), readFile(file(QStringLiteral("b.m3u"))));
    EXPECT_NE(readFile(file(QStringLiteral("a.m3u"))), readFile(file(QStringLiteral("c.m3u"))));

    writeVodStreams(file(QStringLiteral("a.json")), 300);
    writeVodStreams(file(QStringLiteral("b.json")), 300);
    EXPECT_EQ(readFile(file(QStringLiteral("a.json"))), readFile(file(QStringLiteral("b.json"))));
}

TEST_F(BenchGeneratorTest, PlaylistMixesChannelsFilmsAndEpisodes)
{
    constexpr int kEntries = 4000;
    writeM3U(file(QStringLiteral("p.m3u")), kEntries);
    const QStringList lines = QString::fromUtf8(readFile(file(QStringLiteral("p.m3u"))))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One header line plus an #EXTINF line and an address line per entry: 1 + 2 x 4000 = 8001.
    // SkipEmptyParts drops the empty piece after the final newline.
    ASSERT_EQ(lines.size(), 1 + 2 * kEntries);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("#EXTM3U x-tvg-url=\"http")));

    // Fixes the attribute order; capture 1 is tvg-name, 2 is group-title and 3 is the display name
    // after the comma.
    const QRegularExpression extinf(QStringLiteral(
        R"re(^#EXTINF:-1 tvg-id="[^"]*" tvg-name="([^"]+)" tvg-logo="[^"]*" group-title="([^"]+)",(.+)$)re"));
    // One alternative for each of the three episode namings: "S01 E02", "1x02" and the
    // "Sezon/Bölüm" form.
    const QRegularExpression episode(
        QStringLiteral(R"re(\bS\d{2} E\d{2}\b|\b\d{1,2}x\d{2}\b|\b\d+\. Sezon \d+\. Bölüm\b)re"));
    const QRegularExpression film(QStringLiteral(R"re(\(\d{4}\)$)re"));
    int live = 0, films = 0, episodes = 0, withTvgId = 0;
    // Starting at 1 and stepping by 2 keeps lines[i] on an #EXTINF line and lines[i + 1] on its
    // address.
    for (int i = 1; i < lines.size(); i += 2) {
        const QRegularExpressionMatch m = extinf.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(1), m.captured(3)) << "tvg-name is the display name";
        const QString url = lines[i + 1];
        ASSERT_TRUE(url.startsWith(QStringLiteral("http://"))) << url.toStdString();
        // The kind is judged by the address path alone: /movie/ is a film, /series/ an episode,
        // and anything else is a live channel.
        if (url.contains(QStringLiteral("/movie/"))) {
            ++films;
            EXPECT_TRUE(film.match(m.captured(3)).hasMatch()) << m.captured(3).toStdString();
            EXPECT_TRUE(url.endsWith(QStringLiteral(".mp4")) || url.endsWith(QStringLiteral(".mkv"))
                || url.endsWith(QStringLiteral(".avi")));
        } else if (url.contains(QStringLiteral("/series/"))) {
            ++episodes;
            EXPECT_TRUE(episode.match(m.captured(3)).hasMatch()) << m.captured(3).toStdString();
        } else {
            ++live;
            // An empty tvg-id="" counts as a channel without a guide id.
            withTvgId += lines[i].contains(QStringLiteral("tvg-id=\"\"")) ? 0 : 1;
            EXPECT_FALSE(episode.match(m.captured(3)).hasMatch()) << m.captured(3).toStdString();
        }
    }
    // The tolerance is 5 % of 4000 = 200, so live must fall in 2000..2400, films in 1000..1400 and
    // episodes in 400..800.
    EXPECT_NEAR(live, kEntries * 0.55, kEntries * 0.05);
    EXPECT_NEAR(films, kEntries * 0.30, kEntries * 0.05);
    EXPECT_NEAR(episodes, kEntries * 0.15, kEntries * 0.05);
    EXPECT_GT(withTvgId, live / 2);
}

TEST_F(BenchGeneratorTest, SeriesHeavyPlaylistIsMostlyLongEpisodesInManyGroups)
{
    constexpr int kEntries = 6000;
    writeSeriesHeavyM3U(file(QStringLiteral("s.m3u")), kEntries);
    // Two writes with the default seed 11 must be identical.
    writeSeriesHeavyM3U(file(QStringLiteral("t.m3u")), kEntries);
    const QByteArray bytes = readFile(file(QStringLiteral("s.m3u")));
    EXPECT_EQ(bytes, readFile(file(QStringLiteral("t.m3u"))));
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 2 * kEntries);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("#EXTM3U ")));

    // Matches only from group-title to the end of the line, because the attributes in front of it
    // are long and vary per entry.
    const QRegularExpression group(QStringLiteral(R"re( group-title="([^"]+)",(.+)$)re"));
    const QRegularExpression episode(
        QStringLiteral(R"re(\bS\d{2} E\d{2}\b|\b\d{1,2}x\d{2}\b|\b\d+\. Sezon \d+\. Bölüm\b)re"));
    int episodes = 0;
    int films = 0;
    QSet<QString> groups;
    qint64 titleLength = 0;
    for (int i = 1; i < lines.size(); i += 2) {
        const QRegularExpressionMatch m = group.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        groups.insert(m.captured(1));
        titleLength += m.captured(2).size();
        const QString &url = lines[i + 1];
        if (url.contains(QStringLiteral("/series/"))) {
            ++episodes;
            EXPECT_TRUE(episode.match(m.captured(2)).hasMatch()) << m.captured(2).toStdString();
        } else if (url.contains(QStringLiteral("/movie/"))) {
            ++films;
        }
    }
    // The episode tolerance is 8 % of 6000 = 480 around 4200, giving 3720..4680; films must fall
    // in 1080 ± 300.
    EXPECT_NEAR(episodes, kEntries * 0.70, kEntries * 0.08);
    EXPECT_NEAR(films, kEntries * 0.18, kEntries * 0.05);
    EXPECT_GT(groups.size(), 300);
    // Integer average of display-name length per entry; 6000 entries need more than 180,000
    // characters in total.
    EXPECT_GT(titleLength / kEntries, 30); // long titles
    // More than 250 bytes per entry means at least 1,500,000 bytes for 6000 entries.
    EXPECT_GT(bytes.size() / kEntries, 250); // and long attributes: about 90 MB for 315,000
}

TEST_F(BenchGeneratorTest, XtreamListsHaveThePanelShapes)
{
    writeLiveStreams(file(QStringLiteral("live.json")), 600, 10);
    writeVodStreams(file(QStringLiteral("vod.json")), 600, 12);
    writeSeries(file(QStringLiteral("series.json")), 300, 6);
    // Each category list is written with the same count that the matching stream list was given,
    // so every stream's category falls inside its list.
    writeCategories(file(QStringLiteral("livecat.json")), CategoryKind::Live, 10);
    writeCategories(file(QStringLiteral("vodcat.json")), CategoryKind::Vod, 12);
    writeCategories(file(QStringLiteral("seriescat.json")), CategoryKind::Series, 6);

    // In the category lists category_id must always be text, unlike in the stream lists.
    const auto categoryIds = [&](const QString &name) {
        QSet<QString> ids;
        for (const QJsonValue &v : readArray(file(name))) {
            const QJsonObject o = v.toObject();
            EXPECT_TRUE(o.value(QStringLiteral("category_id")).isString());
            EXPECT_FALSE(o.value(QStringLiteral("category_name")).toString().isEmpty());
            ids.insert(o.value(QStringLiteral("category_id")).toString());
        }
        return ids;
    };
    const QSet<QString> liveCats = categoryIds(QStringLiteral("livecat.json"));
    const QSet<QString> vodCats = categoryIds(QStringLiteral("vodcat.json"));
    const QSet<QString> seriesCats = categoryIds(QStringLiteral("seriescat.json"));
    EXPECT_EQ(liveCats.size(), 10);
    EXPECT_EQ(vodCats.size(), 12);
    EXPECT_EQ(seriesCats.size(), 6);
    // With 10 and 12 categories, live ids 1..10 and film ids 1001..1012 cannot overlap.
    EXPECT_FALSE(liveCats.intersects(vodCats));

    struct Shape
    {
        QString file;
        int count;
        QStringList keys;
        QSet<QString> categories;
    };
    // Each Shape names the keys that every item must have and the set of ids its category_id must
    // come from.
    const QList<Shape> shapes {
        { QStringLiteral("live.json"), 600,
            { "num", "name", "stream_type", "stream_id", "stream_icon", "epg_channel_id", "added",
                "category_id", "category_ids", "custom_sid", "tv_archive", "direct_source",
                "tv_archive_duration" },
            liveCats },
        { QStringLiteral("vod.json"), 600,
            { "num", "name", "stream_type", "stream_id", "stream_icon", "rating", "rating_5based", "added",
                "category_id", "category_ids", "container_extension", "custom_sid", "direct_source" },
            vodCats },
        { QStringLiteral("series.json"), 300,
            { "num", "name", "series_id", "cover", "plot", "cast", "director", "genre", "releaseDate",
                "last_modified", "rating", "rating_5based", "backdrop_path", "youtube_trailer",
                "episode_run_time", "category_id", "category_ids" },
            seriesCats },
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.file.toStdString());
        const QJsonArray items = readArray(file(shape.file));
        ASSERT_EQ(items.size(), shape.count);
        int textCategory = 0, numberCategory = 0, textRating = 0, numberRating = 0;
        QSet<qint64> ids;
        for (const QJsonValue &v : items) {
            const QJsonObject o = v.toObject();
            for (const QString &key : shape.keys)
                ASSERT_TRUE(o.contains(key)) << key.toStdString();
            // category_id may be text or a number; numbers are turned into text, so 1003 and
            // "1003" both compare as "1003" against the category set.
            const QJsonValue category = o.value(QStringLiteral("category_id"));
            (category.isString() ? textCategory : numberCategory)++;
            const QString categoryText
                = category.isString() ? category.toString() : QString::number(category.toInteger());
            EXPECT_TRUE(shape.categories.contains(categoryText)) << categoryText.toStdString();
            // The first element of category_ids must equal category_id as a number, whatever form
            // category_id took.
            EXPECT_EQ(o.value(QStringLiteral("category_ids")).toArray().first().toInteger(),
                categoryText.toLongLong());
            // Only film and series shapes list "rating", so live items never reach this count.
            if (o.contains(QStringLiteral("rating")))
                (o.value(QStringLiteral("rating")).isString() ? textRating : numberRating)++;
            // Series are identified by series_id and streams by stream_id; the set's size equals
            // the count only if no id repeats.
            ids.insert(o.value(o.contains(QStringLiteral("series_id")) ? QStringLiteral("series_id")
                                                                       : QStringLiteral("stream_id"))
                           .toInteger());
        }
        EXPECT_EQ(ids.size(), shape.count) << "ids are unique";
        // Numbers sometimes arrive as text and the other way round, as from real panels.
        EXPECT_GT(textCategory, 0);
        EXPECT_GT(numberCategory, 0);
        // Live streams have no rating, so their rating counts stay 0 and are not checked.
        if (shape.file != QLatin1String("live.json")) {
            EXPECT_GT(textRating, 0);
            EXPECT_GT(numberRating, 0);
        }
    }
}

TEST_F(BenchGeneratorTest, XmltvGuideHasAboutAProgrammeAnHourPlainAndGzip)
{
    // 20 channels x 2 days x 24 an hour gives 960 programmes expected, with a tolerance of 96.
    constexpr int kChannels = 20;
    constexpr int kDays = 2;
    writeXmltv(file(QStringLiteral("g.xml")), kChannels, kDays, false);
    writeXmltv(file(QStringLiteral("g.xml.gz")), kChannels, kDays, true);
    const QByteArray plain = readFile(file(QStringLiteral("g.xml")));
    const QByteArray gz = readFile(file(QStringLiteral("g.xml.gz")));
    ASSERT_GE(gz.size(), 2);
    // 0x1f 0x8b are the gzip magic bytes; the compressed file must also be under a quarter of the
    // plain size and inflate to exactly the plain bytes.
    EXPECT_EQ(uchar(gz[0]), 0x1f);
    EXPECT_EQ(uchar(gz[1]), 0x8b);
    EXPECT_LT(gz.size(), plain.size() / 4);
    EXPECT_EQ(readGzip(file(QStringLiteral("g.xml.gz"))), plain);

    QXmlStreamReader xml(plain);
    const QRegularExpression time(QStringLiteral(R"re(^\d{14} \+0300$)re"));
    QSet<QString> channels;
    int programmes = 0;
    int withTitleAndDesc = 0;
    // inProgramme limits the title and desc checks to elements inside a programme; readElementText
    // consumes each element up to its end tag.
    bool inProgramme = false;
    bool title = false, desc = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("channel")) {
                channels.insert(xml.attributes().value(QStringLiteral("id")).toString());
            } else if (xml.name() == QLatin1String("programme")) {
                ++programmes;
                inProgramme = true;
                title = desc = false;
                const auto a = xml.attributes();
                // Times are 14 digits plus " +0300". With fixed width and one offset, comparing
                // them as text orders them as times do, so start must come before stop.
                EXPECT_TRUE(time.match(a.value(QStringLiteral("start")).toString()).hasMatch());
                EXPECT_TRUE(time.match(a.value(QStringLiteral("stop")).toString()).hasMatch());
                EXPECT_LT(a.value(QStringLiteral("start")), a.value(QStringLiteral("stop")));
                // The channel must already have been seen, which requires each channel element to
                // come before the programmes that refer to it.
                EXPECT_TRUE(channels.contains(a.value(QStringLiteral("channel")).toString()));
            } else if (inProgramme && xml.name() == QLatin1String("title")) {
                title = !xml.readElementText().isEmpty();
            } else if (inProgramme && xml.name() == QLatin1String("desc")) {
                desc = !xml.readElementText().isEmpty();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("programme")) {
            inProgramme = false;
            withTitleAndDesc += (title && desc) ? 1 : 0;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(channels.size(), kChannels);
    EXPECT_TRUE(channels.contains(channelEpgId(0)));
    EXPECT_NEAR(programmes, kChannels * kDays * 24, kChannels * kDays * 24 / 10);
    // Every programme must have both a non-empty title and a non-empty description.
    EXPECT_EQ(withTitleAndDesc, programmes);
    // The guide's channels are the playlist's tvg-ids.
    writeM3U(file(QStringLiteral("p.m3u")), 200);
    EXPECT_TRUE(
        readFile(file(QStringLiteral("p.m3u"))).contains("tvg-id=\"" + channelEpgId(0).toUtf8() + '"'));
}

TEST_F(BenchGeneratorTest, AnUnwritablePathThrows)
{
    // The writers do not create missing parent folders, so a path under a folder that does not
    // exist throws for both the plain playlist and the gzipped guide.
    EXPECT_THROW(writeM3U(file(QStringLiteral("missing/folder/p.m3u")), 10), std::runtime_error);
    EXPECT_THROW(writeXmltv(file(QStringLiteral("missing/folder/g.xml.gz")), 1, 1, true), std::runtime_error);
}
