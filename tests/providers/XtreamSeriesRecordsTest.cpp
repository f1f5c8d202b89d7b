/*
 * Checks how raw Xtream panel JSON for series and episodes is decoded and turned into catalogue
 * records. The helpers in the unnamed namespace parse a byte string into a JsonDoc and hand its
 * root to one decoder. That decoder returns an empty optional when it rejects the record. The
 * later tests then call toSeries or toEpisode on the result, or go through
 * XtreamDecoding::seriesInfo and the full XtreamAPIService client backed by FakeXtreamPanel. Most
 * tests are tables of small JSON fragments, each paired with the value or the accept/reject result
 * it must give.
 */
#include "tests/providers/XtreamTestSupport.h"

#include "shared/providers/XtreamSeriesResponses.h"

#include <gtest/gtest.h>

using namespace xtreamtest;

namespace {

// Parses the bytes and decodes the root as a series list entry. Invalid JSON throws
// std::runtime_error from JsonDoc, while valid JSON of the wrong shape gives an empty optional.
std::optional<SeriesResponse> listed(const QByteArray &json)
{
    const JsonDoc d(json);
    return SeriesResponse::decode(d.root());
}

std::optional<SeriesInfoResponse> info(const QByteArray &json)
{
    const JsonDoc d(json);
    return SeriesInfoResponse::decode(d.root());
}

std::optional<EpisodeResponse> episode(const QByteArray &json)
{
    const JsonDoc d(json);
    return EpisodeResponse::decode(d.root());
}

// "season number: episode titles" of a built series.
QStringList layout(const Series &s)
{
    QStringList out;
    // A series or season without a list counts as empty, so a series with no seasons yields an
    // empty layout instead of failing.
    for (const Season &season : s.seasons.value_or(QList<Season> {})) {
        QStringList titles;
        for (const Episode &e : season.episodes.value_or(QList<Episode> {}))
            titles.append(e.title);
        // For example, season 1 holding two untitled episodes gives "1: ," and season 3 with one
        // untitled episode gives "3: ", which is how later tests spot untitled episodes.
        out.append(
            QString::number(season.seasonNumber) + QStringLiteral(": ") + titles.join(QLatin1Char(',')));
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Series list

TEST(XtreamSeriesRecordsTest, ListedSeriesFields)
{
    // member is the inside of one JSON object; the loop wraps it in braces, and rating and tmdb
    // are the expected decoded values.
    struct Case
    {
        const char *member;
        std::optional<QString> rating;
        std::optional<qint64> tmdb;
    };
    // Rating 8 as a number comes back as "8.0", and tmdb " 321 " is trimmed to 321. A Boolean
    // rating, a null rating, an empty tmdb text and "tt321" all yield no value but still decode
    // the entry.
    const Case cases[] = {
        { R"("rating":"8.2","tmdb":321)", QStringLiteral("8.2"), 321 },
        { R"("rating":8.2,"tmdb":"321")", QStringLiteral("8.2"), 321 },
        { R"("rating":8,"tmdb":" 321 ")", QStringLiteral("8.0"), 321 },
        { R"("rating":true,"tmdb":"")", {}, {} }, { R"("rating":null,"tmdb":"tt321")", {}, {} },
        { R"("tmdb_id":321)", {}, {} }, // the list reads "tmdb" only
    };
    for (const auto &c : cases) {
        // The loop asserts that every fragment decodes, so none of these odd values rejects the
        // whole entry.
        const auto r = listed("{" + QByteArray(c.member) + "}");
        ASSERT_TRUE(r) << c.member;
        EXPECT_EQ(r->rating, c.rating) << c.member;
        EXPECT_EQ(r->tmdbId, c.tmdb) << c.member;
    }
    // Unlike the category id, a textual series_id such as "12" is not accepted here and leaves
    // seriesId empty; only a JSON number sets it.
    EXPECT_FALSE(listed(R"({"series_id":"12"})")->seriesId);
    EXPECT_EQ(listed(R"({"series_id":12})")->seriesId, 12);
    // The 5-based rating is read from text after trimming, so " 4.1 " becomes 4.1.
    EXPECT_EQ(listed(R"({"rating_5based":" 4.1 "})")->rating5based, 4.1);
    // A category id arrives as a text or as a bare number: either is the
    // series' category.
    EXPECT_EQ(listed(R"({"category_id":31})")->categoryId, QStringLiteral("31"));
    EXPECT_EQ(listed(R"({"category_id":"31"})")->categoryId, QStringLiteral("31"));
    // A Boolean category id is neither text nor number, so it is dropped while the entry still
    // decodes.
    EXPECT_FALSE(listed(R"({"category_id":false})")->categoryId);
    // A top-level array is not an entry at all, so the decoder returns an empty optional.
    EXPECT_FALSE(listed("[]"));
}

TEST(XtreamSeriesRecordsTest, ListedSeriesToSeries)
{
    // Sets every member the list entry can carry, so each mapped field of toSeries can be checked
    // below.
    const auto r
        = listed(R"J({"num":2,"name":"Dark","title":"Dark (2017)","year":"2017","stream_type":"series",)J"
                 R"("series_id":3001,"cover":"c.jpg","rating":"8.7","rating_5based":4.4,"added":"a",)"
                 R"("last_modified":"lm","category_id":"31","category_ids":[31],"container_extension":"x",)"
                 R"("custom_sid":"cs","direct_source":"ds","plot":"P","cast":"C","director":"D","genre":"G",)"
                 R"("youtube_trailer":"yt","backdrop_path":["b"],"tmdb":"70523","duration":"60"})");
    ASSERT_TRUE(r);
    const Series s = r->toSeries();
    EXPECT_EQ(s.id, QStringLiteral("3001"));
    EXPECT_EQ(s.num, 2);
    EXPECT_EQ(s.name, QStringLiteral("Dark")); // the name wins over the title
    EXPECT_EQ(s.streamType, QStringLiteral("series"));
    // The numeric series_id feeds both the text id "3001" and streamId 3001.
    EXPECT_EQ(s.streamId, 3001);
    EXPECT_EQ(s.streamIcon, QStringLiteral("c.jpg"));
    EXPECT_EQ(s.rating, QStringLiteral("8.7"));
    EXPECT_EQ(s.rating5based, 4.4);
    EXPECT_EQ(s.added, QStringLiteral("a"));
    EXPECT_EQ(s.lastModified, QStringLiteral("lm"));
    EXPECT_EQ(s.categoryId, QStringLiteral("31"));
    EXPECT_EQ(s.categoryIds, QList<qint64> { 31 });
    EXPECT_EQ(s.containerExtension, QStringLiteral("x"));
    EXPECT_EQ(s.customSid, QStringLiteral("cs"));
    EXPECT_EQ(s.directSource, QStringLiteral("ds"));
    EXPECT_EQ(s.plot, QStringLiteral("P"));
    EXPECT_EQ(s.cast, QStringLiteral("C"));
    EXPECT_EQ(s.director, QStringLiteral("D"));
    EXPECT_EQ(s.genre, QStringLiteral("G"));
    EXPECT_EQ(s.releaseDate, QStringLiteral("2017")); // the year stands in
    EXPECT_FALSE(s.duration); // never taken from the list
    EXPECT_EQ(s.youtubeTrailer, QStringLiteral("yt"));
    EXPECT_EQ(s.cover, QStringLiteral("c.jpg"));
    EXPECT_EQ(s.backdropPath, QStringList { "b" });
    EXPECT_EQ(s.tmdbId, 70523);
    EXPECT_FALSE(s.seasons);

    // A default response has no series_id: the id is then a freshly made 36-character text, not
    // empty, and streamType is still "series".
    const Series bare = SeriesResponse {}.toSeries();
    EXPECT_EQ(bare.id.size(), 36);
    EXPECT_EQ(bare.streamType, QStringLiteral("series"));
    EXPECT_EQ(bare.streamId, 0);
    EXPECT_EQ(bare.name, QString());
    // With no name, the title becomes the series name.
    SeriesResponse titled;
    titled.title = QStringLiteral("Only title");
    EXPECT_EQ(titled.toSeries().name, QStringLiteral("Only title"));
}

// ---------------------------------------------------------------------------
// Episodes

TEST(XtreamSeriesRecordsTest, EpisodeNumbers)
{
    // The same expected number is checked in both episodeNum and num, so the decoder must fill
    // both from one chosen source.
    struct Case
    {
        const char *json;
        std::optional<qint64> number;
    };
    // episode_num is tried first, whether a number or a text that parses. An empty or non-numeric
    // text such as "E3" falls back to num (5, 7). A number 2 beats num 9, and a fraction like 2.5
    // yields nothing.
    const Case cases[] = {
        { R"({"episode_num":"3"})", 3 },
        { R"({"num":4})", 4 },
        { R"({"episode_num":" 3"})", {} }, // untrimmed
        { R"({"episode_num":"","num":"5"})", 5 },
        { R"({"episode_num":"E3","num":7})", 7 },
        { R"({"episode_num":2,"num":9})", 2 },
        { R"({"episode_num":2.5})", {} },
    };
    for (const auto &c : cases) {
        const auto e = episode(c.json);
        ASSERT_TRUE(e) << c.json;
        EXPECT_EQ(e->episodeNum, c.number) << c.json;
        EXPECT_EQ(e->num, c.number) << c.json;
    }
}

TEST(XtreamSeriesRecordsTest, EpisodesAreStrictAndTheirDetailsForgiving)
{
    // A wrong kind in a main member rejects the whole episode: a Boolean id, a list or fractional
    // season, an object title, a list with content or a plain text for info, or a list for added.
    for (const char *failing :
        { R"({"id":true})", R"({"season":[1]})", R"({"season":1.5})", R"({"title":{}})", R"({"info":[1]})",
            R"({"info":"x"})", R"({"container_extension":null,"added":[2]})", "[]" })
        EXPECT_FALSE(episode(failing)) << failing;

    // Numbers and texts stand in for each other: panels send either.
    const auto numbers
        = episode(R"({"id":40001,"season":" 2 ","title":1917,"added":1600000000,"cover":null})");
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->id, QStringLiteral("40001"));
    EXPECT_EQ(numbers->season, 2);
    EXPECT_EQ(numbers->title, QStringLiteral("1917"));
    EXPECT_EQ(numbers->added, QStringLiteral("1600000000"));
    // A season text that is no number just leaves the season empty; only a fractional number or a
    // list rejects the episode.
    const auto noSeason = episode(R"({"id":"1","season":"x"})");
    ASSERT_TRUE(noSeason);
    EXPECT_FALSE(noSeason->season);

    // An empty list in place of the details is what PHP writes for an empty
    // map: no details, the episode stays.
    const auto noDetails = episode(R"({"id":"1","info":[]})");
    ASSERT_TRUE(noDetails);
    EXPECT_FALSE(noDetails->info);

    // Each detail case pairs a JSON fragment for "info" with a predicate the decoded details must
    // satisfy.
    struct Detail
    {
        const char *json;
        std::function<bool(const EpisodeInfoResponse &)> check;
    };
    // Detail fields are forgiving. An untrimmed tmdb_id text gives no id, unlike the trimmed tmdb
    // of the series list. Rating 8 stays "8" here, where series details give "8.0". An audio
    // object is dropped. release_date is preferred over releasedate. A numeric plot is dropped,
    // while duration and quality texts are kept.
    const Detail details[] = {
        { R"({"tmdb_id":"654"})", [](const EpisodeInfoResponse &i) { return i.tmdbId == 654; } },
        { R"({"tmdb_id":" 654"})", [](const EpisodeInfoResponse &i) { return !i.tmdbId; } },
        { R"({"tmdb_id":654})", [](const EpisodeInfoResponse &i) { return i.tmdbId == 654; } },
        { R"({"rating":8})", [](const EpisodeInfoResponse &i) { return i.rating == QStringLiteral("8"); } },
        { R"({"rating":7.5})",
            [](const EpisodeInfoResponse &i) { return i.rating == QStringLiteral("7.5"); } },
        { R"({"rating":"8"})", [](const EpisodeInfoResponse &i) { return i.rating == QStringLiteral("8"); } },
        { R"({"audio":{"codec":"aac"}})", [](const EpisodeInfoResponse &i) { return !i.audio; } },
        { R"({"rating_5based":" 4.1 "})",
            [](const EpisodeInfoResponse &i) { return i.rating5based == 4.1; } },
        { R"({"release_date":"2020","releasedate":"x"})",
            [](const EpisodeInfoResponse &i) { return i.releasedate == QStringLiteral("2020"); } },
        { R"({"plot":5,"duration":"00:45:00","video_quality":"HD","audio_channels":"2"})",
            [](const EpisodeInfoResponse &i) {
                return !i.plot && i.duration == QStringLiteral("00:45:00")
                    && i.videoQuality == QStringLiteral("HD") && i.audioChannels == QStringLiteral("2");
            } },
    };
    for (const auto &d : details) {
        // Wraps the fragment as the episode's "info" member; the episode must decode and carry
        // details for the predicate to run.
        const auto e = episode("{\"info\":" + QByteArray(d.json) + "}");
        ASSERT_TRUE(e && e->info) << d.json;
        EXPECT_TRUE(d.check(*e->info)) << d.json;
    }
}

TEST(XtreamSeriesRecordsTest, EpisodeToCatalogueEpisode)
{
    struct Case
    {
        const char *json;
        qsizetype index;
        qint64 number;
    };
    // Fallback order: episode_num, then num, then the title. The title is read as an SxxEyy code
    // in any case, or as a number before "Bölüm". Last comes the position plus one, so index 2
    // gives 3 and index 4 gives 5. Parsing from the title is tried when episode_num is 0.
    const Case cases[] = {
        { R"({"episode_num":5})", 0, 5 }, { R"({"num":3})", 0, 3 }, { R"({})", 2, 3 }, // by position
        { R"({"episode_num":0,"title":"Dark S01E07"})", 0, 7 },
        { R"({"episode_num":0,"title":"dark s01e07"})", 0, 7 },
        { R"({"episode_num":0,"title":"Ezel 12. Bölüm"})", 0, 12 },
        { R"({"episode_num":0,"title":"Ezel 12.bölüm"})", 0, 12 },
        { R"({"episode_num":0,"title":"Finale"})", 4, 5 }, { R"({"episode_num":0})", 1, 2 },
        { R"({"episode_num":0,"title":"Part E0"})", 1, 0 }, // a match of 0 stays 0
    };
    for (const auto &c : cases) {
        const auto e = episode(c.json);
        ASSERT_TRUE(e) << c.json;
        // The second argument of toEpisode is the fallback season; nullopt means none is offered.
        EXPECT_EQ(e->toEpisode(c.index, std::nullopt).num, c.number) << c.json;
    }

    const auto rich
        = episode(R"({"id":"4001","episode_num":1,"title":"T","container_extension":"mkv",)"
                  R"("info":{"tmdb_id":11,"release_date":"r","plot":"p","duration":"d",)"
                  R"("video_quality":"vq","audio":"a","audio_channels":"ac","rating":7.5,)"
                  R"("rating_5based":3.75},"custom_sid":"cs","added":"ad","season":2,"cover":"c"})");
    ASSERT_TRUE(rich);
    // Fallback season 9 is passed, but the episode's own season 2 must win.
    const Episode e = rich->toEpisode(0, 9);
    EXPECT_EQ(e.id, QStringLiteral("4001"));
    EXPECT_EQ(e.num, 1);
    EXPECT_EQ(e.title, QStringLiteral("T"));
    EXPECT_EQ(e.containerExtension, QStringLiteral("mkv"));
    ASSERT_TRUE(e.info);
    EXPECT_EQ(e.info->tmdbId, 11);
    EXPECT_EQ(e.info->releasedate, QStringLiteral("r"));
    EXPECT_EQ(e.info->plot, QStringLiteral("p"));
    EXPECT_EQ(e.info->duration, QStringLiteral("d"));
    EXPECT_EQ(e.info->videoQuality, QStringLiteral("vq"));
    EXPECT_EQ(e.info->audio, QStringLiteral("a"));
    EXPECT_EQ(e.info->audioChannels, QStringLiteral("ac"));
    EXPECT_EQ(e.info->rating, QStringLiteral("7.5"));
    EXPECT_EQ(e.info->rating5based, 3.75);
    EXPECT_EQ(e.customSid, QStringLiteral("cs"));
    EXPECT_EQ(e.added, QStringLiteral("ad"));
    EXPECT_EQ(e.season, 2); // its own season wins over the fallback
    EXPECT_EQ(e.cover, QStringLiteral("c"));
    // Decoding never sets a stream URL; toEpisode leaves it empty.
    EXPECT_FALSE(e.streamURL);

    // A bare episode gets a fresh 36-character id and no season unless a fallback is given, as the
    // next check with 4 shows.
    const Episode bare = EpisodeResponse {}.toEpisode(0, std::nullopt);
    EXPECT_EQ(bare.id.size(), 36);
    EXPECT_EQ(bare.title, QString());
    EXPECT_EQ(bare.containerExtension, QString());
    EXPECT_FALSE(bare.info);
    EXPECT_FALSE(bare.season);
    EXPECT_EQ(EpisodeResponse {}.toEpisode(0, 4).season, 4);
}

// ---------------------------------------------------------------------------
// Series information

TEST(XtreamSeriesInfoTest, EpisodeShapes)
{
    // flat is the expected size of the flattened episodes list and keys the size of episodesDict;
    // an empty optional means that member is absent.
    struct Case
    {
        const char *episodes; // nullptr: no "episodes" member
        std::optional<int> flat;
        std::optional<int> keys;
    };
    // A dictionary fills both the flat list (3 episodes) and the key map (2 keys). A list fills
    // only the flat one. null, a text, a number or no member fill neither, yet the response still
    // decodes.
    const Case cases[] = {
        { R"({"1":[{"id":"a"}],"2":[{"id":"b"},{"id":"c"}]})", 3, 2 },
        { R"([{"id":"a"},{"id":"b"}])", 2, {} },
        { "{}", 0, 0 },
        { "[]", 0, {} },
        { "null", {}, {} },
        { R"("x")", {}, {} },
        { "5", {}, {} },
        { nullptr, {}, {} },
    };
    for (const auto &c : cases) {
        QByteArray body = R"({"info":{"name":"S"})";
        if (c.episodes)
            body += ",\"episodes\":" + QByteArray(c.episodes);
        body += "}";
        const auto r = info(body);
        ASSERT_TRUE(r) << body.toStdString();
        EXPECT_EQ(r->info->name, QStringLiteral("S"));
        // Converts each optional container to an optional size so that absent and empty stay
        // distinct in the comparison.
        EXPECT_EQ(r->episodes ? std::optional<int>(int(r->episodes->size())) : std::nullopt, c.flat)
            << body.toStdString();
        EXPECT_EQ(r->episodesDict ? std::optional<int>(int(r->episodesDict->size())) : std::nullopt, c.keys)
            << body.toStdString();
    }
}

TEST(XtreamSeriesInfoTest, ABadEpisodeCostsOnlyItself)
{
    // One episode with "season" as a list, one with a Boolean id and one
    // whose details are a list with content: each is skipped alone.
    const auto r
        = info(R"({"info":{"name":"S"},"episodes":{"1":[{"id":"a","episode_num":1},)"
               R"({"id":"b","season":[1]},{"id":true},{"id":"c","info":[1]},{"id":"d","episode_num":2}],)"
               R"("2":"not a list","3":[{"id":"e"}]}})");
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->episodes);
    // Of the six entries under key "1", the three bad ones are skipped, and key "2" is not a list,
    // so only a, d and e remain: 3 episodes.
    EXPECT_EQ(r->episodes->size(), 3);
    const Series s = r->toSeries(1);
    // Key "2" held no list and so makes no season; "1: ," is the untitled a and d, and "3: " is
    // the untitled e.
    EXPECT_EQ(layout(s), (QStringList { "1: ,", "3: " }));
    ASSERT_EQ(s.seasons->at(0).episodes->size(), 2);
    EXPECT_EQ(s.seasons->at(0).episodes->at(0).id, QStringLiteral("a"));
    EXPECT_EQ(s.seasons->at(0).episodes->at(1).id, QStringLiteral("d"));
}

TEST(XtreamSeriesInfoTest, DetailsAreStrictButNumbersAndTextsStandInForEachOther)
{
    struct Case
    {
        const char *info;
        bool decodes;
    };
    // Series details are read from camelCase keys. A wrong kind such as a Boolean rating, an
    // object name, a text backdrop or a fractional tmdbId rejects the whole response. Snake_case
    // keys are ignored even when their values would be invalid, and a list with content fails.
    const Case cases[] = {
        { R"({"rating":"8.7"})", true },
        { R"({"rating":8})", true }, // panels send either; taken as "8.0"
        { R"({"rating":true})", false },
        { R"({"rating5based":"4.4"})", true },
        { R"({"rating5based":4.4})", true },
        { R"({"rating5based":{}})", false },
        { R"({"tmdbId":"12"})", true },
        { R"({"tmdbId":12})", true },
        { R"({"tmdbId":[12]})", false },
        { R"({"tmdbId":12.5})", false },
        { R"({"name":5})", true },
        { R"({"name":{}})", false },
        { R"({"backdropPath":"x"})", false },
        { R"({"release_date":5,"rating_5based":"x","backdrop_path":"y"})",
            true }, // snake_case keys are not read
        { "[]", true }, // PHP's empty map
        { "[1]", false },
    };
    for (const auto &c : cases) {
        // Each fragment becomes the "info" member next to an empty episodes list, so only the
        // details decide the result.
        const auto r = info("{\"info\":" + QByteArray(c.info) + ",\"episodes\":[]}");
        EXPECT_EQ(r.has_value(), c.decodes) << c.info;
    }
    // A numeric series rating gains one decimal: 8 becomes "8.0".
    EXPECT_EQ(info(R"({"info":{"rating":8}})")->info->rating, QStringLiteral("8.0"));
    const auto texts = info(R"({"info":{"tmdbId":"123","rating5based":"4.1","name":1899,"duration":45}})");
    EXPECT_EQ(texts->info->tmdbId, 123);
    EXPECT_EQ(texts->info->rating5based, 4.1);
    EXPECT_EQ(texts->info->name, QStringLiteral("1899"));
    EXPECT_EQ(texts->info->duration, QStringLiteral("45"));
    // A tmdbId text that does not parse leaves the id empty without rejecting the response.
    EXPECT_FALSE(info(R"({"info":{"tmdbId":"N/A"}})")->info->tmdbId);
    const auto snake = info(R"({"info":{"release_date":"2017","rating_5based":4,"backdrop_path":["b"]}})");
    EXPECT_FALSE(snake->info->releasedate);
    EXPECT_FALSE(snake->info->rating5based);
    EXPECT_FALSE(snake->info->backdropPath);
}

TEST(XtreamSeriesInfoTest, SeasonsFromTheDictionary)
{
    struct Case
    {
        const char *name;
        const char *episodes;
        QStringList layout;
    };
    // "1" and "01" merge into season 1, the repeated id a1 keeps its first copy "A1", and episodes
    // sort by number to A1,A2,A3. A key that is no number defers to each episode's own season,
    // with 0 when there is none.
    const Case cases[] = {
        { "keys in any order", R"({"2":[{"id":"b1","title":"B1"}],"1":[{"id":"a1","title":"A1"}]})",
            { "1: A1", "2: B1" } },
        { "01 alone is season 1", R"({"01":[{"id":"a1","title":"A1","episode_num":1}]})", { "1: A1" } },
        { "1 and 01 make one season",
            R"({"1":[{"id":"a1","title":"A1","episode_num":1},{"id":"a3","title":"A3","episode_num":3}],)"
            R"("01":[{"id":"a2","title":"A2","episode_num":2},{"id":"a1","title":"A1 again","episode_num":1}]})",
            { "1: A1,A2,A3" } },
        { "keys with blanks", R"({" 2 ":[{"title":"B1"}]})", { "2: B1" } },
        { "a key that is no number: the episode's own season",
            R"({"1":[{"title":"A1"}],"Specials":[{"title":"S1"},{"title":"X1","season":2}]})",
            { "0: S1", "1: A1", "2: X1" } },
        { "empty lists give no season", R"({"1":[],"2":[{"title":"B1"}]})", { "2: B1" } },
        { "all empty", R"({"1":[],"2":[]})", {} },
    };
    for (const auto &c : cases) {
        // No "info" member is sent; the episodes alone must still decode.
        const auto r = info(R"({"episodes":)" + QByteArray(c.episodes) + "}");
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(layout(r->toSeries(1)), c.layout) << c.name;
    }

    // The flat list is not consulted when the dictionary has keys.
    const auto dictOnly = info(R"({"episodes":{"1":[]}})");
    // A dictionary whose only key has an empty list yields no seasons at all.
    EXPECT_TRUE(layout(dictOnly->toSeries(1)).isEmpty());

    // Seasons: fresh ids, "Sezon " names, counts; episodes without a
    // season take the key's number.
    const auto r
        = info(R"({"episodes":{"3":[{"title":"C2","episode_num":2},{"title":"C1","episode_num":1}]}})");
    const Series s = r->toSeries(77);
    ASSERT_EQ(s.seasons->size(), 1);
    const Season &season = s.seasons->at(0);
    EXPECT_EQ(season.id.size(), 36);
    // Season ids are generated anew on each toSeries call, so two builds of the same response
    // differ.
    EXPECT_NE(season.id, r->toSeries(77).seasons->at(0).id);
    // The name is "Sezon " followed by the season number taken from the key "3".
    EXPECT_EQ(season.name, QStringLiteral("Sezon 3"));
    EXPECT_EQ(season.seasonNumber, 3);
    EXPECT_EQ(season.episodeCount, 2);
    EXPECT_FALSE(season.airDate);
    EXPECT_FALSE(season.overview);
    EXPECT_FALSE(season.posterPath);
    // Sorting by episode_num puts C1 before C2, and both episodes, lacking a season, take 3 from
    // their key.
    EXPECT_EQ(season.episodes->at(0).title, QStringLiteral("C1"));
    EXPECT_EQ(season.episodes->at(0).season, 3);
}

TEST(XtreamSeriesInfoTest, SeasonsFromTheFlatList)
{
    // The flat list is grouped by each episode's own season; X has none and lands in season 0,
    // sorted before seasons 1 and 2.
    const auto r = info(
        R"({"episodes":[{"title":"B1","season":2,"episode_num":1},{"title":"A2","season":1,"episode_num":2},)"
        R"({"title":"X"},{"title":"A1","season":1,"episode_num":1}]})");
    const Series s = r->toSeries(1);
    EXPECT_EQ(layout(s), (QStringList { "0: X", "1: A1,A2", "2: B1" }));
    EXPECT_FALSE(s.seasons->at(0).episodes->at(0).season); // no season stays absent here
}

TEST(XtreamSeriesInfoTest, EpisodeOrder)
{
    // Sorted by number, stably; a key of 0 comes first whatever the title says.
    const auto r
        = info(R"({"episodes":{"1":[{"title":"three","episode_num":3},{"title":"one","episode_num":1},)"
               R"({"title":"two","episode_num":2},{"title":"S01E09","episode_num":0},)"
               R"({"title":"again one","num":1}]}})");
    const Series s = r->toSeries(1);
    // S01E09 has episode_num 0 and sorts first on that 0, and only then is its number read from
    // the title as 9. "one" and "again one" both have 1 and keep their input order.
    EXPECT_EQ(layout(s), QStringList { "1: S01E09,one,again one,two,three" });
    const auto &episodes = *s.seasons->at(0).episodes;
    EXPECT_EQ(episodes[0].num, 9);
    EXPECT_EQ(episodes[1].num, 1);
    EXPECT_EQ(episodes[4].num, 3);
}

TEST(XtreamSeriesInfoTest, SeriesInformationToSeries)
{
    // The panel fixture is decoded with series id 3001, which becomes both the text id and
    // streamId.
    const Series s = XtreamDecoding::seriesInfo(FakeXtreamPanel::seriesInfoJson(), false, 3001);
    EXPECT_EQ(s.id, QStringLiteral("3001"));
    EXPECT_EQ(s.num, 0);
    EXPECT_EQ(s.name, QStringLiteral("Dark"));
    EXPECT_EQ(s.streamType, QStringLiteral("series"));
    EXPECT_EQ(s.streamId, 3001);
    EXPECT_EQ(s.streamIcon, QStringLiteral("http://img.example/dark.jpg"));
    // The cover is the same image as the stream icon.
    EXPECT_EQ(s.cover, s.streamIcon);
    EXPECT_EQ(s.rating, QStringLiteral("8.7"));
    EXPECT_FALSE(s.rating5based); // sent as "rating_5based", not read
    EXPECT_FALSE(s.added);
    EXPECT_FALSE(s.lastModified);
    EXPECT_FALSE(s.categoryId);
    EXPECT_FALSE(s.categoryIds);
    EXPECT_EQ(s.plot, QStringLiteral("A missing child."));
    EXPECT_EQ(s.cast, QStringLiteral("Louis Hofmann"));
    EXPECT_EQ(s.director, QStringLiteral("Baran bo Odar"));
    EXPECT_EQ(s.genre, QStringLiteral("Drama"));
    EXPECT_EQ(s.releaseDate, QStringLiteral("2017-12-01"));
    EXPECT_FALSE(s.backdropPath);
    EXPECT_FALSE(s.tmdbId);

    // "1" and "01" are one season; episode 4001 sent under both is kept
    // once; the episode with a numeric id is skipped; "info":[] is no details.
    EXPECT_EQ(layout(s), (QStringList { "1: Dark S01E01,Dark S01E02,Dark S01E03", "2: Dark S02E01" }));
    const auto &first = *s.seasons->at(0).episodes;
    EXPECT_EQ(first[0].id, QStringLiteral("4001"));
    ASSERT_TRUE(first[0].info);
    EXPECT_EQ(first[0].info->tmdbId, 1386203);
    EXPECT_EQ(first[0].info->rating, QStringLiteral("7.9"));
    EXPECT_EQ(first[0].info->rating5based, 3.95);
    // The second episode sent "info":[], which counts as no details.
    EXPECT_FALSE(first[1].info);
    const Episode &second = s.seasons->at(1).episodes->at(0);
    EXPECT_EQ(second.id, QStringLiteral("4003"));
    EXPECT_EQ(second.num, 1);
    EXPECT_EQ(second.season, 2);
    EXPECT_EQ(second.info->rating, QStringLiteral("8"));
    EXPECT_FALSE(second.info->audio); // unread answer: the audio object stays an object, dropped

    // Without info: empty name, no texts; id and seasons still there.
    const Series bare = XtreamDecoding::seriesInfo(R"({"episodes":[{"title":"x"}]})", false, 5);
    EXPECT_EQ(bare.name, QString());
    EXPECT_EQ(bare.id, QStringLiteral("5"));
    EXPECT_FALSE(bare.plot);
    EXPECT_EQ(bare.seasons->size(), 1);
    // An object without episodes gives an empty season list, not an absent one.
    EXPECT_TRUE(XtreamDecoding::seriesInfo("{}", false, 5).seasons->isEmpty());
    // Where the decoders would return an empty optional, seriesInfo throws XtreamDecodeFailure,
    // both for a top-level array and for an object name.
    EXPECT_THROW(XtreamDecoding::seriesInfo("[]", false, 5), XtreamDecodeFailure);
    EXPECT_THROW(XtreamDecoding::seriesInfo(R"({"info":{"name":{}}})", false, 5), XtreamDecodeFailure);

    // A real panel's answer, read as received: numbers where texts are
    // expected and texts where numbers are.
    const Series mixed = XtreamDecoding::seriesInfo(
        R"({"info":{"name":"Mixed","tmdbId":"123","rating5based":"4.1"},)"
        R"("episodes":[{"id":40001,"episode_num":1,"season":"1","title":"A"},)"
        R"({"id":40002,"episode_num":"2","season":1,"title":"B"},{"id":"40003","episode_num":1,"season":"2"}]})",
        false, 5);
    EXPECT_EQ(mixed.tmdbId, 123);
    EXPECT_EQ(mixed.rating5based, 4.1);
    // Season "1" as text and 1 as a number merge into season 1 with A and B; 40003 has no title
    // and shows as "2: ".
    EXPECT_EQ(layout(mixed), (QStringList { "1: A,B", "2: " }));
    EXPECT_EQ(mixed.seasons->at(0).episodes->at(0).id, QStringLiteral("40001"));
}

TEST(XtreamSeriesInfoTest, SeriesEndToEndThroughTheClient)
{
    // Shared with the client's sleeper, so every retry wait is recorded rather than slept.
    auto waits = std::make_shared<WaitLog>();
    FakeXtreamPanel panel;
    // The virtual clock makes retry waits return at once, so retries cost the test no real time.
    XtreamAPIService client(virtualClockOptions(waits));
    client.configure(panel.baseUrl(), panel.username(), panel.password());

    // await runs the coroutine to its end and rethrows anything it threw.
    const auto series = await(client.fetchSeries());
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0].name, QStringLiteral("Dark"));
    EXPECT_EQ(series[0].tmdbId, 70523); // " 70523 " trimmed
    EXPECT_EQ(series[1].id, QStringLiteral("3002")); // cleaned up into a number
    EXPECT_EQ(series[1].rating, QStringLiteral("8.0"));
    EXPECT_EQ(series[1].rating5based, 4.0);
    EXPECT_FALSE(series[1].tmdbId);
    EXPECT_EQ(series[1].releaseDate, QStringLiteral("2009"));
    EXPECT_EQ(series[2].name, QStringLiteral("Only Title"));
    EXPECT_FALSE(series[2].rating);
    EXPECT_EQ(series[2].tmdbId, 321);

    // Only the series of category "30" in the fake panel come back, two of them.
    EXPECT_EQ(await(client.fetchSeriesInCategory(QStringLiteral("30"))).size(), 2);

    const Series info = await(client.fetchSeriesInfo(3001));
    EXPECT_EQ(info.id, QStringLiteral("3001"));
    EXPECT_EQ(layout(info), (QStringList { "1: Dark S01E01,Dark S01E02,Dark S01E03", "2: Dark S02E01" }));
    // Read as received: "episode_num" "1" of season 2 is a text, read leniently.
    EXPECT_EQ(info.seasons->at(1).episodes->at(0).num, 1);
    // The last request to the panel must name the series asked for in its series_id query item.
    EXPECT_EQ(
        panel.requests().last().query.queryItemValue(QStringLiteral("series_id")), QStringLiteral("3001"));

    // From here the panel answers get_series_info with an array, which the series information
    // decoder rejects.
    panel.setAnswer(QStringLiteral("get_series_info"), "[]");
    const auto error = errorOf(client.fetchSeriesInfo(3001));
    ASSERT_TRUE(error);
    // The decode failure reaches the caller as an APIError of kind networkError.
    EXPECT_EQ(error->kind(), APIError::Kind::networkError);
    // Exactly two waits are recorded over the whole test.
    EXPECT_EQ(waits->all().size(), 2);
}
