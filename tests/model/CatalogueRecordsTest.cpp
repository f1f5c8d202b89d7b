/*
 * Exercises the JSON reading and writing of the catalogue records. Fixtures holding every key must
 * read and write back to an identical object, and minimal ones must write no extra key. Malformed
 * input must throw a JsonDecodeError whose kind and dotted, indexed path name the faulty value;
 * these cases are given as DecodeFailure rows. Playlist reads a missing or null password and type
 * leniently and never writes the password. A typed test checks that equality and both hashes of
 * Category, Channel, Movie and Series depend on the id alone.
 */
#include "shared/model/AccountInfo.h"
#include "shared/model/Category.h"
#include "shared/model/Channel.h"
#include "shared/model/EPGItem.h"
#include "shared/model/Episode.h"
#include "shared/model/Movie.h"
#include "shared/model/Playlist.h"
#include "shared/model/Season.h"
#include "shared/model/Series.h"
#include "shared/model/User.h"
#include "tests/model/ModelTestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

#include <unordered_set>

using namespace Qt::StringLiterals;
using Kind = JsonDecodeError::Kind;

namespace {

// ---- fixtures: every key of each record, as its JSON form names them ----

const char *const fullCategory = R"({"id": "c1", "categoryId": "10", "categoryName": "News", "parentId": 2,
    "categoryType": "movie"})";

// Channel keys are camelCase, unlike the snake_case keys of the account fixture below. streamId
// and tvArchive are numbers while added and categoryId are texts, and the decoders check each of
// these types.
const char *const fullChannel = R"({"id": "ch1", "num": 7, "name": "Kanal 7", "streamType": "live",
    "streamId": 1234, "streamIcon": "http://img/7.png", "epgChannelId": "kanal7.tr", "added": "1700000000",
    "categoryId": "3", "categoryName": "Ulusal", "containerExtension": "ts", "customSid": ":0:1:",
    "tvArchive": 1, "directSource": "http://direct/7", "tvArchiveDuration": 3,
    "streamURL": "http://host/live/u/p/1234.ts"})";

const char *const fullChannelCategory = R"({"id": "cc1", "categoryName": "Spor", "categoryId": "4",
    "parentId": 0})";

// categoryId is a text but categoryIds is a list of numbers; rating is a text while rating5based
// is a number, and backdropPath is a list of texts.
const char *const fullMovie = R"({"id": "m1", "num": 1, "name": "Film", "streamType": "movie", "streamId": 55,
    "streamIcon": "http://img/m.jpg", "rating": "7.5", "rating5based": 3.75, "added": "1690000000",
    "categoryId": "12", "categoryIds": [12, 14], "containerExtension": "mkv", "customSid": "",
    "directSource": "", "plot": "A plot.", "cast": "A, B", "director": "C", "genre": "Drama",
    "releaseDate": "2021-05-01", "duration": "01:52:00", "youtubeTrailer": "abc123", "cover": "http://img/c.jpg",
    "backdropPath": ["http://img/b1.jpg", "http://img/b2.jpg"], "tmdbId": 603, "streamURL": "http://host/m.mkv"})";

// The release date key here is all lower case, releasedate, unlike releaseDate on movies and
// series.
const char *const fullEpisodeInfo = R"({"tmdbId": 9, "releasedate": "2020-01-02", "plot": "Ep plot",
    "duration": "00:45:00", "videoQuality": "1080p", "audio": "aac", "audioChannels": "stereo", "rating": "8",
    "rating5based": 4})";

// Seasons nest episodes, which nest an info object. The second episode has only its required keys
// and the second season has no episodes list, so the round trip also covers absent nested
// optionals. backdropPath is an empty list and must come back as [].
const char *const fullSeries
    = R"({"id": "s1", "num": 3, "name": "Dizi", "streamType": "series", "streamId": 77,
    "streamIcon": "http://img/s.jpg", "rating": "8.1", "rating5based": 4.05, "added": "1680000000",
    "lastModified": "1690000000", "categoryId": "20", "categoryIds": [20], "containerExtension": "mp4",
    "customSid": "x", "directSource": "y", "plot": "Series plot", "cast": "D", "director": "E", "genre": "Comedy",
    "releaseDate": "2019", "duration": "45", "youtubeTrailer": "t", "cover": "http://img/sc.jpg",
    "backdropPath": [], "tmdbId": 1399,
    "seasons": [
      {"id": "se1", "airDate": "2019-04-01", "episodeCount": 2, "name": "Sezon 1", "overview": "First",
       "posterPath": "/p1.jpg", "seasonNumber": 1,
       "episodes": [
         {"id": "e1", "num": 1, "title": "Pilot", "containerExtension": "mp4",
          "info": {"tmdbId": 9, "releasedate": "2020-01-02", "plot": "Ep plot", "duration": "00:45:00",
                   "videoQuality": "1080p", "audio": "aac", "audioChannels": "stereo", "rating": "8",
                   "rating5based": 4.5},
          "customSid": "cs", "added": "1680000001", "season": 1, "cover": "http://img/e1.jpg",
          "streamURL": "http://host/e1.mp4"},
         {"id": "e2", "num": 2, "title": "Two", "containerExtension": "mkv"}
       ]},
      {"id": "se2", "episodeCount": 0, "name": "Sezon 2", "seasonNumber": 2}
    ]})";

