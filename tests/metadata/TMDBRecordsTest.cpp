/*
 * Tests for the TMDB record types: which JSON documents JsonReader accepts or rejects, how null
 * and absent fields decode, what toJson writes back, and the display helpers built on the decoded
 * data. The helpers in the anonymous namespace wrap the decoding so that each test only names a
 * record type and inline JSON. Table-driven tests keep one rule per row and stream the row label
 * into failure messages. No test shares state with another, and every input is built inside the
 * test that uses it.
 */
#include "shared/metadata/TMDBEpisodeDetail.h"
#include "shared/metadata/TMDBMovieDetail.h"
#include "shared/metadata/TMDBPersonDetail.h"
#include "shared/metadata/TMDBSearchResponse.h"
#include "shared/metadata/TMDBSeriesDetail.h"
#include "shared/model/JsonReader.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <functional>

// Googletest looks for a PrintTo overload when it prints a value in a failure message; this one
// shows a QString, including one inside std::optional, as its quoted text.
[[maybe_unused]] static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Rejected input leaves this function as the JsonDecodeError that decodes catches, so a test that
// calls it directly fails on bad JSON.
template<typename T> T decode(const QByteArray &json)
{
    return JsonReader::decodeObjectBytes<T>(json);
}

// Only JsonDecodeError is turned into false; any other exception escapes and fails the test, so a
// row cannot pass by crashing the decoder in some other way.
template<typename T> bool decodes(const QByteArray &json)
{
    try {
        decode<T>(json);
        return true;
    } catch (const JsonDecodeError &) {
        return false;
    }
}

// Turns an encoded object back into bytes so it can go through decode again for the round-trip
// checks.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One row of the strict-decoding table: a label, a decode attempt that is deferred until the loop
// runs, and the expected outcome.
struct DecodeCase
{
    const char *name;
    // The lambdas that capture by reference only reach fullVideo, which lives until after the loop
    // has called every case.
    std::function<bool()> decodes;
    bool expected;
};

// Wraps a crew array in the smallest movie the decoder accepts, an id plus a title, so the
// director and writer checks vary only the crew.
TMDBMovieDetail movieWithCrew(const QByteArray &crew)
{
    return decode<TMDBMovieDetail>(R"({"id":1,"title":"T","credits":{"crew":)" + crew + "}}");
}

} // namespace

