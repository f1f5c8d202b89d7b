/*
 * Tests how film records from an Xtream panel are decoded and turned into Movie values: list
 * entries through MovieResponse, single-film answers through VodInfoResponse and
 * XtreamDecoding::movieInfo, and finally the whole path through XtreamAPIService against
 * FakeXtreamPanel. Many cases run both with and without the clean-up flag given to JsonDoc or
 * movieInfo. That clean-up turns numeric texts under known keys into numbers before decoding, and
 * the paired results show which fields depend on it. The single-film tests also set when an answer
 * counts as no film and must become a decoding error instead of a blank Movie.
 */
#include "tests/providers/XtreamTestSupport.h"

#include "shared/providers/XtreamMovieResponses.h"

#include <gtest/gtest.h>

using namespace xtreamtest;

namespace {

std::optional<MovieResponse> movie(const QByteArray &json, bool sanitize = false)
{
    // sanitize goes straight to JsonDoc. It defaults to off, so most cases see the kinds exactly
    // as written in the snippet.
    const JsonDoc d(json, sanitize);
    return MovieResponse::decode(d.root());
}

} // namespace

// ---------------------------------------------------------------------------
// Film list records

TEST(XtreamMovieRecordsTest, RatingsAreLenientNumbers)
{
    struct Case
    {
        const char *json;
        std::optional<double> value;
    };
    // Each row puts the same value in rating and rating_5based, and both follow lenientNumber.
    // Numbers and numeric texts with blanks trimmed are read. A decimal comma, empty text, "N/A",
    // booleans and null give nothing, and the record still decodes.
    const Case cases[] = {
        { R"("7.5")", 7.5 },
        { "7.5", 7.5 },
        { R"(" 7.5 ")", 7.5 },
        { "8", 8.0 },
        { R"("8")", 8.0 },
        { R"("")", {} },
        { R"("7,5")", {} },
        { R"("N/A")", {} },
        { "true", {} },
        { "null", {} },
    };
    for (const auto &c : cases) {
        const auto r = movie("{\"rating\":" + QByteArray(c.json) + ",\"rating_5based\":" + c.json + "}");
        ASSERT_TRUE(r) << c.json;
        EXPECT_EQ(r->rating, c.value) << c.json;
        EXPECT_EQ(r->rating5based, c.value) << c.json;
    }
}

TEST(XtreamMovieRecordsTest, FieldsOfTheWrongKindAreDropped)
{
    struct Case
    {
        const char *json;
        std::function<bool(const MovieResponse &)> check;
    };
    // Each row holds one field of the wrong or right kind and a check on the result; a wrong kind
    // drops only that field. year must be text. stream_id and num must be integers. category_ids
    // must be a list of integers, and backdrop_path a list of texts; one bad element drops the
    // whole list. category_id takes text or a bare number.
    const Case cases[] = {
        { R"({"year":2019})", [](const MovieResponse &m) { return !m.year; } },
        { R"({"year":"2019"})", [](const MovieResponse &m) { return m.year == QStringLiteral("2019"); } },
        { R"({"stream_id":"12"})", [](const MovieResponse &m) { return !m.streamId; } },
        { R"({"stream_id":12})", [](const MovieResponse &m) { return m.streamId == 12; } },
        { R"({"num":"3"})", [](const MovieResponse &m) { return !m.num; } },
        { R"({"category_ids":[1,2]})",
            [](const MovieResponse &m) {
                return m.categoryIds == QList<qint64> { 1, 2 };
            } },
        { R"({"category_ids":[1,"2"]})", [](const MovieResponse &m) { return !m.categoryIds; } },
        { R"({"category_ids":5})", [](const MovieResponse &m) { return !m.categoryIds; } },
        { R"({"backdrop_path":["a","b"]})",
            [](const MovieResponse &m) {
                return m.backdropPath == QStringList { "a", "b" };
            } },
        { R"({"backdrop_path":"a"})", [](const MovieResponse &m) { return !m.backdropPath; } },
        // A category id arrives as a text or as a bare number: either is the
        // film's category.
        { R"({"category_id":20})", [](const MovieResponse &m) { return m.categoryId == QStringLiteral("20"); } },
        { R"({"category_id":"20"})", [](const MovieResponse &m) { return m.categoryId == QStringLiteral("20"); } },
        { R"({"category_id":true})", [](const MovieResponse &m) { return !m.categoryId; } },
        { R"({"plot":null,"cast":["x"],"genre":"Drama"})",
            [](const MovieResponse &m) { return !m.plot && !m.cast && m.genre == QStringLiteral("Drama"); } },
    };
    for (const auto &c : cases) {
        const auto r = movie(c.json);
        ASSERT_TRUE(r) << c.json;
        EXPECT_TRUE(c.check(*r)) << c.json;
    }
    // Anything but an object fails.
    for (const char *notAnObject : { "[]", "1", R"("x")", "null" })
        EXPECT_FALSE(movie(notAnObject)) << notAnObject;
    // After the clean-up, numeric texts under its keys arrive as numbers.
    EXPECT_EQ(movie(R"({"stream_id":"12","num":" 3"})", true)->streamId, 12);
    EXPECT_EQ(movie(R"({"stream_id":"12","num":" 3"})", true)->num, 3);
}

