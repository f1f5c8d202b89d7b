/*
 * Checks how EPGItem turns "yyyy-MM-dd HH:mm:ss" wall-clock texts into seconds since 1970 UTC,
 * using the zone current when each item is built. ScopedTimeZone from the test support sets that
 * zone for a scope. The cases cover offsets that change with the date, clock-change days, texts
 * that do not fit the pattern (which give 0 while the text is kept), stored timestamps that
 * survive a zone change after a JSON round trip, out-of-range stored values, and several threads
 * reading the same zone.
 */
#include "shared/model/EPGItem.h"
#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

double utcSeconds(int y, int mo, int d, int h, int mi, int s = 0)
{
    // Builds expected values in UTC, independent of the current zone.
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

EPGItem entry(const QString &start, const QString &end)
{
    // Only start and end vary; the other fields are fixed because these tests look at times alone.
    return EPGItem(
        u"id"_s, u"Haberler"_s, start, end, std::nullopt, u"g"_s, u"ch"_s, std::nullopt, std::nullopt);
}

struct WallClockCase
{
    const char *zone;
    const char *text;
    // Negative for instants before 1970, as in the 1969 case.
    double expected; // seconds since 1970 UTC
};

TEST(EPGItem, WallClockTextsAreReadInTheCurrentZone)
{
    // Istanbul at +3 in March turns 20:00 into 17:00 UTC; the 2038 case lies one second past the
    // largest signed 32-bit second count, so it checks that no 32-bit limit applies.
    const WallClockCase cases[] = {
        { "UTC", "2024-03-01 20:00:00", utcSeconds(2024, 3, 1, 20, 0) },
        { "Europe/Istanbul", "2024-03-01 20:00:00", utcSeconds(2024, 3, 1, 17, 0) },
        { "UTC", "1970-01-01 00:00:00", 0 },
        { "UTC", "1969-12-31 23:59:59", -1 },
        { "UTC", "2024-02-29 23:59:59", utcSeconds(2024, 2, 29, 23, 59, 59) },
        { "Europe/Istanbul", "2038-01-19 06:14:08", utcSeconds(2038, 1, 19, 3, 14, 8) },
        // Istanbul kept summer time until 2016: the offset follows the date.
        { "Europe/Istanbul", "2015-07-01 20:00:00", utcSeconds(2015, 7, 1, 17, 0) },
        { "Europe/Istanbul", "2015-01-15 20:00:00", utcSeconds(2015, 1, 15, 18, 0) },
        // Days with a clock change: times around it, the skipped hour read with
        // the offset before the change, the repeated hour as its first pass.
        { "Europe/Berlin", "2024-03-31 01:00:00", utcSeconds(2024, 3, 31, 0, 0) },
        { "Europe/Berlin", "2024-03-31 02:30:00", utcSeconds(2024, 3, 31, 1, 30) },
        { "Europe/Berlin", "2024-03-31 03:30:00", utcSeconds(2024, 3, 31, 1, 30) },
        { "Europe/Berlin", "2024-03-31 12:00:00", utcSeconds(2024, 3, 31, 10, 0) },
        { "Europe/Berlin", "2024-10-27 01:30:00", utcSeconds(2024, 10, 26, 23, 30) },
        { "Europe/Berlin", "2024-10-27 02:30:00", utcSeconds(2024, 10, 27, 0, 30) },
        { "Europe/Berlin", "2024-10-27 03:30:00", utcSeconds(2024, 10, 27, 2, 30) },
        { "Europe/Berlin", "2024-10-27 23:00:00", utcSeconds(2024, 10, 27, 22, 0) },
        { "America/New_York", "2024-07-04 21:00:00", utcSeconds(2024, 7, 5, 1, 0) },
        { "America/New_York", "2024-12-31 23:30:00", utcSeconds(2025, 1, 1, 4, 30) },
    };
    for (const WallClockCase &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        ScopedTimeZone zone(c.zone);
        // Start and end are read from the same text, so both paths must give the same number.
        const EPGItem item = entry(QString::fromLatin1(c.text), QString::fromLatin1(c.text));
        EXPECT_EQ(item.startTimestamp, c.expected);
        EXPECT_EQ(item.endTimestamp, c.expected);
        // startDate must give the same instant from the stored seconds, in UTC.
        EXPECT_EQ(item.startDate(), QDateTime::fromSecsSinceEpoch(qint64(c.expected), Qt::UTC));
    }
}

TEST(EPGItem, TheZoneIsReadWhenEachEntryIsMade)
{
    // Alternating zones in one thread: no offset is kept from the last zone.
    for (int round = 0; round < 2; ++round) {
        {
            ScopedTimeZone zone("UTC");
            // An empty end text is allowed here; only the start is checked.
            EXPECT_EQ(entry(u"2024-03-01 20:00:00"_s, u""_s).startTimestamp, utcSeconds(2024, 3, 1, 20, 0));
        }
        {
            ScopedTimeZone zone("Europe/Istanbul");
            EXPECT_EQ(entry(u"2024-03-01 20:00:00"_s, u""_s).startTimestamp, utcSeconds(2024, 3, 1, 17, 0));
        }
    }
}

TEST(EPGItem, TextsOffThePatternGiveZeroAndStayAsGiven)
{
    const char *const texts[] = {
        "2024-03-01T20:00:00", // T between date and time
        "2024-03-01 20:00", // no seconds
        "2024-03-01 20:00:00+03:00", // zone offset
        "2024-03-01 20:00:00 +0300", // zone offset after a blank
        "2024-03-01 20:00:00.000", // fractional seconds
        "2024/03/01 20:00:00", // other separators
        "2024-3-01 20:00:00", // one-digit month
        " 2024-03-01 20:00:00", // leading blank
        "2024-03-01  20:00:00", // two blanks
        "2024-02-30 20:00:00", // no such day
        "2023-02-29 20:00:00", // no leap day that year
        "2024-13-01 20:00:00", // no such month
        "2024-03-01 24:00:00", // no such hour
        "2024-03-01 20:60:00", // no such minute
        "2024-03-01 20:00:60", // no such second
        "2024-03-01 2O:00:00", // a letter among the digits
        "",
    };
    // Run under two zones so that a failed read gives 0 whatever the offset, rather than a
    // zone-shifted value.
    for (const char *zoneName : { "UTC", "Europe/Istanbul" }) {
        ScopedTimeZone zone(zoneName);
        for (const char *text : texts) {
            SCOPED_TRACE(std::string(zoneName) + " \"" + text + "\"");
            // The end text is valid, so a non-zero end shows that one bad field does not fail the
            // other.
            const EPGItem item = entry(QString::fromLatin1(text), u"2024-03-01 21:30:00"_s);
            EXPECT_EQ(item.startTimestamp, 0);
            EXPECT_EQ(item.start, QString::fromLatin1(text));
            EXPECT_NE(item.endTimestamp, 0);
        }
        // Digits of other scripts are not the pattern's digits.
        EXPECT_EQ(EPGItem::wallClockTimestamp(u"２０２４-03-01 20:00:00"), 0);
    }
}

TEST(EPGItem, ConstructorKeepsEveryGivenField)
{
    ScopedTimeZone zone("UTC");
    const EPGItem item(u"p1"_s, u"Haberler"_s, u"2024-03-01 20:00:00"_s, u"2024-03-01 21:30:00"_s, u"Akşam"_s,
        u"g1"_s, u"kanal7.tr"_s, true, false);
    EXPECT_EQ(item.id, u"p1"_s);
    EXPECT_EQ(item.title, u"Haberler"_s);
    EXPECT_EQ(item.start, u"2024-03-01 20:00:00"_s);
    EXPECT_EQ(item.end, u"2024-03-01 21:30:00"_s);
    EXPECT_EQ(item.description, u"Akşam"_s);
    EXPECT_EQ(item.epgId, u"g1"_s);
    EXPECT_EQ(item.channelId, u"kanal7.tr"_s);
    EXPECT_EQ(item.hasArchive, true);
    EXPECT_EQ(item.nowPlaying, false);
    // 20:00 to 21:30 is 90 minutes, 5400 seconds, taken from the two timestamps.
    EXPECT_EQ(item.duration(), 5400);
    EXPECT_EQ(item.endDate(), QDateTime(QDate(2024, 3, 1), QTime(21, 30), Qt::UTC));
}

TEST(EPGItem, StoredTimesSurviveAZoneChange)
{
    QJsonObject written;
    double start = 0;
    {
        ScopedTimeZone zone("Europe/Istanbul");
        const EPGItem item = entry(u"2024-03-01 20:00:00"_s, u"2024-03-01 21:30:00"_s);
        start = item.startTimestamp;
        // Items are written while Istanbul is current, so the stored seconds are 17:00 UTC.
        written = throughBytes(item.toJson());
    }
    ScopedTimeZone zone("UTC");
    // Read under UTC: re-parsing "20:00:00" would give 20:00 UTC, so equality with 17:00 shows
    // fromJson uses the stored seconds and keeps the text only as given.
    const EPGItem back = EPGItem::fromJson(written);
    EXPECT_EQ(back.startTimestamp, start);
    EXPECT_EQ(back.startTimestamp, utcSeconds(2024, 3, 1, 17, 0));
    EXPECT_EQ(back.duration(), 5400);
    EXPECT_EQ(back.start, u"2024-03-01 20:00:00"_s);
}

TEST(EPGItem, StoredTimesOutsideTheRangeOfDatesGiveNoDate)
{
    // 1e300 seconds lies far beyond any date QDateTime can hold, so both directions must give an
    // invalid date rather than a wrapped one.
    const EPGItem item = EPGItem::fromJson(jsonObject(R"({"id": "p", "title": "T", "start": "x", "end": "y",
        "epgId": "g", "channelId": "c", "startTimestamp": 1e300, "endTimestamp": -1e300})"));
    EXPECT_FALSE(item.startDate().isValid());
    EXPECT_FALSE(item.endDate().isValid());
    const EPGItem half = EPGItem::fromJson(jsonObject(R"({"id": "p", "title": "T", "start": "x", "end": "y",
        "epgId": "g", "channelId": "c", "startTimestamp": 1709312400.5, "endTimestamp": 0})"));
    // The half second is kept as 500 milliseconds, not truncated to whole seconds.
    EXPECT_EQ(half.startDate().toMSecsSinceEpoch(), qint64(1709312400500));
}

TEST(EPGItem, OtherThreadsReadTheSameZone)
{
    ScopedTimeZone zone("Europe/Istanbul");
    double results[4] = {};
    std::thread workers[4];
    for (int i = 0; i < 4; ++i)
        workers[i] = std::thread([&results, i] {
            double last = 0;
            for (int n = 0; n < 1000; ++n)
                last = EPGItem::wallClockTimestamp(u"2015-07-01 20:00:00");
            results[i] = last;
        });
    for (std::thread &worker : workers)
        worker.join();
    for (double result : results)
        EXPECT_EQ(result, utcSeconds(2015, 7, 1, 17, 0));
}

} // namespace