TEST(TMDBRecords, StrictDecodingAcceptsAndRejectsAsSpecified)
{
    // Carries every field a video needs, so the case that appends a second video without a name
    // shows that one incomplete element fails the whole movie.
    const QByteArray fullVideo = R"({"id":"v","key":"k","name":"n","site":"YouTube","type":"Trailer"})";
    const DecodeCase cases[] = {
        { "page without results", [] { return decodes<TMDBSearchResponse>(R"({"page":1})"); }, false },
        { "page with null results",
            [] { return decodes<TMDBSearchResponse>(R"({"page":1,"results":null})"); }, false },
        { "page with empty results", [] { return decodes<TMDBSearchResponse>(R"({"page":1,"results":[]})"); },
            true },
        { "page with null total_pages",
            [] { return decodes<TMDBSearchResponse>(R"({"page":1,"results":[],"total_pages":null})"); },
            true },
        { "page as string", [] { return decodes<TMDBSearchResponse>(R"({"page":"1","results":[]})"); },
            false },
        { "result without id",
            [] { return decodes<TMDBSearchResponse>(R"({"page":1,"results":[{"title":"a"}]})"); }, false },
        { "result with null id",
            [] { return decodes<TMDBSearchResponse>(R"({"page":1,"results":[{"id":null}]})"); }, false },
        { "result id as string",
            [] { return decodes<TMDBSearchResponse>(R"({"page":1,"results":[{"id":1},{"id":"2"}]})"); },
            false },
        { "result id with a fraction",
            [] { return decodes<TMDBSearchResponse>(R"({"page":1,"results":[{"id":1.5}]})"); }, false },
        { "adult as 0", [] { return decodes<TMDBSearchResult>(R"({"id":1,"adult":0})"); }, false },
        { "vote_average as string",
            [] { return decodes<TMDBSearchResult>(R"({"id":1,"vote_average":"7.1"})"); }, false },
        { "vote_average whole number",
            [] { return decodes<TMDBSearchResult>(R"({"id":1,"vote_average":7})"); }, true },
        { "genre_ids with a string",
            [] { return decodes<TMDBSearchResult>(R"({"id":1,"genre_ids":[1,"2"]})"); }, false },
        { "film title null", [] { return decodes<TMDBMovieDetail>(R"({"id":1,"title":null})"); }, false },
        { "film tagline null",
            [] { return decodes<TMDBMovieDetail>(R"({"id":1,"title":"T","tagline":null})"); }, true },
        { "film with a video missing its name",
            [&] {
                // The first video is complete and the second lacks only name, which isolates name
                // as required.
                return decodes<TMDBMovieDetail>(R"({"id":1,"title":"T","videos":{"results":[)" + fullVideo
                    + R"(,{"id":"v","key":"k","site":"YouTube","type":"Trailer"}]}})");
            },
            false },
        { "film with complete videos",
            [&] {
                return decodes<TMDBMovieDetail>(
                    R"({"id":1,"title":"T","videos":{"results":[)" + fullVideo + "]}}");
            },
            true },
        { "cast member with null character",
            [] {
                return decodes<TMDBMovieDetail>(
                    R"({"id":1,"title":"T","credits":{"cast":[{"id":2,"name":"A","character":null}]}})");
            },
            true },
        { "cast member with null name",
            [] {
                return decodes<TMDBMovieDetail>(
                    R"({"id":1,"title":"T","credits":{"cast":[{"id":2,"name":null}]}})");
            },
            false },
        { "genre without name",
            [] { return decodes<TMDBMovieDetail>(R"({"id":1,"title":"T","genres":[{"id":3}]})"); }, false },
        { "company with a string id",
            [] {
                return decodes<TMDBMovieDetail>(
                    R"({"id":1,"title":"T","production_companies":[{"id":"3","name":"C"}]})");
            },
            false },
        { "country without iso code",
            [] {
                // These two rows together show that a production country needs its name, while its
                // ISO code is optional.
                return decodes<TMDBMovieDetail>(
                    R"({"id":1,"title":"T","production_countries":[{"name":"Türkiye"}]})");
            },
            true },
        { "country without name",
            [] {
                return decodes<TMDBMovieDetail>(
                    R"({"id":1,"title":"T","production_countries":[{"iso_3166_1":"TR"}]})");
            },
            false },
        { "similar page without results",
            [] { return decodes<TMDBMovieDetail>(R"({"id":1,"title":"T","similar":{"page":1}})"); }, false },
        { "series without name", [] { return decodes<TMDBSeriesDetail>(R"({"id":1})"); }, false },
        { "series network without name",
            [] { return decodes<TMDBSeriesDetail>(R"({"id":1,"name":"S","networks":[{"id":2}]})"); }, false },
        { "series creator",
            [] {
                return decodes<TMDBSeriesDetail>(R"({"id":1,"name":"S","created_by":[{"id":2,"name":"C"}]})");
            },
            true },
        { "episode without episode_number",
            [] { return decodes<TMDBEpisodeDetail>(R"({"id":1,"season_number":1})"); }, false },
        { "episode without season_number",
            [] { return decodes<TMDBEpisodeDetail>(R"({"id":1,"episode_number":1})"); }, false },
        { "episode with null runtime",
            [] {
                return decodes<TMDBEpisodeDetail>(
                    R"({"id":1,"episode_number":2,"season_number":1,"runtime":null})");
            },
            true },
        { "person without name", [] { return decodes<TMDBPersonDetail>(R"({"id":1})"); }, false },
        { "person credit without id",
            [] {
                return decodes<TMDBPersonDetail>(
                    R"({"id":1,"name":"P","combined_credits":{"cast":[{"title":"x"}]}})");
            },
            false },
        { "top level array", [] { return decodes<TMDBMovieDetail>(R"([{"id":1,"title":"T"}])"); }, false },
        { "malformed", [] { return decodes<TMDBMovieDetail>(R"({"id":1,"title":)"); }, false },
    };
    // EXPECT rather than ASSERT, so every row runs and reports by name even after one fails.
    for (const DecodeCase &c : cases)
        EXPECT_EQ(c.decodes(), c.expected) << c.name;
}

