/*
 * Checks that each record's direct compact JSON writer gives exactly the bytes QJsonDocument
 * writes for the same record's toJson object. A seeded generator builds thousands of Movie and
 * Channel records from edge-case texts, integers and doubles, and compares them byte for byte.
 * Fully filled Movie, Series and Channel records read through JsonReader are also compared, and a
 * non-finite rating must throw JsonEncodeError naming its key. The test then checks that a later
 * write on the same record still matches.
 */
#include "shared/model/Channel.h"
#include "shared/model/JsonBytesWriter.h"
#include "shared/model/JsonReader.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The reference: what QJsonDocument writes for the record's object.
template<typename Record> QByteArray reference(const Record &record)
{
    // Compact output has no spaces or newlines, so the direct writer must match it byte for byte,
    // including key order and number form.
    return QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
}

// Texts from every corner of UTF-16: ASCII with quotes, backslashes and
// control characters, Turkish letters, BMP symbols, surrogate pairs, lone
// surrogates (either half) and the last code units.
QString randomText(QRandomGenerator &random)
{
    // Each entry is either a character JSON must escape (quote, backslash, control codes) or a
    // boundary between UTF-8 encoding lengths, along with Turkish dotted and dotless i, line
    // separator, BOM, the last code unit and both edges of each surrogate half.
    static const char16_t picks[]
        = { u'"', u'\\', u'/', u'\b', u'\f', u'\n', u'\r', u'\t', 0x00, 0x01, 0x1F, 0x7F, 0x80, 0xFF, 0x130,
              0x131, 0x15F, 0x7FF, 0x800, 0x2028, 0xFEFF, 0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF };
    QString text;
    // Lengths run from 0 to 11, so empty texts occur too.
    const int length = random.bounded(12);
    for (int i = 0; i < length; ++i) {
        switch (random.bounded(4)) {
        case 0:
            // 0x20 plus 0 to 0x5E gives printable ASCII from space to tilde.
            text += QChar(char16_t(0x20 + random.bounded(0x5F)));
            break;
        case 1:
            text += QChar(picks[random.bounded(int(std::size(picks)))]);
            break;
        case 2: // a valid pair
            text += QChar(char16_t(0xD800 + random.bounded(0x400)));
            text += QChar(char16_t(0xDC00 + random.bounded(0x400)));
            break;
        default:
            // Any code unit at all, so lone high or low surrogates and unpaired halves next to
            // real pairs also appear.
            text += QChar(char16_t(random.bounded(0x10000)));
        }
    }
    return text;
}

std::optional<QString> maybeText(QRandomGenerator &random)
{
    // One draw in three leaves the field absent, so both the omitted-key path and the written path
    // are exercised.
    return random.bounded(3) == 0 ? std::nullopt : std::optional(randomText(random));
}

qint64 randomInteger(QRandomGenerator &random)
{
    // 9007199254740992 is 2^53, the last point where doubles still hold every integer, so its
    // neighbours test that integers are written whole and not through a double; the qint64
    // extremes test the ends of the range.
    static const qint64 picks[] = { 0, 1, -1, 9007199254740992LL, 9007199254740993LL, -9007199254740993LL,
        std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() };
    // Half the draws come from the table; the other half shift a random 64-bit word right by 0 to
    // 63 bits, giving magnitudes of every bit length, and with no shift the top bit can make the
    // value negative.
    return random.bounded(2) ? picks[random.bounded(int(std::size(picks)))]
                             : qint64(random.generate64() >> random.bounded(64));
}