// The stored timestamps differ by 5400 seconds, which is the value duration() must give further
// down.
const char *const fullEPGItem = R"({"id": "p1", "title": "Haberler", "start": "2024-03-01 20:00:00",
    "end": "2024-03-01 21:30:00", "description": "Akşam haberleri", "epgId": "g1", "channelId": "kanal7.tr",
    "startTimestamp": 1709312400, "endTimestamp": 1709317800, "hasArchive": true, "nowPlaying": false})";

// The account record uses the provider's snake_case keys, unlike the other fixtures.
const char *const fullAccountInfo = R"({"username": "u", "password": "p", "message": "Hoş geldin", "auth": 1,
    "status": "Active", "exp_date": "1735689600", "is_trial": "0", "active_cons": 0,
    "created_at": "1600000000", "max_connections": "2", "allowed_output_formats": ["m3u8", "ts"]})";

// The id is given in upper case because the round trip compares the written text exactly;
// accountInfo nests a whole AccountInfo object.
const char *const fullUser
    = R"({"id": "0B5E3F4A-9C1D-4E2F-8A7B-6C5D4E3F2A1B", "username": "u", "password": "p",
    "serverURL": "http://example.com:8080", "expiresAt": "2025-01-01T00:00:00Z",
    "accountInfo": {"status": "Active", "exp_date": "1735689600", "auth": 1}})";

// Reading then writing gives back exactly the same JSON object; reading the
// written form again gives the same object once more.
template<typename T> void expectRoundTrip(const char *json)
{
    // The fixture text labels any failure, since the same helper runs for many record types.
    SCOPED_TRACE(json);
    const QJsonObject original = jsonObject(json);
    const QJsonObject written = throughBytes(T::fromJson(original).toJson());
    // Comparing whole objects catches any dropped, added or re-typed key, not only changed values.
    EXPECT_EQ(written, original);
    // A second pass starting from the written form shows that reading what was written gives the
    // same object again.
    EXPECT_EQ(throughBytes(T::fromJson(written).toJson()), original);
}

TEST(CatalogueRecords, EveryRecordRoundTripsWithAllFields)
{
    expectRoundTrip<Category>(fullCategory);
    expectRoundTrip<Channel>(fullChannel);
    expectRoundTrip<ChannelCategory>(fullChannelCategory);
    expectRoundTrip<Movie>(fullMovie);
    expectRoundTrip<EpisodeInfo>(fullEpisodeInfo);
    expectRoundTrip<Series>(fullSeries);
    expectRoundTrip<EPGItem>(fullEPGItem);
    expectRoundTrip<AccountInfo>(fullAccountInfo);
    expectRoundTrip<User>(fullUser);
    // The "empty" channel with no programmes must survive as an empty list rather than be dropped.
    expectRoundTrip<EPGListings>(R"({"epgListings": {"kanal7.tr": [
        {"id": "p1", "title": "T", "start": "a", "end": "b", "epgId": "g", "channelId": "c",
         "startTimestamp": 0, "endTimestamp": 0}], "empty": []}})");
}

TEST(CatalogueRecords, OnlyRequiredFieldsRoundTripAndWriteNoOtherKey)
{
    // Absent optionals are written as no key at all (never null).
    expectRoundTrip<Category>(
        R"({"id": "c", "categoryId": "1", "categoryName": "N", "categoryType": "series"})");
    // Only the four keys a channel requires; every other field is optional and must not be
    // written.
    expectRoundTrip<Channel>(R"({"id": "c", "num": 1, "name": "N", "streamType": "live"})");
    expectRoundTrip<ChannelCategory>(R"({"id": "c", "categoryName": "N", "categoryId": "1"})");
    expectRoundTrip<Movie>(R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": 5})");
    expectRoundTrip<Series>(R"({"id": "s", "num": 1, "name": "N", "streamType": "series", "streamId": 5})");
    // A season read without episodes must not gain an episodes key when written.
    expectRoundTrip<Season>(R"({"id": "s", "episodeCount": 3, "name": "N", "seasonNumber": 1})");
    expectRoundTrip<Episode>(R"({"id": "e", "num": 1, "title": "T", "containerExtension": "mp4"})");
    // EpisodeInfo and AccountInfo have no required key, so an empty object reads and writes back
    // as an empty object.
    expectRoundTrip<EpisodeInfo>("{}");
    expectRoundTrip<AccountInfo>("{}");
    expectRoundTrip<User>(R"({"id": "0B5E3F4A-9C1D-4E2F-8A7B-6C5D4E3F2A1B", "username": "u", "password": "p",
        "serverURL": "s"})");
    expectRoundTrip<EPGItem>(R"({"id": "p", "title": "T", "start": "x", "end": "y", "epgId": "g",
        "channelId": "c", "startTimestamp": 10, "endTimestamp": 20})");
    expectRoundTrip<EPGListings>(R"({"epgListings": {}})");
}