TEST(XtreamMovieRecordsTest, ListFilmToMovie)
{
    const auto r
        = movie(R"J({"num":4,"name":"Inception (2010)","title":"Inception","year":"2010",)J"
                R"("stream_type":"movie","stream_id":2001,"stream_icon":"icon.jpg","rating":8,)"
                R"("rating_5based":4.1,"added":"1600","category_id":"20","category_ids":[20,21],)"
                R"("container_extension":"mkv","custom_sid":"cs","direct_source":"ds","cover":"cover.jpg",)"
                R"("plot":"P","cast":"C","director":"D","genre":"G","duration":"02:28:00",)"
                R"("youtube_trailer":"yt","backdrop_path":["b1"]})");
    ASSERT_TRUE(r);
    // The conversion writes a whole-number rating with a decimal point, so 8 becomes "8.0". It
    // uses the title over the name, and the year when no release date was sent. The id is the
    // stream id as text.
    const Movie m = r->toMovie();
    EXPECT_EQ(m.id, QStringLiteral("2001"));
    EXPECT_EQ(m.num, 4);
    EXPECT_EQ(m.name, QStringLiteral("Inception")); // the title wins
    EXPECT_EQ(m.streamType, QStringLiteral("movie"));
    EXPECT_EQ(m.streamId, 2001);
    EXPECT_EQ(m.streamIcon, QStringLiteral("icon.jpg"));
    EXPECT_EQ(m.rating, QStringLiteral("8.0"));
    EXPECT_EQ(m.rating5based, 4.1); // as sent, not derived from the rating
    EXPECT_EQ(m.added, QStringLiteral("1600"));
    EXPECT_EQ(m.categoryId, QStringLiteral("20"));
    EXPECT_EQ(m.categoryIds, (QList<qint64> { 20, 21 }));
    EXPECT_EQ(m.containerExtension, QStringLiteral("mkv"));
    EXPECT_EQ(m.customSid, QStringLiteral("cs"));
    EXPECT_EQ(m.directSource, QStringLiteral("ds"));
    EXPECT_EQ(m.plot, QStringLiteral("P"));
    EXPECT_EQ(m.cast, QStringLiteral("C"));
    EXPECT_EQ(m.director, QStringLiteral("D"));
    EXPECT_EQ(m.genre, QStringLiteral("G"));
    EXPECT_EQ(m.releaseDate, QStringLiteral("2010")); // the year stands in for a missing date
    EXPECT_EQ(m.duration, QStringLiteral("02:28:00"));
    EXPECT_EQ(m.youtubeTrailer, QStringLiteral("yt"));
    EXPECT_EQ(m.cover, QStringLiteral("cover.jpg"));
    EXPECT_EQ(m.backdropPath, QStringList { "b1" });
    EXPECT_FALSE(m.tmdbId);
    EXPECT_FALSE(m.streamURL);

    // Defaults.
    const Movie bare = MovieResponse {}.toMovie();
    // With nothing decoded, the id is a fresh 36-character text, streamId falls back to 0 and
    // streamType to "movie". The Channel conversion, by contrast, leaves streamId empty.
    EXPECT_EQ(bare.id.size(), 36);
    EXPECT_NE(bare.id, MovieResponse {}.toMovie().id);
    EXPECT_EQ(bare.name, QString());
    EXPECT_EQ(bare.streamType, QStringLiteral("movie"));
    EXPECT_EQ(bare.streamId, 0);
    EXPECT_FALSE(bare.streamIcon);
    EXPECT_FALSE(bare.cover);
    EXPECT_FALSE(bare.rating);

    // The name is used when there is no title, and the cover fills a missing icon. A fractional
    // rating of 7.25 is written "7.25", with no padding. An explicit release date is kept over the
    // year.
    MovieResponse named;
    named.name = QStringLiteral("Only name");
    named.cover = QStringLiteral("c.jpg");
    named.rating = 7.25;
    named.releaseDate = QStringLiteral("2019-01-01");
    named.year = QStringLiteral("2019");
    const Movie n = named.toMovie();
    EXPECT_EQ(n.name, QStringLiteral("Only name"));
    EXPECT_EQ(n.streamIcon, QStringLiteral("c.jpg")); // the cover stands in for a missing icon
    EXPECT_EQ(n.cover, QStringLiteral("c.jpg"));
    EXPECT_EQ(n.rating, QStringLiteral("7.25"));
    EXPECT_EQ(n.releaseDate, QStringLiteral("2019-01-01"));
}