double randomDouble(QRandomGenerator &random)
{
    // The picks cover signed zero, values whose shortest decimal form differs from a naive print
    // (0.1, 4.35), the switch to exponent notation around 1e15 to 1e21, 2^53 and its even
    // neighbours, and the smallest subnormal.
    static const double picks[] = { 0.0, -0.0, 3.0, 2.5, 0.1, 4.35, 1e15, 4e15, 1e16, 9007199254740992.0,
        9007199254740994.0, -9007199254740994.0, 1e21, 1e300, 5e-324, -123456.789 };
    switch (random.bounded(3)) {
    case 0:
        return picks[random.bounded(int(std::size(picks)))];
    case 1:
        // bounded(101) yields 0 to 100, so this gives steps of 0.05 from 0.0 to 5.0, like real
        // five-point ratings.
        return random.bounded(101) / 20.0;
    default:
        // A value in [-0.5, 0.5) scaled by 2^-60 up to 2^79 (the upper bound is exclusive) spreads
        // doubles across tiny and huge magnitudes of both signs.
        return std::ldexp(random.generateDouble() - 0.5, random.bounded(-60, 80));
    }
}

Movie randomMovie(QRandomGenerator &random)
{
    Movie m;
    m.id = randomText(random);
    m.num = randomInteger(random);
    m.name = randomText(random);
    m.streamType = u"movie"_s;
    m.streamId = randomInteger(random);
    m.streamIcon = maybeText(random);
    m.rating = maybeText(random);
    // bounded(3) is non-zero two times in three, so optional numbers and lists are set most of the
    // time but are still left out sometimes.
    if (random.bounded(3))
        m.rating5based = randomDouble(random);
    m.added = maybeText(random);
    m.categoryId = maybeText(random);
    if (random.bounded(3)) {
        QList<qint64> ids;
        // Zero to three ids, so a present but empty list is written as well.
        for (int i = random.bounded(4); i > 0; --i)
            ids.append(randomInteger(random));
        m.categoryIds = ids;
    }
    m.plot = maybeText(random);
    m.releaseDate = maybeText(random);
    if (random.bounded(3)) {
        QStringList paths;
        for (int i = random.bounded(3); i > 0; --i)
            paths.append(randomText(random));
        m.backdropPath = paths;
    }
    if (random.bounded(2))
        m.tmdbId = randomInteger(random);
    m.streamURL = maybeText(random);
    return m;
}

Channel randomChannel(QRandomGenerator &random)
{
    Channel c;
    c.id = randomText(random);
    c.num = randomInteger(random);
    c.name = randomText(random);
    c.streamType = u"live"_s;
    if (random.bounded(2))
        c.streamId = randomInteger(random);
    c.epgChannelId = maybeText(random);
    c.categoryName = maybeText(random);
    if (random.bounded(2))
        c.tvArchive = randomInteger(random);
    c.streamURL = maybeText(random);
    return c;
}

} // namespace

// The direct writer gives QJsonDocument's bytes for any field values, so
// files and index payloads written either way are the same.
TEST(CompactJsonTest, RandomRecordsAreWrittenAsQJsonDocumentWritesThem)
{
    // A fixed seed makes every run draw the same records, so a failing index can be reproduced.
    QRandomGenerator random(20261212);
    for (int i = 0; i < 3000; ++i) {
        const Movie movie = randomMovie(random);
        // ASSERT stops at the first mismatch so that the printed index points at the record to
        // study.
        ASSERT_EQ(movie.toCompactJson(), reference(movie)) << "film " << i;
        const Channel channel = randomChannel(random);
        ASSERT_EQ(channel.toCompactJson(), reference(channel)) << "channel " << i;
    }
}

