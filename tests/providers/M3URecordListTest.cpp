// The compact channel and film lists of a parse: every record read from
// them equals the record made straight from the entry's reading (attributes,
// kind, extension), whichever way it is read, over random playlists full of
// awkward texts.

#include "shared/providers/M3UClassifier.h"
#include "shared/providers/M3UExtinf.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/M3USeriesCollector.h"
#include "shared/providers/M3UStreamParser.h"
#include "shared/providers/M3UText.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Expected
{
    QList<Channel> channels;
    QList<Movie> movies;
    qsizetype seriesEntries = 0;
};

// The records of one entry as the playlist rules describe them, made from
// the entry's attributes and its decoded address without the parser.
void expectEntry(Expected &expected, qint64 number, const QByteArray &extinf, const QByteArray &address)
{
    const EXTINFAttributes attributes = M3UExtinf::parseAttributes(QByteArrayView(extinf));
    const QString name = attributes.displayName.isEmpty() ? u"Stream "_s + QString::number(number)
                                                           : attributes.displayName;
    const QString url = QString::fromUtf8(address);
    const M3UContentType kind = M3UClassifier::detectContentType(attributes.groupTitle, name, url);
    const bool grouped = attributes.groupTitle.has_value();
    switch (kind) {
    case M3UContentType::channel: {
        Channel c;
        c.id = u"m3u_"_s + QString::number(number);
        c.num = number;
        c.name = name;
        c.streamType = u"live"_s;
        c.streamId = number;
        c.streamIcon = attributes.tvgLogo;
        c.epgChannelId = attributes.tvgId;
        c.categoryId = grouped ? *attributes.groupTitle : u"uncategorized"_s;
        c.categoryName = grouped ? *attributes.groupTitle : u"Uncategorized"_s;
        c.directSource = url;
        expected.channels.append(c);
        break;
    }
    case M3UContentType::movie: {
        Movie m;
        m.id = u"m3u_movie_"_s + QString::number(number);
        m.num = number;
        m.name = name;
        m.streamType = u"movie"_s;
        m.streamId = number;
        m.streamIcon = attributes.tvgLogo;
        m.cover = attributes.tvgLogo;
        m.categoryId = grouped ? *attributes.groupTitle : u"uncategorized"_s;
        m.containerExtension = M3UClassifier::fileExtensionByUrlParser(url);
        m.directSource = url;
        expected.movies.append(m);
        break;
    }
    case M3UContentType::series:
        ++expected.seriesEntries;
        break;
    }
}

// Every field of a record, absent ones left out (as the catalogue files
// write them).
template<typename T> std::string fields(const T &record)
{
    return record.toCompactJson().toStdString();
}

// Reads the list three ways (by index, by iteration, as a whole list) and
// holds each record to the expected one.
template<typename T>
void expectSameRecords(const M3URecordList<T> &list, const QList<T> &expected, const char *what)
{
    ASSERT_EQ(list.size(), expected.size()) << what;
    const QList<T> whole = list;
    ASSERT_EQ(whole.size(), expected.size()) << what;
    qsizetype i = 0;
    for (const T &record : list) {
        ASSERT_LT(i, expected.size()) << what;
        const std::string wanted = fields(expected[i]);
        ASSERT_EQ(fields(record), wanted) << what << " iterated, at " << i;
        ASSERT_EQ(fields(list[i]), wanted) << what << " by index, at " << i;
        ASSERT_EQ(fields(whole[i]), wanted) << what << " as a list, at " << i;
        ++i;
    }
    EXPECT_EQ(i, expected.size()) << what;
}

QByteArray pick(QRandomGenerator &random, const std::vector<QByteArray> &choices)
{
    return choices[size_t(random.bounded(int(choices.size())))];
}