// ---------------------------------------------------------------------------
// Film information

TEST(XtreamMovieInfoTest, RecordsAreStrictButNumbersAndTextsStandInForEachOther)
{
    struct Case
    {
        const char *json;
        bool decodes;
    };
    // The info part must be an object, null, missing, or an empty array; a non-empty array or a
    // text fails the whole answer. Inside it, rating, duration_secs and tmdb_id take text or a
    // number but fail on other kinds. A text field given an object fails, and backdrop_path must
    // be a list of texts. movie_data's stream_id takes text or a number but not an object.
    const Case cases[] = {
        { R"({"info":{"name":"A"},"movie_data":{"stream_id":1}})", true },
        { R"({"movie_data":{"stream_id":1}})", true },
        { R"({"info":null,"movie_data":{"stream_id":1}})", true },
        { R"({"info":[],"movie_data":{"stream_id":1}})", true }, // PHP's empty map
        { R"({"info":[1],"movie_data":{"stream_id":1}})", false },
        { R"({"info":"x"})", false },
        { R"({"info":{"rating":"7.5"}})", true },
        { R"({"info":{"rating":7.5}})", true },
        { R"({"info":{"rating":true}})", false },
        { R"({"info":{"duration_secs":"60"}})", true },
        { R"({"info":{"duration_secs":[60]}})", false },
        { R"({"info":{"name":{}}})", false },
        { R"({"info":{"backdrop_path":"a.jpg"}})", false },
        { R"({"info":{"backdrop_path":["a.jpg",1]}})", false },
        { R"({"movie_data":{"stream_id":"1"}})", true },
        { R"({"movie_data":{"stream_id":{}}})", false },
        { R"({"movie_data":{"category_id":20}})", true },
        { R"({"info":{"tmdb_id":"603"}})", true },
        { R"({"info":{"tmdb_id":603}})", true }, // accepted as text or number
        { R"({"info":{"tmdb_id":true}})", false },
        { "[]", false },
    };
    for (const auto &c : cases) {
        const JsonDoc d(c.json);
        EXPECT_EQ(VodInfoResponse::decode(d.root()).has_value(), c.decodes) << c.json;
    }
}

