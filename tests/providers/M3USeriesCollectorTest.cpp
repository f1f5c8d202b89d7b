// Gathering series lines into series, seasons and episodes.

#include "shared/providers/M3USeriesCollector.h"
#include "shared/providers/M3UParserService.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One series line as the tests feed it; the group defaults to "Diziler" and is passed as both
// category id and name, and the logo stays absent unless a line gives one.
struct Line
{
    QString title;
    QString url;
    QString group = u"Diziler"_s;
    std::optional<QString> logo {};
};

// Adds the lines to a fresh collector in the order given, then builds the series, numbering them
// from firstNumber, so each test reads exactly what this sequence of lines yields.
QList<Series> build(const QList<Line> &lines, qint64 firstNumber)
{
    M3USeriesCollector collector;
    for (const Line &line : lines)
        M3UParserService::addSeriesEntry(collector, line.title, line.url, line.group, line.group, line.logo);
    return M3UParserService::buildSeries(collector, firstNumber);
}

// "season/episode num title" of every episode, in order.
QStringList episodesOf(const Series &series)
{
    QStringList out;
    // Walks seasons and episodes in their stored order, so comparing this list checks the sorting
    // as well as the contents.
    for (const Season &season : *series.seasons) {
        for (const Episode &episode : *season.episodes)
            out << u"%1/%2 %3"_s.arg(*episode.season).arg(episode.num).arg(episode.title);
    }
    return out;
}

// Season ids are random, so tests check only their form: anchored upper-case hexadecimal groups of
// 8-4-4-4-12.
const QRegularExpression kUuid(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);

} // namespace

// The four titles spell one show as "2x05", "1. Sezon 3. Bölüm", "Season 1 Episode 12" and
// lower-case "s01e03"; all must fall into one series.
TEST(M3USeriesCollectorTest, EpisodesOfOneShowInAnyFormGoIntoOneSeries)
{
    const QList<Series> series = build(
        {
            { u"Deniz Feneri - 2x05"_s, u"http://h/series/1.mkv"_s, u"Yabancı Diziler"_s, std::nullopt },
            { u"Deniz Feneri: 1. Sezon 3. Bölüm"_s, u"http://h/series/2.MP4"_s, u"Başka Grup"_s,
                u"http://logo/df.png"_s },
            { u"Deniz Feneri | Season 1 Episode 12"_s, u"http://h/series/3"_s, u"Yabancı Diziler"_s,
                u"http://logo/other.png"_s },
            { u"deniz feneri s01e03"_s, u"http://h/series/4.avi"_s, u"Yabancı Diziler"_s, std::nullopt },
        },
        5);
    ASSERT_EQ(series.size(), 1);
    const Series &show = series.first();
    // Id, number and stream id all come from the firstNumber argument, 5 here.
    EXPECT_EQ(show.id, u"m3u_series_5"_s);
    EXPECT_EQ(show.num, 5);
    EXPECT_EQ(show.streamId, 5);
    EXPECT_EQ(show.name, u"Deniz Feneri"_s); // the first line's spelling
    EXPECT_EQ(show.streamType, u"series"_s);
    EXPECT_EQ(show.categoryId, u"Yabancı Diziler"_s); // the first line's group
    // The first logo met, although the first line had none.
    EXPECT_EQ(show.streamIcon, u"http://logo/df.png"_s);
    EXPECT_EQ(show.cover, u"http://logo/df.png"_s);
    EXPECT_FALSE(show.plot.has_value());
    EXPECT_FALSE(show.containerExtension.has_value());

    // Season 1 holds lines two, three and four (episodes 3, 12 and 3); season 2 holds only the
    // "2x05" line.
    ASSERT_EQ(show.seasons->size(), 2);
    const Season &first = show.seasons->at(0);
    EXPECT_EQ(first.seasonNumber, 1);
    EXPECT_EQ(first.name, u"Sezon 1"_s);
    EXPECT_EQ(first.episodeCount, 3);
    EXPECT_TRUE(kUuid.match(first.id).hasMatch()) << first.id.toStdString();
    EXPECT_FALSE(first.airDate.has_value());
    // Episodes sort by number within a season; the two lines of episode 3 keep playlist order, the
    // second line before the fourth.
    EXPECT_EQ(episodesOf(show),
        (QStringList { u"1/3 Deniz Feneri: 1. Sezon 3. Bölüm"_s, u"1/3 deniz feneri s01e03"_s,
            u"1/12 Deniz Feneri | Season 1 Episode 12"_s, u"2/5 Deniz Feneri - 2x05"_s }));
    const Episode &e3 = first.episodes->at(0);
    // The id is built from series number, season and episode: 5, 1, 3.
    EXPECT_EQ(e3.id, u"m3u_ep_5_1_3"_s);
    EXPECT_EQ(e3.containerExtension, u"mp4"_s); // lower-cased
    EXPECT_EQ(e3.cover, u"http://logo/df.png"_s);
    EXPECT_EQ(e3.streamURL, u"http://h/series/2.MP4"_s);
    EXPECT_FALSE(e3.info.has_value());
    EXPECT_FALSE(e3.added.has_value());
    // Two lines of the same episode keep both, with one id.
    EXPECT_EQ(first.episodes->at(1).id, u"m3u_ep_5_1_3"_s);
    EXPECT_EQ(first.episodes->at(1).containerExtension, u"avi"_s);
    EXPECT_FALSE(first.episodes->at(1).cover.has_value()); // each episode its own line's logo
    // An address without an extension gets "mp4".
    EXPECT_EQ(first.episodes->at(2).containerExtension, u"mp4"_s);
    EXPECT_EQ(show.seasons->at(1).episodes->at(0).id, u"m3u_ep_5_2_5"_s);
}

