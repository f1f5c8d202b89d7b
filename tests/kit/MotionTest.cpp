#include "app/kit/Motion.h"

#include <QEasingCurve>
#include <gtest/gtest.h>

TEST(MotionTest, SpringsSettleAfterTheirEnvelopeFallsUnderOnePercent)
{
    struct Case
    {
        double response, damping;
        int milliseconds;
    };
    // ln(100) / (damping * 2 * pi / response)
    const Case cases[] = {
        { 0.55, 0.88, 458 },
        { 0.3, 0.825, 267 },
        { 0.26, 0.82, 232 },
        { 0.5, 1.0, 366 },
        { 0.5, 1.4, 366 }, // overdamped: as slow as critical at least
        { 0, 0.8, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Motion::springDuration(c.response, c.damping), c.milliseconds)
            << c.response << "/" << c.damping;
}

TEST(MotionTest, OvershootingSpringsUseABackCurveOfTheSameOvershoot)
{
    EXPECT_DOUBLE_EQ(Motion::springOvershoot(1.0), 0.0);
    EXPECT_NEAR(Motion::springOvershoot(0.7), 0.0460, 0.0005);
    EXPECT_NEAR(Motion::springOvershoot(0.5), 0.1630, 0.0005);

    // Barely overshooting springs read as a deceleration.
    EXPECT_EQ(Motion::springEasing(0.88), QEasingCurve::OutCubic);
    EXPECT_EQ(Motion::springEasing(0.825), QEasingCurve::OutBack); // just over 1 %
    EXPECT_EQ(Motion::springEasing(0.7), QEasingCurve::OutBack);

    for (const double damping : { 0.3, 0.5, 0.7 }) {
        const double amount = Motion::springBackAmount(damping);
        EXPECT_GT(amount, 0.0);
        EXPECT_NEAR(Motion::outBackOvershoot(amount), Motion::springOvershoot(damping), 0.002) << damping;
    }
    EXPECT_EQ(Motion::springBackAmount(1.0), 0.0);
}

// The card's bars: the card's delay, then 0.04 s more per bar above.
TEST(MotionTest, StaggeredPiecesStartOneAfterAnother)
{
    struct Case
    {
        double delay;
        int index;
        double step;
        int milliseconds;
    };
    const Case cases[] = {
        { 0, 0, 0.04, 0 },
        { 0, 3, 0.04, 120 },
        { 0.06, 0, 0.04, 60 },
        { 0.06, 2, 0.04, 140 },
        { 0.12, 3, 0.04, 240 },
        { 0.1, -2, 0.04, 100 }, // no piece before the first
        { -1, 0, 0.04, 0 }, // never before now
    };
    for (const Case &c : cases)
        EXPECT_EQ(Motion::staggeredDelay(c.delay, c.index, c.step), c.milliseconds)
            << c.delay << " #" << c.index;
}