TEST(XtreamMovieInfoTest, NumbersAndTextsAreReadAlikeWithoutTheCleanUp)
{
    // Without the clean-up, the number name 1917 is written as text. The quoted stream id and
    // rating are read, a numeric added becomes its digits, and a null genre stays empty.
    const Movie m = XtreamDecoding::movieInfo(
        R"({"info":{"name":1917,"rating":"8.2","duration_secs":" 7140 ","tmdb_id":530915,"genre":null},)"
        R"("movie_data":{"stream_id":"42","added":1600000000,"category_id":20,"container_extension":"mkv"}})",
        false);
    EXPECT_EQ(m.id, QStringLiteral("42"));
    EXPECT_EQ(m.streamId, 42);
    EXPECT_EQ(m.name, QStringLiteral("1917"));
    EXPECT_EQ(m.rating, QStringLiteral("8.2"));
    EXPECT_EQ(m.added, QStringLiteral("1600000000"));
    EXPECT_EQ(m.categoryId, QStringLiteral("20"));
    EXPECT_EQ(m.tmdbId, 530915);
    EXPECT_FALSE(m.genre);
}

TEST(XtreamMovieInfoTest, FilmInformationToMovie)
{
    // Uses the fake panel's canned single-film body with the clean-up on. The test expects num 0
    // and the same picture for icon and cover.
    const Movie m = XtreamDecoding::movieInfo(FakeXtreamPanel::vodInfoJson(), true);
    EXPECT_EQ(m.id, QStringLiteral("2001"));
    EXPECT_EQ(m.num, 0);
    EXPECT_EQ(m.name, QStringLiteral("Inception"));
    EXPECT_EQ(m.streamType, QStringLiteral("movie"));
    EXPECT_EQ(m.streamId, 2001);
    EXPECT_EQ(m.streamIcon, QStringLiteral("http://img.example/inception-big.jpg"));
    EXPECT_EQ(m.cover, m.streamIcon);
    EXPECT_EQ(m.rating, QStringLiteral("7.4"));
    ASSERT_TRUE(m.rating5based);
    // rating5based is asserted first, so it is never dereferenced while empty. The comparison uses
    // EXPECT_DOUBLE_EQ, which tolerates last-bit rounding.
    EXPECT_DOUBLE_EQ(*m.rating5based, 3.7);
    EXPECT_EQ(m.added, QStringLiteral("1609459200"));
    EXPECT_EQ(m.categoryId, QStringLiteral("20"));
    EXPECT_FALSE(m.categoryIds);
    EXPECT_EQ(m.containerExtension, QStringLiteral("mkv"));
    EXPECT_EQ(m.customSid, QString(""));
    EXPECT_EQ(m.directSource, QString(""));
    EXPECT_EQ(m.plot, QStringLiteral("A thief who steals secrets."));
    EXPECT_EQ(m.cast, QStringLiteral("Leonardo DiCaprio, Elliot Page"));
    EXPECT_EQ(m.director, QStringLiteral("Christopher Nolan"));
    EXPECT_EQ(m.genre, QStringLiteral("Action, Sci-Fi"));
    EXPECT_EQ(m.releaseDate, QStringLiteral("2010-07-16"));
    EXPECT_EQ(m.duration, QStringLiteral("02:28:00"));
    EXPECT_EQ(m.youtubeTrailer, QStringLiteral("YoHD9XEInc0"));
    EXPECT_EQ(m.backdropPath, QStringList { "http://img.example/inception-bd.jpg" });
    // The clean-up turns the "27205" text into a number; the id survives.
    EXPECT_EQ(m.tmdbId, 27205);
    EXPECT_FALSE(m.streamURL);
}