TEST(M3USeriesCollectorTest, ShowsAreSortedCaseInsensitivelyAndNumberedFromTheFreeNumber)
{
    // 10 entries in all: the series are numbered from 11 in name order.
    const QList<Series> series = build(
        {
            { u"can S01E01"_s, u"http://h/1.mp4"_s },
            { u"Bora S01E01"_s, u"http://h/2.mp4"_s },
            { u"ali S01E01"_s, u"http://h/3.mp4"_s },
            { u"Bora S01E02"_s, u"http://h/4.mp4"_s },
        },
        11);
    // The order ali, Bora, can ignores letter case; a case-sensitive sort would put "Bora" before
    // "ali".
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0].name, u"ali"_s);
    EXPECT_EQ(series[0].id, u"m3u_series_11"_s);
    EXPECT_EQ(series[1].name, u"Bora"_s);
    EXPECT_EQ(series[1].id, u"m3u_series_12"_s);
    EXPECT_EQ(series[1].seasons->first().episodeCount, 2);
    EXPECT_EQ(series[2].name, u"can"_s);
    EXPECT_EQ(series[2].id, u"m3u_series_13"_s);
}

// Lines arrive with seasons and episodes out of order, so the sort has to move them.
TEST(M3USeriesCollectorTest, EpisodesAndSeasonsAreOrderedByNumber)
{
    const QList<Series> series = build(
        {
            { u"Show S02E03"_s, u"http://h/1.mp4"_s },
            { u"Show S02E01"_s, u"http://h/2.mp4"_s },
            { u"Show S02E02"_s, u"http://h/3.mp4"_s },
            { u"Show S01E00"_s, u"http://h/4.mp4"_s },
            { u"Show S01E05"_s, u"http://h/5.mp4"_s },
        },
        1);
    ASSERT_EQ(series.size(), 1);
    // Seasons 1 then 2; episode 0 takes its position (1) as its number.
    EXPECT_EQ(episodesOf(series.first()),
        (QStringList { u"1/1 Show S01E00"_s, u"1/5 Show S01E05"_s, u"2/1 Show S02E01"_s, u"2/2 Show S02E02"_s,
            u"2/3 Show S02E03"_s }));
    // The id keeps the parsed episode number 0 even though the listed number became 1.
    EXPECT_EQ(series.first().seasons->at(0).episodes->at(0).id, u"m3u_ep_1_1_0"_s);
}