// One random "#EXTINF:" line with its address.
std::pair<QByteArray, QByteArray> randomEntry(QRandomGenerator &random, int index)
{
    static const std::vector<QByteArray> names = { "tvg-id", "TVG-ID", "tvg-name", "Tvg-Name", "tvg-logo",
        "TVG-logo", "group-title", "GROUP-TITLE" };
    static const std::vector<QByteArray> values = { "", "TRT 1", "trt1.tr", "Ağır Çay Kanalı",
        "http://logo/a.png", "a, b, c", "Caf\xC3\xA9 \xE2\x80\x94 TV", "bad \xFF\xFE bytes", "cut \xE2\x82",
        "  padded  ", "\xF0\x9F\x8E\xAC Film", "uncategorized", "Uncategorized", "VOD | Aksiyon",
        "Türkçe Film", "Diziler", "Yabancı Dizi", "Spor", "SERIES | Drama", "Live", "http://logo/", "http://logo/\xC3\xBC\xE2.png", "logo.png" };
    static const std::vector<QByteArray> titles = { "", "TRT 1 HD", "  Show TV  ", "Kurtlar Vadisi S02E05",
        "Kurtlar Vadisi 2. Sezon 3. Bölüm", "Dexter 1x04", "The Film (2001)", "Bein Sports 1, HD, Yedek",
        "Ağır Film Kanalı", "Broken \xC3 name", "\xE2\x80\x83" "Em space\xE2\x80\x83", "x" };
    static const std::vector<QByteArray> addresses = { "http://h/live/u/p/%1.ts", "http://h/live/u/p/%1.m3u8",
        "http://h/u/p/%1", "http://h/movie/u/p/%1.MKV", "http://h/vod/%1.mp4?token=a.b",
        "http://h/series/u/p/%1.mp4", "http://h/x/%1.Avi", "http://h/%41/%1.wmv", "http://h/\xC3\xBC/%1.mov",
        "rtmp://h/app/%1.flv", "http://h/x/%1.", "http://h/x/%1.tar.gz/", "http://[bad/%1.mp4",
        "http://h/x/%1.M4V#frag", "http://h/bad\xFF/%1.mkv", "udp:@239.1.1.%1:1234", "http://h/d%1/x.ts",
        "http://h/d%1/film.mp4", "http://h/live/%1/" };

    QByteArray line = "#EXTINF:-1";
    const int attributes = int(random.bounded(5));
    for (int a = 0; a < attributes; ++a)
        line += ' ' + pick(random, names) + "=\"" + pick(random, values) + '"';
    if (random.bounded(8) != 0)
        line += ',' + pick(random, titles);
    QByteArray address = pick(random, addresses);
    address.replace("%1", QByteArray::number(index));
    return { line, address };
}

} // namespace

TEST(M3URecordListTest, RecordsEqualTheEntryReadingOverRandomPlaylists)
{
    QRandomGenerator random(20261212);
    for (int round = 0; round < 12; ++round) {
        // Small playlists stay in one run; large ones are split over the pool.
        const int entries = round % 3 == 0 ? 5000 : 1 + int(random.bounded(300));
        QByteArray bytes = "#EXTM3U\n";
        Expected expected;
        for (int i = 0; i < entries; ++i) {
            const auto [extinf, address] = randomEntry(random, i);
            bytes += extinf + '\n' + address + '\n';
            expectEntry(expected, i + 1, extinf, address);
        }
        M3UStreamParser parser;
        for (qsizetype at = 0; at < bytes.size(); at += 1000)
            parser.feed(QByteArrayView(bytes).sliced(at, qMin<qsizetype>(1000, bytes.size() - at)));
        const M3UPlaylistData data = parser.finishAndWait().data;
        SCOPED_TRACE(round);
        expectSameRecords(data.channels, expected.channels, "channels");
        expectSameRecords(data.movies, expected.movies, "films");
        qsizetype episodes = 0;
        for (const Series &series : data.series) {
            for (const Season &season : *series.seasons)
                episodes += season.episodes->size();
        }
        EXPECT_EQ(episodes, expected.seriesEntries);

        // The whole text at once reads the same.
        const M3UPlaylistData whole = M3UParserService::shared().parsePlaylistContent(QString::fromUtf8(bytes));
        expectSameRecords(whole.channels, expected.channels, "channels of the whole text");
        expectSameRecords(whole.movies, expected.movies, "films of the whole text");
    }
}

