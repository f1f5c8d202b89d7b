// The side panel's unclipped chip row: which chips it draws, so none shows
// past the leading margin's strip and none that is in view goes missing.
#include "app/screens/episodes/EpisodeChipOverflow.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *what;
    qreal chipX;
    qreal chipWidth;
    bool drawn;
};

} // namespace

TEST(EpisodeChipOverflowTest, DrawsTheChipsInTheRowThatStayWithinTheLeadingStrip)
{
    // A row 300 wide scrolled to 100, with 24-point strips at its sides.
    constexpr qreal viewX = 100;
    constexpr qreal viewWidth = 300;
    constexpr qreal margin = 24;
    const Case cases[] = {
        { "wholly in the row", 150, 40, true },
        { "starting at the row's start", 100, 40, true },
        { "cut by the row's start, within the strip", 80, 40, true },
        { "starting exactly at the strip's outer edge", 76, 40, true },
        { "reaching past the strip onto what is beside the panel", 70, 40, false },
        { "ending exactly at the row's start", 60, 40, false },
        { "wholly before the row", 0, 40, false },
        { "cut by the row's end (the panel's edge is the window's)", 380, 48, true },
        { "starting exactly at the row's end", 400, 40, false },
        { "wholly after the row", 500, 40, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(EpisodeChipOverflow::drawn(c.chipX, c.chipWidth, viewX, viewWidth, margin), c.drawn) << c.what;
}

TEST(EpisodeChipOverflowTest, StripsHideTheMarginsOnlyOnAGroundOneCannotSeeThrough)
{
    EXPECT_TRUE(EpisodeChipOverflow::stripsHide(QColor::fromRgbF(0.035f, 0.036f, 0.045f)));
    EXPECT_FALSE(EpisodeChipOverflow::stripsHide(QColor::fromRgbF(0, 0, 0, 0.92f)));
    EXPECT_FALSE(EpisodeChipOverflow::stripsHide(QColor(0, 0, 0, 254)));
    EXPECT_FALSE(EpisodeChipOverflow::stripsHide(QColor()));
}