// "Sezon 2" without an episode number does not split, so the whole title becomes the show and its
// lines are numbered 1, 2 by position in season 1.
TEST(M3USeriesCollectorTest, TitlesThatDoNotSplitAreTheirOwnShowWithCountedEpisodes)
{
    const QList<Series> series = build(
        {
            { u"Deniz Feneri Sezon 2"_s, u"http://h/1.mp4"_s },
            { u"Deniz Feneri Sezon 2"_s, u"http://h/2.mp4"_s },
            { u"Some Documentary"_s, u"http://h/3.mp4"_s },
        },
        1);
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[0].name, u"Deniz Feneri Sezon 2"_s);
    EXPECT_EQ(episodesOf(series[0]),
        (QStringList { u"1/1 Deniz Feneri Sezon 2"_s, u"1/2 Deniz Feneri Sezon 2"_s }));
    EXPECT_EQ(series[1].name, u"Some Documentary"_s);
    EXPECT_EQ(episodesOf(series[1]), (QStringList { u"1/1 Some Documentary"_s }));
}

TEST(M3USeriesCollectorTest, LongAndManyTitlesAndAddressesComeBackWholeAndChangeAlone)
{
    // Enough lines to fill many blocks of texts, with titles and addresses
    // longer than a block among them, and titles beyond the basic plane.
    QList<Line> lines;
    QStringList titles;
    QStringList urls;
    for (int i = 1; i <= 3000; ++i) {
        // Season i/90+1 and episode i%90+1 rise together with i (i=89 gives S1E90, i=90 gives
        // S2E1), so the flattened episodes match the input order.
        QString title = u"Uzun Dizi S%1E%2 - "_s.arg(i / 90 + 1).arg(i % 90 + 1);
        // Every 500th title is a run of 20000+i copies of 'ğ' (20500 at i=500), every 700th
        // address carries 30000 'x'; the others carry i%40.
        title += i % 500 == 0 ? QString(20000 + i, u'ğ') : u"Bölüm 🎬 %1"_s.arg(i);
        const QString url = u"http://h/series/%1/ep"_s.arg(i) + QString(i % 700 == 0 ? 30000 : i % 40, u'x')
            + u".mkv"_s;
        titles << title;
        urls << url;
        lines.append({ title, url });
    }
    // All 3000 lines share the show name "Uzun Dizi", so they form one series.
    const QList<Series> series = build(lines, 1);
    ASSERT_EQ(series.size(), 1);
    QList<Episode> episodes; // (in playlist order: seasons and episodes ascend with it)
    for (const Season &season : *series[0].seasons)
        episodes.append(*season.episodes);
    ASSERT_EQ(episodes.size(), titles.size());
    for (qsizetype i = 0; i < episodes.size(); ++i) {
        ASSERT_EQ(episodes[i].title, titles[i]) << i;
        ASSERT_EQ(episodes[i].streamURL, urls[i]) << i;
        ASSERT_EQ(episodes[i].containerExtension, u"mkv"_s) << i;
    }
    // A title or an address that changes leaves the texts beside it as
    // they were.
    for (const qsizetype i : { qsizetype(0), qsizetype(1), qsizetype(498), qsizetype(499), qsizetype(2999) }) {
        episodes[i].title.append(u" (değişti)"_s);
        // The address is optional and is changed through the arrow operator, in place.
        episodes[i].streamURL->append(u"?v=2"_s);
        episodes[i].title[0] = u'X';
    }
    // The title's first letter was replaced after the append, so the expected text is "X", the
    // rest of the original, then the suffix.
    for (qsizetype i = 0; i < episodes.size(); ++i) {
        const bool changed = i == 0 || i == 1 || i == 498 || i == 499 || i == 2999;
        const QString title = changed ? u"X"_s + titles[i].mid(1) + u" (değişti)"_s : titles[i];
        const QString url = changed ? urls[i] + u"?v=2"_s : urls[i];
        ASSERT_EQ(episodes[i].title, title) << i;
        ASSERT_EQ(episodes[i].streamURL, url) << i;
    }
}

