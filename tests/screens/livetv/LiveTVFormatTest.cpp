#include "app/screens/livetv/LiveTVFormat.h"
#include "app/screens/livetv/LiveTVProgrammes.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

EPGItem programme(const QString &id, double start, double end)
{
    EPGItem item;
    item.id = id;
    item.title = id;
    item.startTimestamp = start;
    item.endTimestamp = end;
    return item;
}

QStringList ids(const QList<EPGItem> &items)
{
    QStringList list;
    for (const EPGItem &item : items)
        list.append(item.id);
    return list;
}

} // namespace

TEST(LiveTVFormat, InitialsDropTheHDMarkAndFallBackToTheNameItself)
{
    const struct
    {
        const char *name;
        const char *initials;
    } cases[] = {
        { "TRT 1 HD", "T1" }, { "CNN International HD", "CI" }, { "a b c d", "ABC" },
        { "hd kanal", "HK" }, // only the capital mark goes
        { "HD", "HD" }, // no word left: the name as given
        { "HDTV", "T" }, { "", "" }, { "  spor\ttv  ", "S" }, // a tab is no separator: "spor\ttv" is one word
        { "ıstanbul", "I" }, // upper-cased without the Turkish rules
        // a first letter outside the basic plane, an accented letter made of
        // two code points and a flag are taken whole, never half of one
        { "\U0001D504lpha \U0001F3AC Movies", "\U0001D504\U0001F3ACM" },
        { "e\u0301cran \U0001F1F9\U0001F1F7 spor", "E\u0301\U0001F1F9\U0001F1F7S" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LiveTVFormat::initials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

TEST(LiveTVFormat, UpperCaseTextsFollowTheInterfaceLanguage)
{
    // Initials and shown titles alike take capitals without regard to the
    // language: foreign category names keep their plain capitals.
    const struct
    {
        const char *text;
        const char *upper;
    } cases[] = {
        { "Sinema", "SINEMA" },
        { "US | Entertainment", "US | ENTERTAINMENT" },
        { "DE | Allgemein", "DE | ALLGEMEIN" },
        { "Çocuk ışık", "ÇOCUK IŞIK" },
        { "Haber İzmir", "HABER İZMIR" },
        { "", "" },
    };
    LiveTVFormat format;
    for (const auto &c : cases)
        EXPECT_EQ(format.upper(QString::fromUtf8(c.text)), QString::fromUtf8(c.upper)) << c.text;
    EXPECT_EQ(LiveTVFormat::initials(QStringLiteral("istanbul iz")), QStringLiteral("II"));
}

TEST(LiveTVFormat, CategoryIconsFollowTheFirstKeywordFound)
{
    const struct
    {
        const char *name;
        const char *icon;
    } cases[] = {
        { "SPOR HABER", "sportscourt.fill" }, // both keywords: the first rule wins
        { "Haberler", "newspaper.fill" },
        { "Belgesel Film", "film.fill" },
        { "Yerli Sinema", "film.fill" },
        { "ÇOCUK", "figure.child" },
        { "Türk Müzik", "music.note" },
        { "BELGESEL", "globe.europe.africa.fill" },
        { "Ulusal Kanallar", "flag.fill" },
        { "SİNEMA", "folder.fill" }, // the dotted capital lower-cases to i + combining dot
        { "Diğer", "folder.fill" },
        { "", "folder.fill" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LiveTVFormat::categoryIconName(QString::fromUtf8(c.name)), QString::fromLatin1(c.icon))
            << c.name;
}

TEST(LiveTVFormat, NumbersCountsAndPlayerSize)
{
    EXPECT_EQ(LiveTVFormat::channelNumber(7), QStringLiteral("007"));
    EXPECT_EQ(LiveTVFormat::channelNumber(1234), QStringLiteral("1234"));
    EXPECT_EQ(LiveTVFormat::channelNumber(-5), QStringLiteral("000"));
    EXPECT_EQ(LiveTVFormat::groupedCount(1234, QLocale(QLocale::English)), QStringLiteral("1,234"));
    EXPECT_EQ(LiveTVFormat::groupedCount(1234, QLocale(QLocale::Turkish)), QStringLiteral("1.234"));
    QLocale ungrouped(QLocale::English);
    ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
    EXPECT_EQ(LiveTVFormat::groupedCount(45000, ungrouped), QStringLiteral("45,000"))
        << "counts are always grouped";
    // The views' count: grouped by the language handed in, whatever the
    // system's locale or the shared interface language.
    LiveTVFormat format;
    EXPECT_EQ(format.count(1500, QStringLiteral("en")), QStringLiteral("1,500"));
    EXPECT_EQ(format.count(1500, QStringLiteral("tr")), QStringLiteral("1.500"));

    const struct
    {
        double column, width, height;
    } sizes[] = { { 300, 360, 420 }, { 400, 360, 420 }, { 800, 760, 420 }, { 1400, 1360, 489.6 },
        { 1600, 1560, 560 }, { 3000, 2960, 560 } };
    for (const auto &s : sizes) {
        const QSizeF size = LiveTVFormat::playerSize(s.column);
        EXPECT_DOUBLE_EQ(size.width(), s.width) << s.column;
        EXPECT_DOUBLE_EQ(size.height(), s.height) << s.column;
    }
}

TEST(LiveTVFormat, ProgressPercentageAndDuration)
{
    const struct
    {
        double start, end, now, fraction;
        int percent;
    } cases[] = {
        { 1000, 2000, 900, 0, 0 }, // not started
        { 1000, 2000, 2100, 1, 100 }, // over
        { 1000, 2000, 1599, 0.599, 59 }, // truncated, not rounded
        { 1000, 2000, 1999, 0.999, 99 }, { 0, 0, 50, 1, 100 }, // no parsed times: a span of one second
        { 1000, 1000.5, 1000.25, 0.25, 25 }, // a span under a second counts as one
    };
    for (const auto &c : cases) {
        const double fraction = LiveTVFormat::progressFraction(c.start, c.end, c.now);
        EXPECT_NEAR(fraction, c.fraction, 1e-9) << c.now;
        EXPECT_EQ(LiveTVFormat::progressPercent(fraction), c.percent) << c.now;
    }
    EXPECT_EQ(LiveTVFormat::durationMinutes(0, 2700), 45);
    EXPECT_EQ(LiveTVFormat::durationMinutes(0, 2699), 44);
    EXPECT_EQ(LiveTVFormat::durationMinutes(0, 59), 0);
    EXPECT_EQ(LiveTVFormat::durationMinutes(0, 89), 1);
    EXPECT_EQ(LiveTVFormat::durationMinutes(500, 100), 0);
}

TEST(LiveTVFormat, ClockTimesUseTheLocaleShortTimeInLocalTime)
{
    const QDateTime local(QDate(2026, 3, 1), QTime(21, 5), Qt::LocalTime);
    const double timestamp = double(local.toSecsSinceEpoch());
    EXPECT_EQ(LiveTVFormat::clockTime(timestamp, QLocale(QLocale::Turkish)), QStringLiteral("21:05"));
    EXPECT_TRUE(LiveTVFormat::clockTime(timestamp, QLocale(QLocale::English, QLocale::UnitedStates))
                    .startsWith(QStringLiteral("9:05")));
    EXPECT_EQ(LiveTVFormat::clockTime(timestamp, QLocale::c()), QStringLiteral("21:05")) << "no seconds";
}

TEST(LiveTVProgrammes, TheProgrammeOnAirAndThoseThatFollow)
{
    const double now = 10000;
    const QList<EPGItem> list { programme("early", 8000, 9000), programme("onAir", 9500, 10500),
        programme("alsoSpanning", 9800, 11000), programme("next", 10500, 11500),
        programme("later", 11500, 12000) };
    const std::optional<EPGItem> current = LiveTVProgrammes::current(list, now);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->id, QStringLiteral("onAir")) << "of two programmes spanning now, the earlier";
    EXPECT_EQ(
        ids(LiveTVProgrammes::following(list, current)), (QStringList { "alsoSpanning", "next", "later" }));

    // Start equal to now is on air; end equal to now is not.
    EXPECT_EQ(
        LiveTVProgrammes::current({ programme("ends", 9000, now), programme("starts", now, 11000) }, now)->id,
        QStringLiteral("starts"));

    // Nothing spans now: the first of the list stands in.
    const QList<EPGItem> past { programme("a", 1000, 2000), programme("b", 2000, 3000) };
    EXPECT_EQ(LiveTVProgrammes::current(past, now)->id, QStringLiteral("a"));
    EXPECT_EQ(
        ids(LiveTVProgrammes::following(past, LiveTVProgrammes::current(past, now))), (QStringList { "b" }));

    EXPECT_FALSE(LiveTVProgrammes::current({}, now));
    EXPECT_TRUE(LiveTVProgrammes::following(list, std::nullopt).isEmpty());

    // Sorted by start, keeping the order of equal starts.
    EXPECT_EQ(ids(LiveTVProgrammes::sortedByStart(
                  { programme("x", 30, 40), programme("y", 10, 20), programme("z", 10, 25) })),
        (QStringList { "y", "z", "x" }));
}