namespace {

// Every field of every series, the random season ids left out.
QStringList seriesFields(const QList<Series> &series)
{
    static const QRegularExpression uuid(u"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"_s);
    QStringList out;
    for (const Series &one : series)
        out << QString::fromUtf8(one.toCompactJson()).replace(uuid, u"<id>"_s);
    return out;
}

} // namespace

// Series lines are gathered run by run on the pool and merged at the end;
// the series must be those of the lines gathered one by one in playlist
// order: shows spanning several runs, spelled in other letter cases or
// decomposed, their first group and first logo, seasons and episodes in
// order, counted episodes of titles that do not split.
TEST(M3URecordListTest, SeriesEqualTheLinesGatheredOneByOne)
{
    static const std::vector<QByteArray> shows = { "Deniz Feneri", "deniz feneri", "DENIZ FENERI", "Kurtlar Vadisi",
        "Ağır Çay", "AĞIR ÇAY", "Cafe\xCC\x81 Show", "Caf\xC3\xA9 Show", "\xF0\x9F\x8E\xAC Show", "Show: The Show",
        "Broken \xC3 name", "x" };
    static const std::vector<QByteArray> forms = { "%s S%a E%b", "%s %ax%b", "%s %a. Sezon %b. B\xC3\xB6l\xC3\xBCm",
        "%s | Season %a Episode %b", "%s", "%s Sezon %a" };
    static const std::vector<QByteArray> groups = { "", "Diziler", "SERIES | Drama", "uncategorized", "Yabanc\xC4\xB1 Dizi" };
    static const std::vector<QByteArray> logos = { "", "http://logo/a.png", "http://logo/b.png", "http://logo/\xC3\xBC.png" };
    QRandomGenerator random(20261213);
    for (int round = 0; round < 4; ++round) {
        // Two rounds stay in one run, two span many.
        const int entries = round < 2 ? 200 : 7000;
        QByteArray bytes = "#EXTM3U\n";
        M3USeriesCollector expected;
        QByteArray show = pick(random, shows);
        for (int i = 0; i < entries; ++i) {
            if (random.bounded(12) == 0)
                show = pick(random, shows);
            QByteArray title = pick(random, forms);
            title.replace("%s", show)
                .replace("%a", QByteArray::number(random.bounded(4)))
                .replace("%b", QByteArray::number(random.bounded(12)));
            QByteArray extinf = "#EXTINF:-1";
            if (const QByteArray group = pick(random, groups); !group.isEmpty())
                extinf += " group-title=\"" + group + '"';
            if (const QByteArray logo = pick(random, logos); !logo.isEmpty())
                extinf += " tvg-logo=\"" + logo + '"';
            if (random.bounded(10) != 0)
                extinf += ',' + title;
            const QByteArray address = "http://h/series/u/p/" + QByteArray::number(i)
                + (random.bounded(3) == 0 ? ".mkv" : random.bounded(2) ? ".mp4" : "");
            bytes += extinf + '\n' + address + '\n';

            const EXTINFAttributes attributes = M3UExtinf::parseAttributes(QByteArrayView(extinf));
            const QString name = attributes.displayName.isEmpty() ? u"Stream "_s + QString::number(i + 1)
                                                                   : attributes.displayName;
            const QString url = QString::fromUtf8(address);
            ASSERT_EQ(M3UClassifier::detectContentType(attributes.groupTitle, name, url), M3UContentType::series);
            const QString group = attributes.groupTitle.value_or(u"uncategorized"_s);
            M3UParserService::addSeriesEntry(expected, name, url, group, group, attributes.tvgLogo);
        }
        M3UStreamParser parser;
        for (qsizetype at = 0; at < bytes.size(); at += 4096)
            parser.feed(QByteArrayView(bytes).sliced(at, qMin<qsizetype>(4096, bytes.size() - at)));
        const M3UPlaylistData data = parser.finishAndWait().data;
        SCOPED_TRACE(round);
        const QStringList wanted = seriesFields(M3UParserService::buildSeries(expected, entries + 1));
        ASSERT_GT(wanted.size(), 3);
        EXPECT_EQ(seriesFields(data.series), wanted);
    }
}