TEST(CatalogueRecords, FieldsLandWhereTheirKeysSay)
{
    const Movie movie = Movie::fromJson(jsonObject(fullMovie));
    EXPECT_EQ(movie.streamId, 55);
    EXPECT_EQ(movie.rating, u"7.5"_s);
    // 3.75 is exact in binary, so comparing the double for equality is reliable.
    EXPECT_EQ(movie.rating5based, 3.75);
    EXPECT_EQ(movie.categoryIds, (QList<qint64> { 12, 14 }));
    EXPECT_EQ(movie.cast, u"A, B"_s);
    EXPECT_EQ(movie.director, u"C"_s);
    EXPECT_EQ(movie.releaseDate, u"2021-05-01"_s);
    EXPECT_EQ(movie.duration, u"01:52:00"_s);
    EXPECT_EQ(movie.cover, u"http://img/c.jpg"_s);
    EXPECT_EQ(movie.streamIcon, u"http://img/m.jpg"_s);
    EXPECT_EQ(movie.tmdbId, 603);

    const Channel channel = Channel::fromJson(jsonObject(fullChannel));
    EXPECT_EQ(channel.tvArchive, 1);
    EXPECT_EQ(channel.tvArchiveDuration, 3);
    EXPECT_EQ(channel.epgChannelId, u"kanal7.tr"_s);
    EXPECT_EQ(channel.categoryName, u"Ulusal"_s);
    EXPECT_EQ(channel.directSource, u"http://direct/7"_s);

    const Series series = Series::fromJson(jsonObject(fullSeries));
    EXPECT_EQ(series.lastModified, u"1690000000"_s);
    EXPECT_EQ(series.added, u"1680000000"_s);
    // An empty JSON list gives a present, empty list, not an absent one.
    EXPECT_EQ(series.backdropPath, QStringList());
    ASSERT_TRUE(series.seasons.has_value());
    // ASSERT stops the test before at() could run past the end of a shorter list.
    ASSERT_EQ(series.seasons->size(), 2);
    const Season &first = series.seasons->at(0);
    EXPECT_EQ(first.seasonNumber, 1);
    EXPECT_EQ(first.episodeCount, 2);
    ASSERT_TRUE(first.episodes.has_value());
    ASSERT_EQ(first.episodes->size(), 2);
    const Episode &pilot = first.episodes->at(0);
    EXPECT_EQ(pilot.season, 1);
    ASSERT_TRUE(pilot.info.has_value());
    EXPECT_EQ(pilot.info->releasedate, u"2020-01-02"_s);
    EXPECT_EQ(pilot.info->videoQuality, u"1080p"_s);
    // The nested info carries 4.5, unlike the 4 in fullEpisodeInfo, so this value can only come
    // from the nested object.
    EXPECT_EQ(pilot.info->rating5based, 4.5);
    // The second episode and the second season omit info and episodes, and these stay absent.
    EXPECT_FALSE(first.episodes->at(1).info.has_value());
    EXPECT_FALSE(series.seasons->at(1).episodes.has_value());

    const EPGItem item = EPGItem::fromJson(jsonObject(fullEPGItem));
    EXPECT_EQ(item.channelId, u"kanal7.tr"_s);
    EXPECT_EQ(item.epgId, u"g1"_s);
    EXPECT_EQ(item.hasArchive, true);
    EXPECT_EQ(item.nowPlaying, false);
    // 5400 is 1709317800 minus 1709312400; it also matches the ninety minutes between the start
    // and end texts.
    EXPECT_EQ(item.duration(), 5400);
}

TEST(CatalogueRecords, ListsKeepEmptyApartFromAbsent)
{
    const Movie empty = Movie::fromJson(jsonObject(
        R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": 5, "categoryIds": []})"));
    // Present but empty: the optional holds a list with no items.
    ASSERT_TRUE(empty.categoryIds.has_value());
    EXPECT_TRUE(empty.categoryIds->isEmpty());
    // An empty list is written as [], so the difference from an absent list survives writing.
    EXPECT_EQ(empty.toJson().value("categoryIds"_L1), QJsonValue(QJsonArray()));

    const Movie absent = Movie::fromJson(
        jsonObject(R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": 5})"));
    EXPECT_FALSE(absent.categoryIds.has_value());
    // An absent list writes no key at all.
    EXPECT_FALSE(absent.toJson().contains("categoryIds"_L1));
}