// Checks the values that come out of decoding and that null and absent optionals both end up
// empty.
TEST(TMDBRecords, DecodedValuesAndAbsentFields)
{
    const auto page = decode<TMDBSearchResponse>(R"({"page":2,"results":[],"total_pages":null})");
    EXPECT_EQ(page.page, 2);
    EXPECT_TRUE(page.results.isEmpty());
    EXPECT_FALSE(page.totalPages.has_value());

    // The id is 2^53 + 1, one past the largest integer a double holds exactly, so exact equality
    // shows the id is read as a 64-bit integer without rounding.
    const auto film = decode<TMDBMovieDetail>(
        R"({"id":9007199254740993,"title":"T","tagline":null,"credits":{"cast":[{"id":2,"name":"A","character":null}]}})");
    EXPECT_EQ(film.id, 9007199254740993LL);
    EXPECT_FALSE(film.tagline.has_value());
    // Videos never appear in the input, and the optional is empty just as it is for the explicitly
    // null tagline.
    EXPECT_FALSE(film.videos.has_value());
    // ASSERT stops the test here, so the dereferences below never run on an empty optional.
    ASSERT_TRUE(film.credits && film.credits->cast);
    EXPECT_FALSE(film.credits->cast->first().character.has_value());
    EXPECT_FALSE(film.credits->crew.has_value());

    const auto episode
        = decode<TMDBEpisodeDetail>(R"({"id":1,"episode_number":2,"season_number":1,"runtime":null})");
    EXPECT_EQ(episode.episodeNumber, 2);
    EXPECT_FALSE(episode.runtime.has_value());
}