// A playlist's episodes are most of its records: the texts their lines
// repeat (a show's logo, a file extension) are held once per series, while
// long titles, many groups and bad bytes read as the lines gathered one by
// one.
TEST(M3URecordListTest, EpisodesShareTheTextsTheyRepeatAndReadAsGatheredOneByOne)
{
    const QByteArray longShow = QByteArray(3000, 'L') + " \xC3\xBC";
    QByteArray bytes = "#EXTM3U\n";
    M3USeriesCollector expected;
    const int entries = 9000;
    for (int i = 0; i < entries; ++i) {
        // Shows of many episodes over several runs, one with a long title
        // (a run holds few of its lines), one with bytes that are no UTF-8;
        // thousands of groups; logos that change within a show.
        const int show = i / 1500;
        const QByteArray name = show == 2 ? longShow
            : show == 4                   ? QByteArray("Bozuk \xFF\xC3 Dizi")
                                          : "Dizi " + QByteArray::number(show);
        const QByteArray title = name + " S" + QByteArray::number(1 + i % 3) + "E" + QByteArray::number(i % 40);
        const QByteArray group = "Diziler " + QByteArray::number(i % 3000);
        const QByteArray logo = "http://logo/" + QByteArray::number(show) + (i % 700 < 500 ? "a" : "b") + ".png";
        const QByteArray extinf = "#EXTINF:-1 tvg-logo=\"" + logo + "\" group-title=\"" + group + "\"," + title;
        const QByteArray address
            = "http://h/series/u/p/" + QByteArray::number(i) + (i % 4 == 0 ? ".mkv" : i % 4 == 1 ? "" : ".mp4");
        bytes += extinf + '\n' + address + '\n';
        const QString decodedGroup = M3UText::decode(group);
        M3UParserService::addSeriesEntry(expected, M3UText::decode(title), M3UText::decode(address), decodedGroup,
            decodedGroup, M3UText::decode(logo));
    }
    M3UStreamParser parser;
    for (qsizetype at = 0; at < bytes.size(); at += 65536)
        parser.feed(QByteArrayView(bytes).sliced(at, qMin<qsizetype>(65536, bytes.size() - at)));
    const M3UPlaylistData data = parser.finishAndWait().data;
    EXPECT_EQ(seriesFields(data.series), seriesFields(M3UParserService::buildSeries(expected, entries + 1)));

    ASSERT_EQ(data.series.size(), 6);
    for (const Series &series : data.series) {
        SCOPED_TRACE(series.name.left(20).toStdString());
        ASSERT_TRUE(series.cover);
        QHash<QString, const QChar *> extensions;
        QHash<QString, const QChar *> covers { { *series.cover, series.cover->constData() } };
        qsizetype episodes = 0;
        for (const Season &season : *series.seasons) {
            for (const Episode &episode : *season.episodes) {
                ++episodes;
                ASSERT_TRUE(episode.cover);
                EXPECT_EQ(covers.value(*episode.cover, episode.cover->constData()), episode.cover->constData())
                    << episode.cover->toStdString();
                covers.insert(*episode.cover, episode.cover->constData());
                EXPECT_EQ(extensions.value(episode.containerExtension, episode.containerExtension.constData()),
                    episode.containerExtension.constData())
                    << episode.containerExtension.toStdString();
                extensions.insert(episode.containerExtension, episode.containerExtension.constData());
            }
        }
        EXPECT_EQ(episodes, 1500);
        EXPECT_EQ(covers.size(), 2);
        EXPECT_EQ(extensions.size(), 2); // "mkv", and "mp4" for addresses with and without it
    }
}

