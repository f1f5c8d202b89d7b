/*
 * Checks EPGDaySchedule, which builds a local day around a given time, keeps the programmes that
 * touch that day and picks one programme for each hour cell. It also checks the schedule's clock
 * texts, the current-hour test, the now offset, day stepping and day titles, along with
 * EPGChannelLabels and categoryIconName. Programmes are built from "yyyy-MM-dd HH:mm:ss" texts,
 * and days from local "yyyy-MM-dd HH:mm" texts. The hours helper runs programsForDay first and
 * then asks programForHour for every cell, giving one id or an empty string per hour. Cases that
 * depend on local time set a named zone with ScopedTimeZone for their own scope.
 */
#include "app/screens/guide/EPGDaySchedule.h"
#include "app/screens/guide/EPGChannelLabels.h"
#include "app/services/DateFormatting.h"
#include "shared/viewmodels/CategoryIconName.h"

#include "tests/model/ModelTestSupport.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>

namespace {

EPGItem programme(const QString &id, const QString &start, const QString &end)
{
    // Every field besides the id, title, start and end is empty or absent, so only the times
    // decide the placement.
    return EPGItem(id, QStringLiteral("Title ") + id, start, end, std::nullopt, QString(), QString(),
        std::nullopt, std::nullopt);
}

QDateTime local(const QString &text)
{
    // Reads a local date and time to the minute; text in any other format gives an invalid
    // QDateTime.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Which programme id each hour of the day shows ("" for none).
QStringList hours(const EPGDaySchedule &schedule, const QList<EPGItem> &items)
{
    const QList<EPGItem> day = schedule.programsForDay(items);
    QStringList shown;
    for (int hour = 0; hour < EPGDaySchedule::hoursPerDay; ++hour) {
        const std::optional<EPGItem> item = schedule.programForHour(day, hour);
        shown.append(item ? item->id : QString());
    }
    return shown;
}

QStringList only(std::initializer_list<std::pair<int, QString>> cells)
{
    // Builds hoursPerDay empty strings, and only the listed cells receive an id.
    QStringList shown(EPGDaySchedule::hoursPerDay);
    for (const auto &[hour, id] : cells)
        shown[hour] = id;
    return shown;
}

TEST(EPGDayScheduleTest, EachHourShowsTheEarliestProgrammeOverlappingIt)
{
    const ScopedTimeZone zone("Europe/Istanbul");
    struct Case
    {
        const char *name;
        QList<EPGItem> items;
        QString day;
        QStringList expected;
    };
    // An hour cell shows the programme that starts earliest among those overlapping it, and the
    // end time is exclusive: "x", ending at 06:00, is not in cell 6. Equal starts keep the order
    // the items were loaded in.
    const Case cases[] = {
        { "a programme inside one hour", { programme("a", "2026-05-10 10:00:00", "2026-05-10 11:00:00") },
            "2026-05-10 12:00", only({ { 10, "a" } }) },
        { "a later start inside the hour loses to the running one",
            { programme("late", "2026-05-10 10:30:00", "2026-05-10 11:30:00"),
                programme("early", "2026-05-10 10:00:00", "2026-05-10 10:30:00") },
            "2026-05-10 08:00", only({ { 10, "early" }, { 11, "late" } }) },
        { "across midnight, first day", { programme("night", "2026-05-10 22:30:00", "2026-05-11 01:15:00") },
            "2026-05-10 09:00", only({ { 22, "night" }, { 23, "night" } }) },
        { "across midnight, next day", { programme("night", "2026-05-10 22:30:00", "2026-05-11 01:15:00") },
            "2026-05-11 23:59", only({ { 0, "night" }, { 1, "night" } }) },
        { "equal starts keep the loaded order",
            { programme("first", "2026-05-10 07:00:00", "2026-05-10 08:00:00"),
                programme("second", "2026-05-10 07:00:00", "2026-05-10 07:30:00") },
            "2026-05-10 00:00", only({ { 7, "first" } }) },
        { "a programme ending exactly at the hour stays out of it",
            { programme("x", "2026-05-10 05:00:00", "2026-05-10 06:00:00"),
                programme("y", "2026-05-10 06:00:00", "2026-05-10 06:10:00") },
            "2026-05-10 00:00", only({ { 5, "x" }, { 6, "y" } }) },
        { "another day shows nothing", { programme("a", "2026-05-10 10:00:00", "2026-05-10 11:00:00") },
            "2026-05-12 10:00", only({}) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Any time of day picks the same day; the cases use 00:00, 12:00 and 23:59.
        EXPECT_EQ(hours(EPGDaySchedule(local(c.day)), c.items), c.expected);
    }
}

// On the day the clocks go forward the day has 23 hours: cells count
// elapsed hours from midnight, so 03:00 summer time falls in the third
// cell and the last cell lies past the day's end.
TEST(EPGDayScheduleTest, ADaylightSavingDayCountsElapsedHoursAndEndsAtTheNextMidnight)
{
    const ScopedTimeZone zone("Europe/Berlin");
    // In Berlin the offset is +1 at 2026-03-29 00:00 and +2 by its end, so the day runs from 23:00
    // to 22:00 UTC, 23 hours.
    const EPGDaySchedule schedule(local("2026-03-29 15:00"));
    EXPECT_EQ(schedule.dayStart().toUTC(), QDateTime(QDate(2026, 3, 28), QTime(23, 0), QTimeZone::utc()));
    EXPECT_EQ(schedule.dayEnd().toUTC(), QDateTime(QDate(2026, 3, 29), QTime(22, 0), QTimeZone::utc()));

    const QList<EPGItem> items = {
        programme("before", "2026-03-29 01:00:00", "2026-03-29 01:30:00"),
        programme("summer", "2026-03-29 03:00:00", "2026-03-29 04:00:00"),
        programme("late", "2026-03-29 23:00:00", "2026-03-30 00:00:00"),
        programme("tomorrow", "2026-03-30 00:00:00", "2026-03-30 01:00:00"),
    };
    // "summer" starts 2 elapsed hours after midnight, so it lands in cell 2. "late" starts 22
    // hours in, so cell 22. "tomorrow" starts at the day's end, so it is left out, and cell 23
    // stays empty.
    EXPECT_EQ(hours(schedule, items), only({ { 1, "before" }, { 2, "summer" }, { 22, "late" } }));

    // The day before and after are ordinary 24-hour days.
    EXPECT_EQ(hours(EPGDaySchedule(local("2026-03-30 10:00")), items), only({ { 0, "tomorrow" } }));
}

TEST(EPGDayScheduleTest, ClockTextsAgreeWithTheTimeZoneAroundClockChanges)
{
    // Days with a clock change, the days either side of one, offsets of
    // half and quarter hours, a half-hour change, and a day far from any.
    const struct
    {
        const char *zone;
        const char *day;
    } cases[] = {
        { "Europe/Berlin", "2026-03-29 12:00" },
        { "Europe/Berlin", "2026-03-28 12:00" },
        { "Europe/Berlin", "2026-03-30 12:00" },
        { "Europe/Berlin", "2026-10-25 12:00" },
        { "Europe/Berlin", "2026-07-01 12:00" },
        { "Asia/Kolkata", "2026-05-10 12:00" },
        { "Asia/Kathmandu", "2026-05-10 12:00" },
        { "America/St_Johns", "2026-11-01 12:00" },
        { "Australia/Lord_Howe", "2026-04-05 12:00" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day);
        const ScopedTimeZone zone(c.zone);
        const EPGDaySchedule schedule(local(QString::fromLatin1(c.day)));
        const double start = double(schedule.dayStart().toSecsSinceEpoch());
        // From two days before to two days after, in steps that meet every
        // minute of the hour over the span, with a part of a second.
        for (double seconds = start - 2 * 86400; seconds < start + 3 * 86400; seconds += 7 * 60 + 13.4) {
            // The instant is rounded to whole milliseconds, which is the same rounding clockText
            // must apply.
            const QDateTime instant = QDateTime::fromMSecsSinceEpoch(
                std::llround(seconds * 1000.0), QTimeZone::utc());
            ASSERT_EQ(schedule.clockText(seconds), formattedString(instant, QStringLiteral("HH:mm")))
                << qint64(seconds);
        }
        // The last millisecond of a minute rounds into the next one.
        const double nearlyTen = start + 10 * 3600 + 59.9996;
        EXPECT_EQ(schedule.clockText(nearlyTen),
            formattedString(QDateTime::fromMSecsSinceEpoch(std::llround(nearlyTen * 1000.0), QTimeZone::utc()),
                QStringLiteral("HH:mm")));
    }
    const EPGDaySchedule schedule(local("2026-05-10 12:00"));
    // A number that is not a number, or one far outside any date, gives empty text.
    EXPECT_EQ(schedule.clockText(std::nan("")), QString());
    EXPECT_EQ(schedule.clockText(1e300), QString());
}

TEST(EPGDayScheduleTest, TheCurrentHourAndTheNowOffsetFollowTheClock)
{
    const QDateTime now = local("2026-05-10 13:30");
    // Only the date of the first argument counts, not its time: 00:05 on the same day matches hour
    // 13 while now is 13:30.
    EXPECT_TRUE(EPGDaySchedule::isCurrentHour(local("2026-05-10 00:05"), now, 13));
    EXPECT_FALSE(EPGDaySchedule::isCurrentHour(local("2026-05-10 00:05"), now, 12));
    EXPECT_FALSE(EPGDaySchedule::isCurrentHour(local("2026-05-11 13:30"), now, 13));
    // 13:30 is 13.5 hours from midnight, and 13.5 * 176 = 2376.
    EXPECT_DOUBLE_EQ(EPGDaySchedule::nowOffset(now, 176), 2376);
    EXPECT_DOUBLE_EQ(EPGDaySchedule::nowOffset(local("2026-05-10 00:00"), 176), 0);
}

TEST(EPGDayScheduleTest, DayTitlesNameTheNearDaysAndDateTheOthers)
{
    // An English default locale makes the far dates read "13 May" whichever language is asked.
    QLocale::setDefault(QLocale(QLocale::English));
    const QDateTime now = local("2026-05-10 13:30");
    struct Case
    {
        int days;
        QString turkish;
        QString english;
    };
    const Case cases[] = {
        { 0, "Bugün", "Today" },
        { 1, "Yarın", "Tomorrow" },
        { -1, "Dün", "Yesterday" },
        { 3, "13 May", "13 May" },
        { -30, "10 Apr", "10 Apr" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days);
        // Stepping moves whole days and keeps the time of day.
        const QDateTime day = EPGDaySchedule::stepDay(now, c.days);
        EXPECT_EQ(day.time(), now.time());
        // The Turkish flag changes only the names of the near days.
        EXPECT_EQ(EPGDaySchedule::dayTitle(day, now, true), c.turkish);
        EXPECT_EQ(EPGDaySchedule::dayTitle(day, now, false), c.english);
    }
}

TEST(EPGChannelLabelsTest, NumbersHaveThreeDigitsAndKeepTheirSign)
{
    // Numbers are padded to three characters with the sign counted among them, so -5 gives "-05".
    // Numbers longer than three digits are not cut.
    const std::pair<qint64, QString> cases[]
        = { { 7, "007" }, { 0, "000" }, { 1234, "1234" }, { -5, "-05" }, { 42, "042" } };
    for (const auto &[num, text] : cases)
        EXPECT_EQ(EPGChannelLabels::number(num), text) << num;
}

// A whole word "hd" is dropped in any case ("hd kanal one" gives "KO"), and only the first three
// remaining words are used.
TEST(EPGChannelLabelsTest, InitialsDropHDInAnyCaseAndTakeThreeWords)
{
    const std::pair<QString, QString> cases[] = {
        { "Kanal HD", "K" },
        { "news hd one plus", "NOP" },
        { "hd kanal one", "KO" },
        { "HD", "" },
        { "", "" },
        { "  spaced   out  ", "SO" },
        { "tRT hdmi", "TM" },
        // a first letter outside the basic plane, an accented letter made
        // of two code points and a flag are taken whole
        { "\U0001D504lpha \U0001F3AC Movies", "\U0001D504\U0001F3ACM" },
        { "e\u0301cran \U0001F1F9\U0001F1F7 spor", "E\u0301\U0001F1F9\U0001F1F7S" },
    };
    for (const auto &[name, initials] : cases)
        EXPECT_EQ(EPGChannelLabels::initials(name), initials) << name.toStdString();
}

// A dotted capital İ matches no keyword, so "MÜZİK" and "SİNEMA" fall back to folder.fill while
// their lower-case forms match. Empty names also give folder.fill.
TEST(CategoryIconNameTest, KeywordsChooseTheSymbolAndTheDottedCapitalIMatchesNothing)
{
    const std::pair<QString, QString> cases[] = {
        { "Spor HD", "sportscourt.fill" },
        { "Belgesel Kanalları", "globe.europe.africa.fill" },
        { "Yabancı Filmler", "film.fill" },
        { "ÇOCUK", "figure.child" },
        { "Music", "folder.fill" },
        { "MÜZİK", "folder.fill" },
        { "müzik", "music.note" },
        { "SİNEMA", "folder.fill" },
        { "Sinema", "film.fill" },
        { "Haber Spor", "sportscourt.fill" },
        { "ULUSAL", "flag.fill" },
        { "", "folder.fill" },
    };
    for (const auto &[name, symbol] : cases)
        EXPECT_EQ(categoryIconName(name), symbol) << name.toStdString();
}

} // namespace