TEST(CatalogueRecords, WholeNumbersInDoubleFieldsReadAsDoubles)
{
    const Movie movie = Movie::fromJson(jsonObject(
        R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": 5, "rating5based": 4})"));
    // The JSON integer 4 is accepted for a double field and reads as 4.0, whereas integer fields
    // such as num and tmdbId reject fractions.
    EXPECT_EQ(movie.rating5based, 4.0);
    const EpisodeInfo info = EpisodeInfo::fromJson(jsonObject(fullEpisodeInfo));
    EXPECT_EQ(info.rating5based, 4.0);
}

TEST(CatalogueRecords, UnknownKeysAreIgnoredAndKeyCaseMatters)
{
    const Channel channel = Channel::fromJson(jsonObject(
        R"({"id": "c", "num": 1, "name": "N", "streamType": "live", "extra": [1, {"x": null}], "StreamId": "x"})"));
    // "StreamId" differs from streamId only in case. Its text value would be a type mismatch if it
    // were looked at, so the absence of any error, together with an absent streamId, shows it is
    // ignored like "extra".
    EXPECT_FALSE(channel.streamId.has_value());
    // Unknown keys are not kept: only the four required keys are written back.
    EXPECT_EQ(sortedKeys(channel.toJson()), sorted({ u"id"_s, u"num"_s, u"name"_s, u"streamType"_s }));

    // The key of the episode's release date is all lower case.
    const EpisodeInfo info = EpisodeInfo::fromJson(jsonObject(R"({"releaseDate": "2020-01-02"})"));
    // camelCase releaseDate is an unknown key for EpisodeInfo, so releasedate stays absent.
    EXPECT_FALSE(info.releasedate.has_value());
}

// ---- strict failures ----

TEST(CatalogueRecords, CategoryRejectsWhatIsNotItsForm)
{
    // keyNotFound marks a missing required key, valueNotFound a null one, typeMismatch a value of
    // the wrong JSON type, and dataCorrupted a value of the right type that is not allowed. An
    // example of the last is a categoryType outside the exact lower-case names.
    const DecodeFailure failures[] = {
        { "missing id", R"({"categoryId": "1", "categoryName": "N", "categoryType": "movie"})",
            Kind::keyNotFound, "id" },
        { "null name", R"({"id": "c", "categoryId": "1", "categoryName": null, "categoryType": "movie"})",
            Kind::valueNotFound, "categoryName" },
        { "number as categoryId",
            R"({"id": "c", "categoryId": 1, "categoryName": "N", "categoryType": "movie"})",
            Kind::typeMismatch, "categoryId" },
        { "parentId as text", R"({"id": "c", "categoryId": "1", "categoryName": "N", "parentId": "5",
            "categoryType": "movie"})",
            Kind::typeMismatch, "parentId" },
        { "capitalised type",
            R"({"id": "c", "categoryId": "1", "categoryName": "N", "categoryType": "Channel"})",
            Kind::dataCorrupted, "categoryType" },
        { "unknown type", R"({"id": "c", "categoryId": "1", "categoryName": "N", "categoryType": "live"})",
            Kind::dataCorrupted, "categoryType" },
        { "missing type", R"({"id": "c", "categoryId": "1", "categoryName": "N"})", Kind::keyNotFound,
            "categoryType" },
    };
    for (const DecodeFailure &f : failures)
        expectDecodeFailure<Category>(f);
    // A null optional parentId is read as absent, and "channel" is an accepted categoryType.
    const Category noParent = Category::fromJson(jsonObject(
        R"({"id": "c", "categoryId": "1", "categoryName": "N", "parentId": null, "categoryType": "channel"})"));
    EXPECT_FALSE(noParent.parentId.has_value());
    EXPECT_EQ(noParent.categoryType, Category::CategoryType::channel);
}

