#include "app/kit/GridLines.h"

#include <QPainterPath>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(GridLinesTest, PositionsRunThroughTheEndOnlyWhenReachedExactly)
{
    struct Case
    {
        double start, end, step;
        QList<double> expected;
    };
    const Case cases[] = {
        { 0, 100, 25, { 0, 25, 50, 75, 100 } }, { 0, 90, 25, { 0, 25, 50, 75 } },
        { 40, 40, 58, { 40 } }, // start equal to the end: one line
        { 50, 10, 5, {} }, // start beyond the end for a positive step
        { 100, 0, -50, { 100, 50, 0 } }, // a negative step runs downwards
        { 0, 116, 58, { 0, 58, 116 } }, { 0, 115, 58, { 0, 58 } },
        { 12, 140, 58, { 12, 70, 128 } }, // anchored at the start, not at 0
        { 0, 1, 0, {} }, // a zero step draws nothing
        { 0, std::numeric_limits<double>::infinity(), 1, {} },
        { 0, 1e9, 1, {} }, // more lines than any screen holds
    };
    for (const Case &c : cases)
        EXPECT_EQ(GridLines::positions(c.start, c.end, c.step), c.expected)
            << c.start << " to " << c.end << " by " << c.step;
}

TEST(GridLinesTest, EachPositionIsComputedAfreshWithoutAccumulatedError)
{
    // 0.1 added ten times is 0.9999999999999999; 0 + 10 * 0.1 is exactly 1.
    const QList<double> positions = GridLines::positions(0, 1, 0.1);
    ASSERT_EQ(positions.size(), 11);
    EXPECT_EQ(positions.last(), 1.0);
    EXPECT_EQ(positions.at(3), 0.30000000000000004); // 3 * 0.1, as the multiply-add gives it
}

TEST(GridLinesTest, LinesSpanTheRectangleFromMoveToLine)
{
    const QRectF rect(10, 20, 116, 60);
    QPainterPath path;
    GridLines::addVerticalGridLines(path, rect.left(), rect.right(), 58, rect);
    GridLines::addHorizontalGridLines(path, rect.top(), rect.bottom(), 58, rect);
    // Vertical at 10, 68, 126; horizontal at 20, 78 (80 is not reached).
    ASSERT_EQ(path.elementCount(), 10);
    const QList<QPointF> expected { { 10, 20 }, { 10, 80 }, { 68, 20 }, { 68, 80 }, { 126, 20 }, { 126, 80 },
        { 10, 20 }, { 126, 20 }, { 10, 78 }, { 126, 78 } };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        EXPECT_EQ(e.type, i % 2 == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement) << i;
        EXPECT_EQ(QPointF(e.x, e.y), expected.at(i)) << i;
    }

    QPainterPath empty;
    GridLines::addVerticalGridLines(empty, 0, 0, 58, QRectF(0, 0, 0, 10)); // zero width: one line
    EXPECT_EQ(empty.elementCount(), 2);
}

TEST(GridLinesTest, LinesEndOnTheRoundCornersOfARoundedRectangle)
{
    struct Case
    {
        double position, length, radius, inset;
    };
    const Case cases[] = {
        { 50, 200, 20, 0 }, // between the corners: edge to edge
        { 20, 200, 20, 0 }, { 180, 200, 20, 0 }, // where the corners begin
        { 0, 200, 20, 20 }, { 200, 200, 20, 20 }, // on the very edges: the whole radius
        { 10, 200, 20, 20 - std::sqrt(300.0) }, // 10 into the corner
        { 190, 200, 20, 20 - std::sqrt(300.0) }, // the same at the far side
        { 0.5, 200, 0, 0 }, // square corners
        { 0, 10, 20, 5 }, // a radius beyond half the side is half the side
    };
    for (const Case &c : cases)
        EXPECT_NEAR(GridLines::cornerInset(c.position, c.length, c.radius), c.inset, 1e-9)
            << "at " << c.position << " of " << c.length << ", radius " << c.radius;
}