TEST(M3URecordListTest, ListsOfRecordsAndCopiesReadAsTheyWereGiven)
{
    M3URecordList<Channel> empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.begin(), empty.end());
    EXPECT_TRUE(QList<Channel>(empty).isEmpty());

    QList<Channel> given(3);
    for (qsizetype i = 0; i < given.size(); ++i) {
        given[i].id = u"c"_s + QString::number(i);
        given[i].name = u"Channel "_s + QString::number(i);
    }
    M3URecordList<Channel> list;
    list = given;
    EXPECT_EQ(list.compact(), nullptr);
    expectSameRecords(list, given, "given channels");
    EXPECT_EQ(list.last().id, u"c2"_s);

    // A parsed list: copies share the compact records and outlive the
    // parse's other results.
    M3URecordList<Movie> copy;
    {
        const M3UPlaylistData data = M3UParserService::shared().parsePlaylistContent(
            u"#EXTM3U\n#EXTINF:-1 group-title=\"VOD\",A\nhttp://h/movie/1.mp4\n"
            "#EXTINF:-1,B\nhttp://h/movie/2.mkv\n"_s);
        copy = data.movies;
        ASSERT_NE(data.movies.compact(), nullptr);
        EXPECT_EQ(copy.compact(), data.movies.compact());
    }
    ASSERT_EQ(copy.size(), 2);
    EXPECT_EQ(copy.first().name, u"A"_s);
    EXPECT_EQ(copy.first().categoryId, u"VOD"_s);
    EXPECT_EQ(copy.last().containerExtension, u"mkv"_s);
    EXPECT_EQ(copy.last().categoryId, u"uncategorized"_s);
    EXPECT_EQ(std::move(copy).toList().size(), 2);

    // Assigning records replaces the compact ones.
    M3URecordList<Movie> replaced = M3UParserService::shared()
                                        .parsePlaylistContent(u"#EXTINF:-1,A\nhttp://h/movie/1.mp4\n"_s)
                                        .movies;
    ASSERT_EQ(replaced.size(), 1);
    replaced = QList<Movie>();
    EXPECT_TRUE(replaced.isEmpty());
    EXPECT_EQ(replaced.compact(), nullptr);
}

// Parsed series are made into records when read: every read gives the same
// records (the season ids too, which identify a season in lists), and a
// copy of the list reads them after the parser and the rest of its results
// are gone.
TEST(M3URecordListTest, ParsedSeriesReadTheSameEveryTimeAndOutliveTheParse)
{
    QByteArray bytes = "#EXTM3U\n";
    QStringList titles;
    const int entries = 6000; // many runs, read on the pool
    for (int i = 0; i < entries; ++i) {
        const QByteArray title = "Dizi " + QByteArray::number(i / 700) + " S" + QByteArray::number(1 + i % 4)
            + "E" + QByteArray::number(i % 50) + " - B\xC3\xB6l\xC3\xBCm " + QByteArray::number(i);
        bytes += "#EXTINF:-1 tvg-logo=\"http://logo/" + QByteArray::number(i / 700) + ".png\" group-title=\"Diziler\","
            + title + "\nhttp://h/series/u/p/" + QByteArray::number(i) + ".mkv\n";
        titles << QString::fromUtf8(title);
    }
    M3URecordList<Series> series;
    {
        M3UStreamParser parser;
        for (qsizetype at = 0; at < bytes.size(); at += 8192)
            parser.feed(QByteArrayView(bytes).sliced(at, qMin<qsizetype>(8192, bytes.size() - at)));
        series = parser.finishAndWait().data.series;
    }
    ASSERT_NE(series.compact(), nullptr);
    ASSERT_EQ(series.size(), 9);

    const QList<Series> first = series;
    const QList<Series> second = series.toList();
    ASSERT_EQ(first.size(), series.size());
    ASSERT_EQ(second.size(), series.size());
    QSet<QString> seasonIds;
    QStringList read;
    for (qsizetype i = 0; i < series.size(); ++i) {
        const QByteArray json = first[i].toCompactJson();
        EXPECT_EQ(second[i].toCompactJson(), json) << i;
        EXPECT_EQ(series.at(i).toCompactJson(), json) << i;
        for (const Season &season : *first[i].seasons) {
            seasonIds.insert(season.id);
            for (const Episode &episode : *season.episodes) {
                read << episode.title;
                EXPECT_EQ(episode.streamURL->section(u'/', -1).section(u'.', 0, 0),
                    episode.title.section(u' ', -1))
                    << episode.title.toStdString();
            }
        }
    }
    EXPECT_EQ(seasonIds.size(), 9 * 4);
    for (const QString &id : std::as_const(seasonIds)) {
        static const QRegularExpression uuid(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
        EXPECT_TRUE(uuid.match(id).hasMatch()) << id.toStdString();
    }
    read.sort();
    titles.sort();
    EXPECT_EQ(read, titles);
}