TEST(M3USeriesCollectorTest, MakeSeasonSortsStablyAndNamesTheSeason)
{
    // The fields are title, address, season, episode number and cover; "b" and "c" share episode
    // 2, so a stable sort must keep b before c.
    QList<M3USeriesEpisodeEntry> entries {
        { u"b"_s, u"http://h/b.MKV"_s, 3, 2, std::nullopt },
        { u"a"_s, u"http://h/a"_s, 3, 1, u"c"_s },
        { u"c"_s, u"not a url"_s, 3, 2, std::nullopt },
    };
    // 42 is the series number that goes into each episode id.
    const Season season = M3UParserService::makeSeason(3, entries, 42);
    EXPECT_EQ(season.name, u"Sezon 3"_s);
    EXPECT_EQ(season.seasonNumber, 3);
    EXPECT_EQ(season.episodeCount, 3);
    ASSERT_EQ(season.episodes->size(), 3);
    EXPECT_EQ(season.episodes->at(0).title, u"a"_s);
    EXPECT_EQ(season.episodes->at(0).id, u"m3u_ep_42_3_1"_s);
    EXPECT_EQ(season.episodes->at(0).cover, u"c"_s);
    EXPECT_EQ(season.episodes->at(1).title, u"b"_s);
    EXPECT_EQ(season.episodes->at(1).containerExtension, u"mkv"_s);
    EXPECT_EQ(season.episodes->at(2).title, u"c"_s);
    // An address with no readable extension gets "mp4", like one without an extension.
    EXPECT_EQ(season.episodes->at(2).containerExtension, u"mp4"_s);
    EXPECT_EQ(season.episodes->at(2).num, 2);
    // A new id every time.
    EXPECT_NE(M3UParserService::makeSeason(3, entries, 42).id, season.id);
}

TEST(M3USeriesCollectorTest, RecordsReadTheSameEachTimeAfterTheCollectorIsGone)
{
    // Holds the built records past the collector's scope, so the reads below work without the
    // collector.
    std::shared_ptr<const M3USeriesRecords> records;
    QStringList titles;
    {
        M3USeriesCollector collector;
        for (int i = 0; i < 320; ++i) {
            const QString title = u"Gece Yarısı S%1E%2 - 🎬 %3"_s.arg(1 + i / 80).arg(i % 80 + 1).arg(i);
            titles << title;
            M3UParserService::addSeriesEntry(collector, title, u"http://h/series/%1.mp4"_s.arg(i), u"Diziler"_s,
                u"Diziler"_s, u"http://logo/g.png"_s);
        }
        // Building empties the collector, as the next check shows.
        records = collector.buildRecords(7);
        EXPECT_TRUE(collector.isEmpty());
    }
    ASSERT_EQ(records->size(), 1);
    // Reading the one series alone and reading all of them must give equal JSON, season ids
    // included.
    const Series once = records->series(0);
    const QList<Series> all = records->all(nullptr);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].toCompactJson(), once.toCompactJson());
    EXPECT_EQ(once.id, u"m3u_series_7"_s);
    QStringList read;
    // Drops the leading "season/number" field, which leaves the episode title with its spaces
    // intact.
    for (const QString &line : episodesOf(once))
        read << line.section(u' ', 1);
    EXPECT_EQ(read, titles);
    ASSERT_EQ(once.seasons->size(), 4);
    EXPECT_NE(once.seasons->at(0).id, once.seasons->at(1).id);
    EXPECT_EQ(once.seasons->at(3).episodes->at(79).streamURL, u"http://h/series/319.mp4"_s);
}
