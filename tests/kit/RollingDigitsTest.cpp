#include "app/kit/RollingDigits.h"

#include <gtest/gtest.h>

// Places count from the right, so a number that grows at the left keeps its
// units, tens … where they were and each of them can roll.
TEST(RollingDigitsTest, PlacesCountFromTheRight)
{
    struct Case
    {
        const char *text;
        int place;
        const char *character;
        int digit;
    };
    const Case cases[] = {
        { "12.345", 0, "5", 5 },
        { "12.345", 2, "3", 3 },
        { "12.345", 3, ".", -1 }, // a group separator holds no digit
        { "12.345", 5, "1", 1 },
        { "12.345", 6, "", -1 }, // beyond the number
        { "999", 0, "9", 9 },
        { "1.000", 0, "0", 0 },
        { "—", 0, "—", -1 },
        { "", 0, "", -1 },
        { "7", -1, "", -1 },
        { "٣", 0, "٣", -1 }, // only ASCII digits roll
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(RollingDigits::characterAt(text, c.place), QString::fromUtf8(c.character))
            << c.text << " @" << c.place;
        EXPECT_EQ(RollingDigits::digitAt(text, c.place), c.digit) << c.text << " @" << c.place;
    }
    // A character outside the basic plane stays one place.
    const QString emoji = QStringLiteral("1\U0001F600");
    EXPECT_EQ(RollingDigits::characterAt(emoji, 0), QStringLiteral("\U0001F600"));
    EXPECT_EQ(RollingDigits::digitAt(emoji, 0), -1);
    EXPECT_GE(RollingDigits::placeCount(), int(QStringLiteral("1.234.567.890.123").size()));
}