// Decodes a full movie, then encodes it. Listed fields that hold a value are written, and
// everything else is left out. A second decode-encode cycle must reproduce the same object.
TEST(TMDBRecords, EncodingWritesOnlyListedPresentFieldsAndRoundTrips)
{
    // The input mixes listed keys with keys the records do not list, plus null values, so both
    // kinds of omission can be checked in the encoded form.
    const QByteArray film = R"({
        "id": 550, "title": "Dövüş Kulübü", "original_title": "Fight Club", "tagline": null,
        "popularity": 61.4, "runtime": 139, "vote_average": 8.4, "vote_count": 26000, "budget": 63000000,
        "adult": false, "release_date": "1999-10-15", "imdb_id": "tt0137523",
        "genres": [{"id": 18, "name": "Dram", "extra": 1}],
        "production_companies": [{"id": 508, "name": "Regency", "logo_path": null, "origin_country": "US"}],
        "production_countries": [{"iso_3166_1": "US", "name": "United States of America"}],
        "spoken_languages": [{"english_name": "English", "iso_639_1": "en", "name": "English"}],
        "credits": {"cast": [{"id": 819, "name": "Edward Norton", "character": "Narrator", "order": 0,
                              "known_for_department": "Acting", "cast_id": 4}],
                    "crew": [{"id": 7467, "name": "David Fincher", "job": "Director", "department": "Directing"}]},
        "videos": {"results": [{"id": "5c9", "key": "BdJKm16Co6M", "name": "Trailer", "site": "YouTube",
                                "type": "Trailer", "official": true, "size": 1080}]},
        "similar": {"page": 1, "results": [{"id": 1, "title": "S", "genre_ids": [18, 53]}], "total_pages": 3},
        "recommendations": {"page": 1, "results": []}
    })";
    const TMDBMovieDetail decoded = decode<TMDBMovieDetail>(film);
    const QJsonObject encoded = decoded.toJson();

    // Keys TMDB sends that the records do not list are dropped, null and
    // absent fields write no key.
    EXPECT_FALSE(encoded.contains(QLatin1String("popularity")));
    EXPECT_FALSE(encoded.contains(QLatin1String("tagline")));
    EXPECT_FALSE(encoded.contains(QLatin1String("homepage")));
    EXPECT_FALSE(
        encoded.value(QLatin1String("genres")).toArray().at(0).toObject().contains(QLatin1String("extra")));
    EXPECT_FALSE(encoded.value(QLatin1String("production_companies"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .contains(QLatin1String("logo_path")));
    EXPECT_FALSE(encoded.value(QLatin1String("credits"))
                     .toObject()
                     .value(QLatin1String("cast"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .contains(QLatin1String("cast_id")));
    // A listed field that has a value is written verbatim, and a false bool is written as false
    // rather than being dropped like a null.
    EXPECT_EQ(encoded.value(QLatin1String("original_title")).toString(), QStringLiteral("Fight Club"));
    EXPECT_EQ(encoded.value(QLatin1String("adult")), QJsonValue(false));
    EXPECT_EQ(
        encoded.value(QLatin1String("similar")).toObject().value(QLatin1String("total_pages")).toInteger(),
        3);

    // Decoding the encoding gives the same record.
    const TMDBMovieDetail again = decode<TMDBMovieDetail>(compact(encoded));
    // The equality holds only if toJson writes every field that decoding reads, in a form decoding
    // accepts again.
    EXPECT_EQ(again.toJson(), encoded);

    const QByteArray series = R"({"id": 1399, "name": "Game of Thrones", "episode_run_time": [60, 55],
        "networks": [{"id": 49, "name": "HBO"}], "created_by": [{"id": 9813, "name": "David Benioff"}],
        "first_air_date": "2011-04-17", "number_of_seasons": 8, "type": "Scripted", "last_air_date": null})";
    // The null last_air_date must not come back as a key, and the series record must survive the
    // same round trip.
    const QJsonObject seriesJson = decode<TMDBSeriesDetail>(series).toJson();
    EXPECT_FALSE(seriesJson.contains(QLatin1String("last_air_date")));
    EXPECT_EQ(decode<TMDBSeriesDetail>(compact(seriesJson)).toJson(), seriesJson);

    const QByteArray person = R"({"id": 287, "name": "Brad Pitt", "biography": "", "birthday": "1963-12-18",
        "deathday": null, "known_for_department": "Acting", "also_known_as": ["x"],
        "combined_credits": {"cast": [{"id": 550, "media_type": "movie", "title": "Fight Club",
                                       "release_date": "1999-10-15", "character": "Tyler Durden"}],
                             "crew": []}})";
    const QJsonObject personJson = decode<TMDBPersonDetail>(person).toJson();
    // also_known_as is in the input but is not written back, while the empty biography string is
    // kept: an empty value is still a present value, unlike a null deathday.
    EXPECT_FALSE(personJson.contains(QLatin1String("also_known_as")));
    EXPECT_FALSE(personJson.contains(QLatin1String("deathday")));
    EXPECT_EQ(personJson.value(QLatin1String("biography")).toString(), QString());
    EXPECT_EQ(decode<TMDBPersonDetail>(compact(personJson)).toJson(), personJson);

    // The input carries an empty crew array, yet the expected object lists exactly four keys, so
    // that array does not appear in the output.
    const QJsonObject episodeJson = decode<TMDBEpisodeDetail>(
        R"({"id":5,"episode_number":3,"season_number":2,"still_path":"/s.jpg","crew":[]})")
                                        .toJson();
    EXPECT_EQ(episodeJson,
        (QJsonObject { { QStringLiteral("id"), 5 }, { QStringLiteral("episode_number"), 3 },
            { QStringLiteral("season_number"), 2 },
            { QStringLiteral("still_path"), QStringLiteral("/s.jpg") } }));
}