TEST(CatalogueRecords, ChannelRejectsWhatIsNotItsForm)
{
    // Unlike AccountInfo, these records take no number as text and no text as number: "12" for num
    // and "9" for streamId fail. Optional fields are type-checked whenever they are present.
    const DecodeFailure failures[] = {
        { "num as text", R"({"id": "c", "num": "12", "name": "N", "streamType": "live"})", Kind::typeMismatch,
            "num" },
        { "num with fraction", R"({"id": "c", "num": 1.5, "name": "N", "streamType": "live"})",
            Kind::typeMismatch, "num" },
        { "missing streamType", R"({"id": "c", "num": 1, "name": "N"})", Kind::keyNotFound, "streamType" },
        { "id as number", R"({"id": 5, "num": 1, "name": "N", "streamType": "live"})", Kind::typeMismatch,
            "id" },
        { "optional streamId as text",
            R"({"id": "c", "num": 1, "name": "N", "streamType": "live", "streamId": "9"})",
            Kind::typeMismatch, "streamId" },
        { "optional icon as number",
            R"({"id": "c", "num": 1, "name": "N", "streamType": "live", "streamIcon": 3})",
            Kind::typeMismatch, "streamIcon" },
        { "tvArchive as Boolean",
            R"({"id": "c", "num": 1, "name": "N", "streamType": "live", "tvArchive": true})",
            Kind::typeMismatch, "tvArchive" },
    };
    for (const DecodeFailure &f : failures)
        expectDecodeFailure<Channel>(f);
    // ChannelCategory, decoded alone, also requires categoryId.
    expectDecodeFailure<ChannelCategory>(
        { "category id missing", R"({"id": "c", "categoryName": "N"})", Kind::keyNotFound, "categoryId" });
}

TEST(CatalogueRecords, MovieRejectsWhatIsNotItsForm)
{
    // A missing streamId and a null one fail with different kinds. A bad list element is reported
    // with its index, as in categoryIds[1].
    const DecodeFailure failures[] = {
        { "missing streamId", R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "plot": "p"})",
            Kind::keyNotFound, "streamId" },
        { "streamId as text",
            R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": "123"})",
            Kind::typeMismatch, "streamId" },
        { "null streamId", R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": null})",
            Kind::valueNotFound, "streamId" },
        { "rating5based as text", R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": 1,
            "rating5based": "4.0"})",
            Kind::typeMismatch, "rating5based" },
        { "rating as number", R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": 1,
            "rating": 7})",
            Kind::typeMismatch, "rating" },
        { "categoryIds of texts", R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": 1,
            "categoryIds": [1, "2"]})",
            Kind::typeMismatch, "categoryIds[1]" },
        { "backdropPath as text", R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": 1,
            "backdropPath": "http://img"})",
            Kind::typeMismatch, "backdropPath" },
        { "tmdbId with fraction", R"({"id": "m", "num": 1, "name": "N", "streamType": "movie", "streamId": 1,
            "tmdbId": 603.5})",
            Kind::typeMismatch, "tmdbId" },
    };
    for (const DecodeFailure &f : failures)
        expectDecodeFailure<Movie>(f);
}

TEST(CatalogueRecords, SeriesFailsWholeOnAnyNestedFault)
{
    // A bad value anywhere inside seasons fails the whole series. The path joins keys with dots
    // and list indexes in brackets down to the failing field, as in seasons[0].episodes[1].title.
    // A null inside the seasons list is valueNotFound at its index.
    const DecodeFailure failures[] = {
        { "missing streamId", R"({"id": "s", "num": 1, "name": "N", "streamType": "series"})",
            Kind::keyNotFound, "streamId" },
        { "streamId as digits",
            R"({"id": "s", "num": 1, "name": "N", "streamType": "series", "streamId": "77"})",
            Kind::typeMismatch, "streamId" },
        { "seasons not a list", R"({"id": "s", "num": 1, "name": "N", "streamType": "series", "streamId": 1,
            "seasons": {}})",
            Kind::typeMismatch, "seasons" },
        { "season without number",
            R"({"id": "s", "num": 1, "name": "N", "streamType": "series", "streamId": 1,
            "seasons": [{"id": "a", "episodeCount": 1, "name": "S"}]})",
            Kind::keyNotFound, "seasons[0].seasonNumber" },
        { "episode without title",
            R"({"id": "s", "num": 1, "name": "N", "streamType": "series", "streamId": 1,
            "seasons": [{"id": "a", "episodeCount": 2, "name": "S", "seasonNumber": 1, "episodes": [
              {"id": "e1", "num": 1, "title": "T", "containerExtension": "mp4"},
              {"id": "e2", "num": 2, "containerExtension": "mp4"}]}]})",
            Kind::keyNotFound, "seasons[0].episodes[1].title" },
        { "info with text tmdbId",
            R"({"id": "s", "num": 1, "name": "N", "streamType": "series", "streamId": 1,
            "seasons": [{"id": "a", "episodeCount": 1, "name": "S", "seasonNumber": 1, "episodes": [
              {"id": "e1", "num": 1, "title": "T", "containerExtension": "mp4", "info": {"tmdbId": "9"}}]}]})",
            Kind::typeMismatch, "seasons[0].episodes[0].info.tmdbId" },
        { "null season in list", R"({"id": "s", "num": 1, "name": "N", "streamType": "series", "streamId": 1,
            "seasons": [null]})",
            Kind::valueNotFound, "seasons[0]" },
    };
    for (const DecodeFailure &f : failures)
        expectDecodeFailure<Series>(f);

    // An Episode decoded on its own still requires containerExtension.
    expectDecodeFailure<Episode>({ "missing containerExtension", R"({"id": "e", "num": 1, "title": "T"})",
        Kind::keyNotFound, "containerExtension" });
    // A null info is read as absent, not as an error.
    const Episode noInfo = Episode::fromJson(
        jsonObject(R"({"id": "e", "num": 1, "title": "T", "containerExtension": "mp4", "info": null})"));
    EXPECT_FALSE(noInfo.info.has_value());
}

