#include "app/screens/details/RoundedCornerMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

double cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

double area(const QList<QPointF> &triangles)
{
    double sum = 0;
    for (qsizetype i = 0; i + 2 < triangles.size(); i += 3)
        sum += std::abs(cross(triangles[i], triangles[i + 1], triangles[i + 2])) / 2;
    return sum;
}

int coverCount(const QList<QPointF> &triangles, QPointF p)
{
    int count = 0;
    for (qsizetype i = 0; i + 2 < triangles.size(); i += 3) {
        const double a = cross(triangles[i], triangles[i + 1], p);
        const double b = cross(triangles[i + 1], triangles[i + 2], p);
        const double c = cross(triangles[i + 2], triangles[i], p);
        if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0))
            ++count;
    }
    return count;
}

// How far `p` lies inside the rounded rectangle of `size` and `radius`
// (negative outside).
double depthInside(QSizeF size, double radius, QPointF p)
{
    const double r = std::min({ radius, size.width() / 2, size.height() / 2 });
    const double cx = std::clamp(p.x(), r, size.width() - r);
    const double cy = std::clamp(p.y(), r, size.height() - r);
    return r - std::hypot(p.x() - cx, p.y() - cy);
}

struct MaskCase
{
    QSizeF size;
    double radius;
    double shownRadius; // the radius in effect
};

TEST(RoundedCornerMaskTest, PaintsTheFrameAndTheCornersOutsideTheArcsOnly)
{
    const MaskCase cases[] = {
        { { 172, 258 }, 10, 10 }, // a poster tile
        { { 260, 390 }, 14, 14 }, // the film page's poster
        { { 88, 88 }, 44, 44 }, // a cast portrait: a circle
        { { 88, 88 }, 100, 44 }, // a radius beyond half the side is a circle
        { { 300, 40 }, 30, 20 }, // the shorter side bounds it
        { { 120, 80 }, 0, 0 }, // square corners: the frame alone
    };
    for (const MaskCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " r" << c.radius);
        const QList<QPointF> triangles = RoundedCornerMask::triangles(c.size, c.radius);
        ASSERT_EQ(triangles.size() % 3, 0);

        // The frame one point wide plus the four corners outside the circle;
        // the chords of the arcs add a sliver each.
        const double w = c.size.width(), h = c.size.height(), r = c.shownRadius;
        const double expected = (w + 2) * (h + 2) - w * h + (4 - std::numbers::pi) * r * r;
        EXPECT_GE(area(triangles), expected - 1e-6);
        EXPECT_LE(area(triangles), expected + 0.25 * 2 * std::numbers::pi * r + 1e-6);

        // Sampled over the item and its frame: painted once outside the
        // rounded rectangle, never inside it (a fifth of a point of
        // leeway for the chords).
        for (double y = -0.75; y < h + 1; y += 0.5) {
            for (double x = -0.75; x < w + 1; x += 0.5) {
                const QPointF p(x, y);
                const double depth = depthInside(c.size, c.radius, p);
                const int covered = coverCount(triangles, p);
                if (depth > 0.2)
                    ASSERT_EQ(covered, 0) << x << "," << y;
                else if (depth < -0.01 && covered == 0)
                    FAIL() << "not painted at " << x << "," << y;
            }
        }
    }
}

TEST(RoundedCornerMaskTest, AnEmptyItemPaintsItsFrameOnly)
{
    const QList<QPointF> triangles = RoundedCornerMask::triangles(QSizeF(0, 0), 10);
    EXPECT_NEAR(area(triangles), 4.0, 1e-9);
    EXPECT_EQ(coverCount(triangles, QPointF(-0.5, -0.5)), 1);
}

} // namespace