// Table checks for the runtime text in both languages and for the year taken from a date string.
TEST(TMDBRecords, RuntimeAndYearTexts)
{
    // Each runtime is spliced into the JSON as raw text, so "null" tests a JSON null and not a
    // string.
    const struct
    {
        const char *runtime;
        std::optional<QString> turkish;
        std::optional<QString> english;
    } runtimes[] = {
        { "null", std::nullopt, std::nullopt },
        { "0", std::nullopt, std::nullopt },
        { "-5", std::nullopt, std::nullopt },
        { "1", QStringLiteral("1dk"), QStringLiteral("1m") },
        { "59", QStringLiteral("59dk"), QStringLiteral("59m") },
        { "60", QStringLiteral("1s 0dk"), QStringLiteral("1h 0m") },
        { "61", QStringLiteral("1s 1dk"), QStringLiteral("1h 1m") },
        { "128", QStringLiteral("2s 8dk"), QStringLiteral("2h 8m") },
        { "135", QStringLiteral("2s 15dk"), QStringLiteral("2h 15m") },
    };
    // Worked example for 135: 135 / 60 = 2 hours with 15 minutes left, giving "2s 15dk" and "2h
    // 15m". Below 60 only minutes are shown, at exactly 60 a zero minute part is still written,
    // and zero or negative runtimes give no text.
    for (const auto &c : runtimes) {
        const auto film
            = decode<TMDBMovieDetail>(QByteArray(R"({"id":1,"title":"T","runtime":)") + c.runtime + "}");
        EXPECT_EQ(film.runtimeText(AppLanguage::turkish), c.turkish) << c.runtime;
        EXPECT_EQ(film.runtimeText(AppLanguage::english), c.english) << c.runtime;
    }

    // The year is the first four characters of the date, taken only when the date has at least
    // four. There is no digit check, so "abcd" is returned, and a three-character date gives
    // nothing.
    const struct
    {
        const char *date;
        std::optional<QString> year;
    } years[] = {
        { "null", std::nullopt },
        { R"("")", std::nullopt },
        { R"("199")", std::nullopt },
        { R"("1999-10-15")", QStringLiteral("1999") },
        { R"("abcd")", QStringLiteral("abcd") },
        // Characters, not UTF-16 units: an accented letter written as two
        // code points counts once.
        { R"("e\u0301bcd-x")", QString::fromUtf8("e\u0301bcd") },
        { R"("e\u0301bc")", std::nullopt },
    };
    // The same table runs through both the movie and the series record, so releaseYear and
    // firstAirYear must follow the same rule.
    for (const auto &c : years) {
        const auto film
            = decode<TMDBMovieDetail>(QByteArray(R"({"id":1,"title":"T","release_date":)") + c.date + "}");
        EXPECT_EQ(film.releaseYear(), c.year) << c.date;
        const auto series
            = decode<TMDBSeriesDetail>(QByteArray(R"({"id":1,"name":"S","first_air_date":)") + c.date + "}");
        EXPECT_EQ(series.firstAirYear(), c.year) << c.date;
    }
}