TEST(CatalogueRecords, ArraysOfRecordsFailOnAnyElement)
{
    // The second element has num as a text, which must fail the whole array.
    const QJsonArray array = JsonReader::documentArray(R"([
        {"id": "a", "num": 1, "name": "A", "streamType": "live"},
        {"id": "b", "num": "2", "name": "B", "streamType": "live"}])");
    try {
        // decodeArray throws on the bad element instead of skipping it, and the path begins with
        // that element's index.
        JsonReader::decodeArray<Channel>(array);
        // Reached only if no exception was thrown.
        ADD_FAILURE() << "an array with a bad element decoded";
    } catch (const JsonDecodeError &error) {
        EXPECT_EQ(error.path(), u"[1].num"_s);
    }
    // decodeArrayBytes reads the same kind of array straight from JSON text.
    const QList<Channel> channels = JsonReader::decodeArrayBytes<Channel>(
        R"([{"id": "a", "num": 1, "name": "A", "streamType": "live"}])");
    ASSERT_EQ(channels.size(), 1);
    EXPECT_EQ(channels.first().name, u"A"_s);
}

TEST(CatalogueRecords, EpgRecordsRequireTheirStoredTimes)
{
    // Both timestamps are required numbers, and hasArchive must be a JSON Boolean, so 1 is a type
    // mismatch.
    const DecodeFailure failures[] = {
        { "no startTimestamp", R"({"id": "p", "title": "T", "start": "2024-03-01 20:00:00", "end": "y",
            "epgId": "g", "channelId": "c", "endTimestamp": 1})",
            Kind::keyNotFound, "startTimestamp" },
        { "timestamp as text", R"({"id": "p", "title": "T", "start": "x", "end": "y", "epgId": "g",
            "channelId": "c", "startTimestamp": "1", "endTimestamp": 1})",
            Kind::typeMismatch, "startTimestamp" },
        { "hasArchive as number", R"({"id": "p", "title": "T", "start": "x", "end": "y", "epgId": "g",
            "channelId": "c", "startTimestamp": 1, "endTimestamp": 1, "hasArchive": 1})",
            Kind::typeMismatch, "hasArchive" },
    };
    for (const DecodeFailure &f : failures)
        expectDecodeFailure<EPGItem>(f);
    expectDecodeFailure<EPGListings>({ "no listings", "{}", Kind::keyNotFound, "epgListings" });
    // Inside epgListings the channel key becomes a path segment, so a missing key in its first
    // item is reported at epgListings.k[0].title.
    expectDecodeFailure<EPGListings>({ "bad entry", R"({"epgListings": {"k": [{"id": "p"}]}})",
        Kind::keyNotFound, "epgListings.k[0].title" });
    // Each listing's value must be an array; an object fails at epgListings.k.
    expectDecodeFailure<EPGListings>(
        { "list not an array", R"({"epgListings": {"k": {}}})", Kind::typeMismatch, "epgListings.k" });
}

TEST(CatalogueRecords, UserNeedsItsCredentials)
{
    // An id that does not parse as a UUID is dataCorrupted. A Boolean auth inside the nested
    // accountInfo is reported at accountInfo.auth, so even AccountInfo's lenient reading rejects
    // it.
    const DecodeFailure failures[] = {
        { "bad id", R"({"id": "x", "username": "u", "password": "p", "serverURL": "s"})", Kind::dataCorrupted,
            "id" },
        { "no password",
            R"({"id": "0B5E3F4A-9C1D-4E2F-8A7B-6C5D4E3F2A1B", "username": "u", "serverURL": "s"})",
            Kind::keyNotFound, "password" },
        { "nested account fault", R"({"id": "0B5E3F4A-9C1D-4E2F-8A7B-6C5D4E3F2A1B", "username": "u",
            "password": "p", "serverURL": "s", "accountInfo": {"auth": true}})",
            Kind::typeMismatch, "accountInfo.auth" },
    };
    for (const DecodeFailure &f : failures)
        expectDecodeFailure<User>(f);
}

// ---- playlists ----

const char *const storedPlaylist = R"({"id": "0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b", "name": "Ev",
    "serverURL": "http://example.com:8080", "username": "ali", "isActive": true,
    "createdAt": "2026-12-12T03:56:39Z"})";

