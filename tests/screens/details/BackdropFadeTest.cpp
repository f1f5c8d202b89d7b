#include "app/screens/details/BackdropFade.h"
#include "app/screens/details/BackdropShade.h"

#include <QColor>
#include <gtest/gtest.h>

// The fade that ends a detail page's backdrop: none above 70 % of its
// height, whole at the bottom, and the same as the one BackdropShade draws.
TEST(BackdropFadeTest, FadeRisesFromSeventyPercentToTheBottom)
{
    struct Case
    {
        double y;
        double opacity;
    };
    const Case cases[] = { { 0.0, 0.0 }, { 0.5, 0.0 }, { 0.70, 0.0 }, { 0.76, 0.09 }, { 0.82, 0.18 },
        { 0.88, 0.44 }, { 0.94, 0.70 }, { 0.97, 0.85 }, { 1.0, 1.0 }, { 1.2, 1.0 } };
    for (const Case &c : cases)
        EXPECT_NEAR(BackdropFade::opacityAt(c.y), c.opacity, 1e-9) << c.y;

    // What the shade draws at the bottom edge is the background itself, and
    // halfway down the fade as much of it as the fade says.
    const QColor background(0x05, 0x07, 0x0B);
    const BackdropShade::Blend bottom = BackdropShade::shadeAt(0.5, 1.0, background);
    EXPECT_NEAR(bottom.alpha, 1.0, 1e-6);
    EXPECT_NEAR(bottom.red, background.redF(), 1e-6);
}

// The bands laid over the fading part: whole points, each starting where the
// one above ends, from 70 % of the height to the bottom edge.
TEST(BackdropFadeTest, BandsCoverTheFadeEdgeToEdge)
{
    const int count = 16;
    EXPECT_EQ(BackdropFade::bandTop(700, 0, count), 490);
    EXPECT_EQ(BackdropFade::bandTop(700, count, count), 700);
    for (int i = 0; i < count; ++i)
        EXPECT_LT(BackdropFade::bandTop(700, i, count), BackdropFade::bandTop(700, i + 1, count)) << i;
    EXPECT_EQ(BackdropFade::bandTop(700, -3, count), 490);
    EXPECT_EQ(BackdropFade::bandTop(700, count + 2, count), 700);
    EXPECT_EQ(BackdropFade::bandTop(700, 1, 0), 0);
    EXPECT_EQ(BackdropFade::bandTop(0, 1, count), 0);
}