TEST(TMDBRecords, GenreDirectorWritersCastAndTrailer)
{
    // Absent genres give no text, while an empty list gives an empty string; the two cases stay
    // distinct.
    EXPECT_EQ(decode<TMDBMovieDetail>(R"({"id":1,"title":"T"})").genreText(), std::nullopt);
    EXPECT_EQ(decode<TMDBMovieDetail>(R"({"id":1,"title":"T","genres":[]})").genreText(), QString());
    // Genre names are joined in array order with ", ".
    EXPECT_EQ(decode<TMDBSeriesDetail>(
                  R"({"id":1,"name":"S","genres":[{"id":1,"name":"Dram"},{"id":2,"name":"Suç"}]})")
                  .genreText(),
        QString::fromUtf8("Dram, Suç"));

    // No credits and credits without crew both give no director.
    EXPECT_EQ(decode<TMDBMovieDetail>(R"({"id":1,"title":"T"})").director(), std::nullopt);
    EXPECT_EQ(decode<TMDBMovieDetail>(R"({"id":1,"title":"T","credits":{}})").director(), std::nullopt);
    // The first crew member whose job is exactly "Director" wins. Matching is case-sensitive and
    // on the whole job, so "director" and "Assistant Director" are skipped, and "First" beats
    // "Second".
    EXPECT_EQ(movieWithCrew(R"([{"id":1,"name":"Lower","job":"director"},
                                {"id":2,"name":"Assistant","job":"Assistant Director"},
                                {"id":3,"name":"First","job":"Director"},
                                {"id":4,"name":"Second","job":"Director"}])")
                  .director(),
        QStringLiteral("First"));
    EXPECT_EQ(movieWithCrew(R"([{"id":1,"name":"Lower","job":"director"}])").director(), std::nullopt);

    // Credits that have no crew array give no writer list at all.
    EXPECT_EQ(
        decode<TMDBMovieDetail>(R"({"id":1,"title":"T","credits":{"cast":[]}})").writerNames(), std::nullopt);
    // Writing-department entries are kept in crew order, duplicates included, with the job
    // ignored, and the list is cut at three. Here the Writing entries are A, A, B, C, D, so the
    // result is A, A, B.
    EXPECT_EQ(movieWithCrew(
                  R"([{"id":1,"name":"A","department":"Writing"},{"id":9,"name":"X","department":"Directing"},
                                {"id":1,"name":"A","department":"Writing","job":"Novel"},
                                {"id":2,"name":"B","department":"Writing"},{"id":3,"name":"C","department":"Writing"},
                                {"id":4,"name":"D","department":"Writing"}])")
                  .writerNames(),
        (QStringList { QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B") }));
    // A crew with no writers gives an empty list rather than no list.
    EXPECT_EQ(
        movieWithCrew(R"([{"id":9,"name":"X","department":"Directing"}])").writerNames(), QStringList());

    // Builds 25 cast members whose order field falls from 100 to 76 as the id rises from 0.
    QByteArray cast = "[";
    for (int i = 0; i < 25; ++i)
        cast += QByteArray(i ? "," : "") + R"({"id":)" + QByteArray::number(i) + R"(,"name":"N","order":)"
            + QByteArray::number(100 - i) + "}";
    cast += "]";
    const auto withCast = decode<TMDBMovieDetail>(R"({"id":1,"title":"T","credits":{"cast":)" + cast + "}}");
    // The result is ids 0 to 9, so topCast keeps array order instead of sorting by the order
    // field, and it caps the list at ten; sorting by order would have put id 24 first.
    ASSERT_EQ(withCast.topCast().size(), 10);
    EXPECT_EQ(withCast.topCast().first().id, 0);
    EXPECT_EQ(withCast.topCast().last().id, 9);
    EXPECT_TRUE(decode<TMDBMovieDetail>(R"({"id":1,"title":"T"})").topCast().isEmpty());
    // The series record also provides topCast, and it returns fewer than ten members when fewer
    // exist.
    EXPECT_EQ(decode<TMDBSeriesDetail>(R"({"id":1,"name":"S","credits":{"cast":[{"id":5,"name":"A"}]}})")
                  .topCast()
                  .size(),
        1);

    // The first video whose site is "YouTube" and whose type is "Trailer" wins. The teaser is
    // skipped, the official trailer on another site is skipped, and an unofficial YouTube trailer
    // beats the later one, so the official flag plays no part.
    const auto trailer = decode<TMDBMovieDetail>(R"({"id":1,"title":"T","videos":{"results":[
        {"id":"1","key":"teaser","name":"n","site":"YouTube","type":"Teaser"},
        {"id":"2","key":"vimeo","name":"n","site":"Vimeo","type":"Trailer","official":true},
        {"id":"3","key":"yt","name":"n","site":"YouTube","type":"Trailer","official":false},
        {"id":"4","key":"later","name":"n","site":"YouTube","type":"Trailer"}]}})");
    EXPECT_EQ(trailer.trailerKey(), QStringLiteral("yt"));
    // A videos object without results decodes, unlike a similar page without results, and yields
    // no trailer.
    EXPECT_EQ(decode<TMDBSeriesDetail>(R"({"id":1,"name":"S","videos":{}})").trailerKey(), std::nullopt);
    EXPECT_EQ(decode<TMDBMovieDetail>(R"({"id":1,"title":"T"})").trailerKey(), std::nullopt);
}