TEST(Playlist, ToleratesMissingPasswordAndType)
{
    // storedPlaylist has neither password nor playlistType: the password reads as an empty text
    // and the type defaults to xtreamCodes.
    const Playlist playlist = Playlist::fromJson(jsonObject(storedPlaylist));
    // The stored id is in lower case, and it still compares equal to the upper-case form because
    // QUuid values are compared, not texts.
    EXPECT_EQ(playlist.id, QUuid::fromString(u"0B5E3F4A-9C1D-4E2F-8A7B-6C5D4E3F2A1B"_s));
    EXPECT_EQ(playlist.password, QString());
    EXPECT_EQ(playlist.playlistType, PlaylistType::xtreamCodes);
    EXPECT_FALSE(playlist.m3uURL.has_value());
    EXPECT_TRUE(playlist.isActive);
    // The createdAt text ending in Z reads as a UTC moment.
    EXPECT_EQ(playlist.createdAt, QDateTime(QDate(2026, 12, 12), QTime(3, 56, 39), Qt::UTC));

    // Explicit nulls for these three keys are treated the same as missing keys.
    QJsonObject withNulls = jsonObject(storedPlaylist);
    withNulls.insert("password"_L1, QJsonValue::Null);
    withNulls.insert("playlistType"_L1, QJsonValue::Null);
    withNulls.insert("m3uURL"_L1, QJsonValue::Null);
    const Playlist fromNulls = Playlist::fromJson(withNulls);
    EXPECT_EQ(fromNulls.password, QString());
    EXPECT_EQ(fromNulls.playlistType, PlaylistType::xtreamCodes);
    EXPECT_FALSE(fromNulls.m3uURL.has_value());

    // A stored form that still holds password, playlistType and m3uURL is read in full.
    QJsonObject older = jsonObject(storedPlaylist);
    older.insert("password"_L1, u"s3cret"_s);
    older.insert("playlistType"_L1, u"m3u"_s);
    older.insert("m3uURL"_L1, u"http://example.com/list.m3u"_s);
    const Playlist fromOlder = Playlist::fromJson(older);
    EXPECT_EQ(fromOlder.password, u"s3cret"_s);
    EXPECT_EQ(fromOlder.playlistType, PlaylistType::m3u);
    EXPECT_EQ(fromOlder.m3uURL, u"http://example.com/list.m3u"_s);
}

TEST(Playlist, NeverWritesThePassword)
{
    // The password is set so the test can show that writing drops it.
    const Playlist playlist { .id = QUuid::fromString(u"0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b"_s),
        .name = u"Ev"_s,
        .serverURL = u"http://example.com:8080"_s,
        .username = u"ali"_s,
        .password = u"s3cret"_s,
        .isActive = false,
        .createdAt = QDateTime(QDate(2026, 12, 12), QTime(3, 56, 39), Qt::UTC),
        .playlistType = PlaylistType::xtreamCodes,
        .m3uURL = std::nullopt };
    const QJsonObject written = throughBytes(playlist.toJson());
    // Exactly seven keys are written: no password, and no m3uURL while it is absent.
    EXPECT_EQ(sortedKeys(written),
        sorted({ u"id"_s, u"name"_s, u"serverURL"_s, u"username"_s, u"isActive"_s, u"createdAt"_s,
            u"playlistType"_s }));
    // The id built from lower-case text is written in upper case.
    EXPECT_EQ(written.value("id"_L1).toString(), u"0B5E3F4A-9C1D-4E2F-8A7B-6C5D4E3F2A1B"_s);
    // createdAt is written to the second with a Z suffix.
    EXPECT_EQ(written.value("createdAt"_L1).toString(), u"2026-12-12T03:56:39Z"_s);
    // The type is written as its enumerator name.
    EXPECT_EQ(written.value("playlistType"_L1).toString(), u"xtreamCodes"_s);

    const Playlist back = Playlist::fromJson(written);
    // Reading back gives an empty password; every other field matches the original.
    EXPECT_EQ(back.password, QString());
    EXPECT_EQ(back.id, playlist.id);
    EXPECT_EQ(back.name, playlist.name);
    EXPECT_EQ(back.serverURL, playlist.serverURL);
    EXPECT_EQ(back.username, playlist.username);
    EXPECT_EQ(back.isActive, playlist.isActive);
    EXPECT_EQ(back.createdAt, playlist.createdAt);
    EXPECT_EQ(back.playlistType, playlist.playlistType);
    EXPECT_EQ(back.m3uURL, playlist.m3uURL);

    // Switching to m3u with a URL makes m3uURL appear in the output, still without a password.
    Playlist m3u = playlist;
    m3u.playlistType = PlaylistType::m3u;
    m3u.m3uURL = u"http://example.com/list.m3u"_s;
    const QJsonObject m3uWritten = m3u.toJson();
    EXPECT_EQ(m3uWritten.value("m3uURL"_L1).toString(), u"http://example.com/list.m3u"_s);
    EXPECT_EQ(m3uWritten.value("playlistType"_L1).toString(), u"m3u"_s);
    EXPECT_FALSE(m3uWritten.contains("password"_L1));
}

