#include "app/screens/details/DetailText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

TEST(DetailTextTest, PositionTextSwitchesToHoursAtOneHour)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        { 0, "0:00" },
        { 59, "0:59" },
        { 754.9, "12:34" },
        { 3599.99, "59:59" },
        { 3600, "1:00:00" },
        { 3723, "1:02:03" },
        { 5025, "1:23:45" },
        { 36000, "10:00:00" },
        { 360000, "100:00:00" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DetailText::formatTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(DetailTextTest, PositionTextOfValuesNoPositionCanHaveStaysReadable)
{
    EXPECT_EQ(DetailText::formatTime(-5), u"0:00"_s);
    EXPECT_EQ(DetailText::formatTime(std::nan("")), u"0:00"_s);
    EXPECT_EQ(DetailText::formatTime(std::numeric_limits<double>::infinity()), u"0:00"_s);
    // Far beyond 64 bits: held at the end of the range, never undefined.
    EXPECT_EQ(DetailText::formatTime(1e30), u"2555555555555555:33:20"_s);
}

TEST(DetailTextTest, InitialsTakeTheFirstLettersOfTheFirstTwoWords)
{
    const struct
    {
        const char *name;
        const char *initials;
    } cases[] = {
        { "Jane Doe", "JD" },
        { "  Jane   Doe  ", "JD" },
        { "Jane", "J" },
        { "Anna Maria Berg", "AM" },
        { "anna maria", "am" },
        { "", "" },
        { "    ", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DetailText::initials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

} // namespace