TEST(XtreamMovieInfoTest, TmdbIdentifierWithAndWithoutCleanUp)
{
    struct Case
    {
        const char *tmdb; // nullptr: no "tmdb_id"
        std::optional<qint64> expected;
    };
    // tmdb_id is read from a quoted integer, optionally with a plus, or from a bare integer. A
    // leading blank, letters, a decimal, empty text, null, or no key at all give nothing. The
    // leading-blank row is the only one where the clean-up changes the result.
    const Case cases[] = {
        { R"("603")", 603 },
        { "603", 603 },
        { R"("+603")", 603 },
        { R"(" 603")", {} },
        { R"("tt0133093")", {} },
        { R"("6.5")", {} },
        { R"("")", {} },
        { "null", {} },
        { nullptr, {} },
    };
    for (const bool sanitize : { false, true }) {
        for (const auto &c : cases) {
            // The info name "Matrix" must win over movie_data's "The Matrix" in every row,
            // whatever tmdb_id holds.
            QByteArray body = R"({"info":{"name":"Matrix")";
            if (c.tmdb)
                body += ",\"tmdb_id\":" + QByteArray(c.tmdb);
            body += R"(},"movie_data":{"stream_id":7,"name":"The Matrix"}})";
            const Movie m = XtreamDecoding::movieInfo(body, sanitize);
            EXPECT_EQ(m.name, QStringLiteral("Matrix")) << body.toStdString();
            EXPECT_EQ(m.id, QStringLiteral("7"));
            // With the clean-up, " 603" becomes the number 603 before it is read.
            const auto expected
                = (sanitize && c.tmdb && QByteArray(c.tmdb) == R"(" 603")") ? 603 : c.expected;
            EXPECT_EQ(m.tmdbId, expected) << body.toStdString() << " sanitize=" << sanitize;
        }
    }
}

TEST(XtreamMovieInfoTest, PartsMissing)
{
    // Without movie data: id "0", stream id 0, nothing of the stream.
    const Movie noData
        = XtreamDecoding::movieInfo(R"({"info":{"name":"N","movie_image":"m.jpg","rating":7}})", true);
    // movie_image fills the icon, and the whole rating 7 is written "7.0". Fields that come from
    // movie_data all stay empty.
    EXPECT_EQ(noData.id, QStringLiteral("0"));
    EXPECT_EQ(noData.streamId, 0);
    EXPECT_EQ(noData.name, QStringLiteral("N"));
    EXPECT_EQ(noData.streamIcon, QStringLiteral("m.jpg"));
    EXPECT_EQ(noData.rating, QStringLiteral("7.0"));
    EXPECT_FALSE(noData.added);
    EXPECT_FALSE(noData.categoryId);
    EXPECT_FALSE(noData.containerExtension);
    EXPECT_FALSE(noData.customSid);
    EXPECT_FALSE(noData.directSource);

    // Without info: the name from the movie data, no artwork or texts.
    const Movie noInfo
        = XtreamDecoding::movieInfo(R"({"info":[],"movie_data":{"stream_id":9,"name":"M"}})", true);
    // An empty-array info counts as no info, so the name falls back to movie_data's name and no
    // artwork, rating or tmdb id is set.
    EXPECT_EQ(noInfo.id, QStringLiteral("9"));
    EXPECT_EQ(noInfo.name, QStringLiteral("M"));
    EXPECT_FALSE(noInfo.streamIcon);
    EXPECT_FALSE(noInfo.rating);
    EXPECT_FALSE(noInfo.rating5based);
    EXPECT_FALSE(noInfo.plot);
    EXPECT_FALSE(noInfo.tmdbId);
}