TEST(Playlist, RejectsWhatIsNotItsForm)
{
    // playlistType must match its names exactly, so "M3U" fails. A password may be missing, but
    // when present it must be a text, and the id must parse as a UUID.
    const DecodeFailure failures[] = {
        { "type in capitals",
            R"({"id": "0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b", "name": "Ev", "serverURL": "s",
            "username": "u", "isActive": true, "createdAt": "2026-12-12T03:56:39Z", "playlistType": "M3U"})",
            Kind::dataCorrupted, "playlistType" },
        { "unknown type", R"({"id": "0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b", "name": "Ev", "serverURL": "s",
            "username": "u", "isActive": true, "createdAt": "2026-12-12T03:56:39Z", "playlistType": "xtream"})",
            Kind::dataCorrupted, "playlistType" },
        { "no isActive", R"({"id": "0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b", "name": "Ev", "serverURL": "s",
            "username": "u", "createdAt": "2026-12-12T03:56:39Z"})",
            Kind::keyNotFound, "isActive" },
        { "no createdAt", R"({"id": "0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b", "name": "Ev", "serverURL": "s",
            "username": "u", "isActive": true})",
            Kind::keyNotFound, "createdAt" },
        { "isActive as text",
            R"({"id": "0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b", "name": "Ev", "serverURL": "s",
            "username": "u", "isActive": "true", "createdAt": "2026-12-12T03:56:39Z"})",
            Kind::typeMismatch, "isActive" },
        { "id no UUID", R"({"id": "ev-1", "name": "Ev", "serverURL": "s", "username": "u", "isActive": true,
            "createdAt": "2026-12-12T03:56:39Z"})",
            Kind::dataCorrupted, "id" },
        { "name as number", R"({"id": "0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b", "name": 5, "serverURL": "s",
            "username": "u", "isActive": true, "createdAt": "2026-12-12T03:56:39Z"})",
            Kind::typeMismatch, "name" },
        { "null username", R"({"id": "0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b", "name": "Ev", "serverURL": "s",
            "username": null, "isActive": true, "createdAt": "2026-12-12T03:56:39Z"})",
            Kind::valueNotFound, "username" },
        { "password as number",
            R"({"id": "0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b", "name": "Ev", "serverURL": "s",
            "username": "u", "password": 1234, "isActive": true, "createdAt": "2026-12-12T03:56:39Z"})",
            Kind::typeMismatch, "password" },
    };
    for (const DecodeFailure &f : failures)
        expectDecodeFailure<Playlist>(f);
}

// ---- identity ----

template<typename T> class IdentityByIdTest : public ::testing::Test
{
};

using IdentifiedRecords = ::testing::Types<Category, Channel, Movie, Series>;
// Runs the identity test once for each of the four record types.
TYPED_TEST_SUITE(IdentityByIdTest, IdentifiedRecords);

// Builds a record from an id and a name. Category keeps its name in categoryName and the others in
// name; if constexpr stops the branch that does not apply from being compiled for a type lacking
// that member.
template<typename T> T recordNamed(const QString &id, const QString &name)
{
    T record;
    record.id = id;
    if constexpr (std::is_same_v<T, Category>)
        record.categoryName = name;
    else
        record.name = name;
    return record;
}

TYPED_TEST(IdentityByIdTest, EqualityAndHashUseTheIdAlone)
{
    using T = TypeParam;
    // a and sameId share the id 42 but differ in name; otherId differs only in id.
    const T a = recordNamed<T>(u"42"_s, u"Old name"_s);
    const T sameId = recordNamed<T>(u"42"_s, u"New name"_s);
    const T otherId = recordNamed<T>(u"43"_s, u"Old name"_s);

    EXPECT_TRUE(a == sameId);
    EXPECT_FALSE(a == otherId);
    EXPECT_EQ(qHash(a), qHash(sameId));
    EXPECT_EQ(std::hash<T>()(a), std::hash<T>()(sameId));

    // Three inserts leave two entries, because a and sameId count as one.
    QSet<T> set { a, sameId, otherId };
    EXPECT_EQ(set.size(), 2);
    std::unordered_set<T> stdSet { a, sameId, otherId };
    EXPECT_EQ(stdSet.size(), 2u);

    // The fresher copy replaces the older one under the same key.
    QHash<T, int> counts;
    // counts[a] creates the entry with 1, and counts[sameId] finds that same entry and raises it
    // to 2. So the size stays 1 and looking up a gives 2.
    counts[a] = 1;
    counts[sameId] += 1;
    EXPECT_EQ(counts.size(), 1);
    EXPECT_EQ(counts.value(a), 2);
}

} // namespace