// Every field of each record, nested seasons and episodes included.
TEST(CompactJsonTest, FullRecordsAreWrittenAsQJsonDocumentWritesThem)
{
    // Every key is set, including empty strings and a plot with a quote and a newline, so each
    // field's write path runs at least once.
    Movie movie = Movie::fromJson(JsonReader::documentObject(R"({"id": "m1", "num": 1, "name": "Film",
        "streamType": "movie", "streamId": 55, "streamIcon": "http://img/m.jpg", "rating": "7.5",
        "rating5based": 3.75, "added": "1690000000", "categoryId": "12", "categoryIds": [12, 14],
        "containerExtension": "mkv", "customSid": "", "directSource": "", "plot": "A \"plot\".\n",
        "cast": "A, B", "director": "C", "genre": "Dram", "releaseDate": "2021-05-01", "duration": "01:52:00",
        "youtubeTrailer": "abc123", "cover": "http://img/c.jpg", "backdropPath": ["http://img/b1.jpg"],
        "tmdbId": 603, "streamURL": "http://host/m.mkv"})"));
    EXPECT_EQ(movie.toCompactJson(), reference(movie));

    const Series series = Series::fromJson(JsonReader::documentObject(R"({"id": "s1", "num": 3,
        "name": "Dizi Şahane", "streamType": "series", "streamId": 77, "streamIcon": "http://img/s.jpg",
        "rating": "8.1", "rating5based": 4.05, "added": "1680000000", "lastModified": "1690000000",
        "categoryId": "20", "categoryIds": [20], "containerExtension": "mp4", "customSid": "x",
        "directSource": "y", "plot": "Series plot", "cast": "D", "director": "E", "genre": "Comedy",
        "releaseDate": "2019", "duration": "45", "youtubeTrailer": "t", "cover": "http://img/sc.jpg",
        "backdropPath": [], "tmdbId": 1399,
        "seasons": [{"id": "se1", "airDate": "2019-04-01", "episodeCount": 2, "name": "Sezon 1",
            "overview": "First", "posterPath": "/p1.jpg", "seasonNumber": 1,
            "episodes": [{"id": "e1", "num": 1, "title": "Pilot", "containerExtension": "mp4",
                "info": {"tmdbId": 9, "releasedate": "2020-01-02", "plot": "Ep plot", "duration": "00:45:00",
                    "rating5based": 4}}]}]})"));
    // Guards that the nested seasons were read, so the comparison below really covers season and
    // episode writing.
    ASSERT_TRUE(series.seasons.has_value());
    EXPECT_EQ(series.toCompactJson(), reference(series));

    const Channel channel = Channel::fromJson(JsonReader::documentObject(R"({"id": "ch1", "num": 7,
        "name": "Kanal 7", "streamType": "live", "streamId": 1234, "streamIcon": "http://img/7.png",
        "epgChannelId": "kanal7.tr", "added": "1700000000", "categoryId": "3", "categoryName": "Ulusal",
        "containerExtension": "ts", "customSid": ":0:1:", "tvArchive": 1, "directSource": "http://direct/7",
        "tvArchiveDuration": 3, "streamURL": "http://host/live/u/p/1234.ts"})"));
    EXPECT_EQ(channel.toCompactJson(), reference(channel));
}

// A double that JSON cannot hold fails the record, naming its key, as
// toJson does, and spoils no record written after it.
TEST(CompactJsonTest, ANonFiniteRatingFailsTheRecord)
{
    // Infinity and NaN are the two kinds of double that JSON has no form for.
    for (const double bad : { std::numeric_limits<double>::infinity(), std::nan("") }) {
        Movie movie;
        movie.id = u"m"_s;
        movie.rating5based = bad;
        try {
            movie.toCompactJson();
            // Reached only if no exception was thrown; FAIL ends the test here.
            FAIL() << "no error";
        } catch (const JsonEncodeError &error) {
            EXPECT_EQ(error.key(), u"rating5based"_s);
        }
        // The object form refuses the same value, so both paths agree on what can be written.
        EXPECT_THROW(movie.toJson(), JsonEncodeError);

        // The failed record leaves nothing behind for the next one.
        movie.rating5based = 2.5;
        // One below -2^53, a value a double cannot hold exactly, so the follow-up write must keep
        // the integer whole as well.
        movie.streamId = -9007199254740993;
        EXPECT_EQ(movie.toCompactJson(), reference(movie));
    }
}