TEST(XtreamMovieInfoTest, AnAnswerThatIsNoFilmIsAFailureNotABlankFilm)
{
    // A panel answering with one flat film record is still read.
    const Movie flat = XtreamDecoding::movieInfo(R"({"stream_id":"5","name":"Flat","rating":"6.5"})", true);
    // The flat record counts as a film because it carries a stream id. The last flat body in the
    // list below has none, and it fails.
    EXPECT_EQ(flat.id, QStringLiteral("5"));
    EXPECT_EQ(flat.name, QStringLiteral("Flat"));
    EXPECT_EQ(flat.rating, QStringLiteral("6.5"));

    // An answer that names no film is a decoding error (not retried), never
    // a film with no name and id "0".
    const char *noFilm[] = {
        R"({"info":{"backdrop_path":"x.jpg"},"movie_data":{"stream_id":1}})", // info does not decode
        R"({"info":{},"movie_data":{}})", // how panels answer an unknown film
        R"({"info":[],"movie_data":[]})", // the same, as PHP writes empty maps
        R"({"info":{"plot":"p","rating":5},"movie_data":{"added":"1","container_extension":"mp4"}})",
        R"({"info":null,"movie_data":{"stream_id":null}})",
        "{}",
        R"({"rating":"6.5","plot":"flat, but no film"})",
        R"({"user_info":{"auth":0}})",
        "[]",
        "<html>",
    };
    // With and without the clean-up, every body must raise an APIError of kind decodingError;
    // returning at all is a test failure. An info part that fails to decode fails the whole
    // answer, and film fields without a stream id are not enough.
    for (const bool sanitize : { false, true }) {
        for (const char *body : noFilm) {
            try {
                XtreamDecoding::movieInfo(QByteArray(body), sanitize);
                ADD_FAILURE() << "a film from " << body;
            } catch (const APIError &error) {
                EXPECT_EQ(error.kind(), APIError::Kind::decodingError) << body;
            }
        }
    }
}

TEST(XtreamMovieInfoTest, FilmsEndToEndThroughTheClient)
{
    // WaitLog records the waits made through the client's virtual clock, so the test can see
    // whether any retry delay was scheduled.
    auto waits = std::make_shared<WaitLog>();
    FakeXtreamPanel panel;
    XtreamAPIService client(virtualClockOptions(waits));
    client.configure(panel.baseUrl(), panel.username(), panel.password());

    const auto films = await(client.fetchMovies());
    ASSERT_EQ(films.size(), 3);
    EXPECT_EQ(films[0].name, QStringLiteral("Inception"));
    EXPECT_EQ(films[0].rating, QStringLiteral("8.8"));
    EXPECT_EQ(films[1].id, QStringLiteral("2002")); // "stream_id" text cleaned up into a number
    EXPECT_EQ(films[1].rating, QStringLiteral("7.0"));
    EXPECT_EQ(films[1].rating5based, 3.5);
    EXPECT_FALSE(films[1].categoryIds);
    EXPECT_FALSE(films[1].backdropPath);
    EXPECT_FALSE(films[1].releaseDate); // "year" as a number is dropped
    EXPECT_EQ(films[1].streamIcon, QString("")); // an empty icon is still an icon
    EXPECT_FALSE(films[2].rating);
    EXPECT_FALSE(films[2].rating5based);
    EXPECT_EQ(
        films[2].backdropPath, (QStringList { "http://img.example/a.jpg", "http://img.example/b.jpg" }));

    // The category filter is sent as the category_id query item of the latest request.
    EXPECT_EQ(await(client.fetchMoviesInCategory(QStringLiteral("21"))).size(), 2);
    EXPECT_EQ(
        panel.requests().last().query.queryItemValue(QStringLiteral("category_id")), QStringLiteral("21"));

    const Movie info = await(client.fetchMovieInfo(2001));
    EXPECT_EQ(info.tmdbId, 27205);
    EXPECT_EQ(info.name, QStringLiteral("Inception"));
    EXPECT_EQ(panel.requests().last().query.queryItemValue(QStringLiteral("vod_id")), QStringLiteral("2001"));

    // An unknown film: the panel answers empty parts; the call fails at once
    // with a decoding error instead of handing back a blank film.
    const auto error = errorOf(client.fetchMovieInfo(1));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), APIError::Kind::decodingError);
    // Two get_vod_info requests in all, one for the known film and one for this call, so the
    // failing call was sent only once.
    EXPECT_EQ(panel.requestCount(QStringLiteral("get_vod_info")), 2);
    // No waits were logged, so no retry delay was scheduled.
    EXPECT_TRUE(waits->all().isEmpty());

    // With the list action answering as a login page, fetching films fails with a decoding error
    // too.
    panel.setMode(QStringLiteral("get_vod_streams"), FakeXtreamPanel::Mode::LoginPage);
    const auto listError = errorOf(client.fetchMovies());
    ASSERT_TRUE(listError);
    EXPECT_EQ(listError->kind(), APIError::Kind::decodingError);
}
