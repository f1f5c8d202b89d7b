/*
 * Checks DetailText::initials: the first letter of each of the first two words, runs of spaces
 * skipped, case kept as given, and an empty or blank name giving an empty string.
 */
#include "app/screens/details/DetailText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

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