// Checks the watch and thumbnail addresses built from a video's key, which exist only for YouTube
// videos.
TEST(TMDBRecords, VideoAddresses)
{
    // Only site and key vary; the other required fields are fixed so the video always decodes.
    const auto video = [](const QByteArray &site, const QByteArray &key) {
        return decode<TMDBVideo>(
            R"({"id":"1","name":"n","type":"Trailer","site":")" + site + R"(","key":")" + key + R"("})");
    };
    EXPECT_EQ(video("YouTube", "BdJKm16Co6M").youtubeURL(),
        QUrl(QStringLiteral("https://www.youtube.com/watch?v=BdJKm16Co6M")));
    EXPECT_EQ(video("YouTube", "BdJKm16Co6M").thumbnailURL(),
        QUrl(QStringLiteral("https://img.youtube.com/vi/BdJKm16Co6M/hqdefault.jpg")));
    EXPECT_EQ(video("Vimeo", "123").youtubeURL(), std::nullopt);
    EXPECT_EQ(video("Vimeo", "123").thumbnailURL(), std::nullopt);
    // The site comparison is case-sensitive, so lowercase "youtube" gives no address.
    EXPECT_EQ(video("youtube", "abc").youtubeURL(), std::nullopt);
    // A key that cannot form an address gives none.
    EXPECT_EQ(video("YouTube", "a b").youtubeURL(), std::nullopt);
}

// Each row checks the title, year and media-type flags a person credit derives from its optional
// fields.
TEST(TMDBRecords, PersonCreditDisplayValues)
{
    const struct
    {
        const char *json;
        QString displayTitle;
        std::optional<QString> year;
        bool isMovie;
        bool isTV;
    } cases[] = {
        { R"({"id":1,"media_type":"movie","title":"Film","name":"Name","release_date":"1999-10-15"})",
            QStringLiteral("Film"), QStringLiteral("1999"), true, false },
        { R"({"id":1,"media_type":"movie","title":"","name":"Name"})", QString(), std::nullopt, true, false },
        { R"({"id":1,"media_type":"tv","name":"Dizi","original_name":"Series","first_air_date":"2011-04-17"})",
            QString::fromUtf8("Dizi"), QStringLiteral("2011"), false, true },
        { R"({"id":1,"original_title":"Orig","original_name":"OrigName"})", QStringLiteral("Orig"),
            std::nullopt, false, false },
        { R"({"id":1,"original_name":"OrigName","release_date":"","first_air_date":"2011-04-17"})",
            QStringLiteral("OrigName"), std::nullopt, false, false },
        { R"({"id":1,"media_type":"TV","first_air_date":"2011"})", QString(), QStringLiteral("2011"), false,
            false },
        { R"({"id":1,"release_date":"201"})", QString(), std::nullopt, false, false },
    };
    // A present title wins even when it is empty; otherwise name and then the original names are
    // used. A present release_date is used for the year even when it is empty, so the
    // first_air_date behind it is ignored. The media type must be exactly "movie" or "tv", which
    // is why "TV" and an absent type both give false for both flags.
    for (const auto &c : cases) {
        const auto credit = decode<TMDBPersonCredit>(c.json);
        EXPECT_EQ(credit.displayTitle(), c.displayTitle) << c.json;
        EXPECT_EQ(credit.year(), c.year) << c.json;
        EXPECT_EQ(credit.isMovie(), c.isMovie) << c.json;
        EXPECT_EQ(credit.isTV(), c.isTV) << c.json;
    }
}
