// A guide row's hour cells: what each hour shows, which hours are drawn for
// the part of the day in view, and how the pointer acts on them.
#include "app/screens/guide/EPGProgramTimelineRow.h"
#include "app/screens/guide/EPGRowCells.h"
#include "app/screens/guide/EPGRowShapes.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Shown = EPGRowCells::Shown;

// Programmes in hours 2 and 3 (one running over both) and 20.
EPGRowCells sampleCells()
{
    EPGRowCells cells;
    cells.setProgramme(2, QStringLiteral("News"), QStringLiteral("02:00 - 04:00"));
    cells.setProgramme(3, QStringLiteral("News"), QStringLiteral("02:00 - 04:00"));
    cells.setProgramme(20, QStringLiteral("Film"), QStringLiteral("20:00 - 21:30"));
    return cells;
}

// The row's pointer handlers, called as the window would.
class PointedRow : public EPGProgramTimelineRow
{
public:
    PointedRow()
    {
        setSize(QSizeF(24 * 176, 68));
        setCellsValue(QVariant::fromValue(sampleCells()));
    }

    // Whether the press was taken.
    bool press(qreal x)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(x, 30), QPointF(x, 30), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(true);
        mousePressEvent(&event);
        return event.isAccepted();
    }
    void release(qreal x)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(x, 30), QPointF(x, 30), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        mouseReleaseEvent(&event);
    }
    void hover(qreal x)
    {
        QHoverEvent event(QEvent::HoverMove, QPointF(x, 30), QPointF(x, 30), QPointF(x - 1, 30));
        hoverMoveEvent(&event);
    }
    void leave()
    {
        QHoverEvent event(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(0, 30));
        hoverLeaveEvent(&event);
    }
    using EPGProgramTimelineRow::mouseUngrabEvent;
};

TEST(EPGRowCells, AProgrammeWinsOverThePlaceholderAndThePlaceholderOverTheWarning)
{
    const EPGRowCells cells = sampleCells();
    struct Case
    {
        int hour;
        bool loading;
        bool error;
        Shown shown;
    };
    const Case cases[] = {
        { 2, false, false, Shown::Programme },
        { 2, true, true, Shown::Programme },
        { 20, true, false, Shown::Programme },
        { 5, true, false, Shown::Placeholder },
        { 5, true, true, Shown::Placeholder },
        { 5, false, true, Shown::Warning },
        { 5, false, false, Shown::Nothing },
        { -1, true, true, Shown::Nothing },
        { 24, true, true, Shown::Nothing },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cells.shownAt(c.hour, c.loading, c.error), c.shown)
            << "hour " << c.hour << " loading " << c.loading << " error " << c.error;
    }
    EXPECT_EQ(cells.filledHours(), 1 << 2 | 1 << 3 | 1 << 20);
    EXPECT_EQ(cells.title(3), QStringLiteral("News"));
    EXPECT_EQ(cells.timeRange(20), QStringLiteral("20:00 - 21:30"));
    EXPECT_TRUE(cells.title(4).isEmpty());
}

// Only the hours that the view reaches into are drawn, the partly shown
// ones at either end included.
TEST(EPGProgramTimelineRow, DrawsTheHoursThatTheViewReachesInto)
{
    struct Case
    {
        qreal viewX;
        qreal viewWidth;
        int first;
        int last;
    };
    const Case cases[] = {
        { 0, 700, 0, 3 },
        { 0, 704, 0, 3 },
        { 0, 705, 0, 4 },
        { 88, 700, 0, 4 },
        { 176, 704, 1, 4 },
        { 24 * 176 - 700, 700, 20, 23 },
        // A view wider than what is left of the day stops at its last hour.
        { 23 * 176, 700, 23, 23 },
        { 0, -1, 0, 23 },
    };
    for (const Case &c : cases) {
        EPGProgramTimelineRow row;
        row.setHourWidth(176);
        row.setViewX(c.viewX);
        row.setViewWidth(c.viewWidth);
        EXPECT_EQ(row.firstShownHour(), c.first) << "view " << c.viewX << " + " << c.viewWidth;
        EXPECT_EQ(row.lastShownHour(), c.last) << "view " << c.viewX << " + " << c.viewWidth;
    }
}

TEST(EPGProgramTimelineRow, AClickOnAProgrammeReportsItsHourAndAClickOnAnEmptyHourIsNotTaken)
{
    struct Case
    {
        const char *what;
        qreal pressX;
        qreal releaseX;
        bool taken;
        int tappedHour;
    };
    const Case cases[] = {
        { "programme", 2 * 176 + 80, 2 * 176 + 90, true, 2 },
        // The cell reacts over its whole width, not only the block.
        { "programme edge", 20 * 176 + 1, 20 * 176 + 2, true, 20 },
        { "empty hour", 5 * 176 + 80, 5 * 176 + 80, false, -1 },
        { "released on the next hour", 2 * 176 + 80, 3 * 176 + 80, true, -1 },
        { "released outside the day", 20 * 176 + 80, 24 * 176 + 10, true, -1 },
    };
    for (const Case &c : cases) {
        PointedRow row;
        QSignalSpy tapped(&row, &EPGProgramTimelineRow::programTapped);
        EXPECT_EQ(row.press(c.pressX), c.taken) << c.what;
        row.release(c.releaseX);
        if (c.tappedHour < 0) {
            EXPECT_EQ(tapped.count(), 0) << c.what;
        } else {
            ASSERT_EQ(tapped.count(), 1) << c.what;
            EXPECT_EQ(tapped.first().first().toInt(), c.tappedHour) << c.what;
        }
    }
}

TEST(EPGProgramTimelineRow, AFlickTakingThePointerAwayCancelsTheClick)
{
    PointedRow row;
    QSignalSpy tapped(&row, &EPGProgramTimelineRow::programTapped);
    ASSERT_TRUE(row.press(2 * 176 + 80));
    row.mouseUngrabEvent();
    row.release(2 * 176 + 80);
    EXPECT_EQ(tapped.count(), 0);
}

TEST(EPGProgramTimelineRow, OnlyAProgrammeHourIsHoveredAndANewRowContentDropsAStaleHover)
{
    PointedRow row;
    row.hover(20 * 176 + 10);
    EXPECT_EQ(row.hoveredHour(), 20);
    row.hover(5 * 176 + 10);
    EXPECT_EQ(row.hoveredHour(), -1);
    row.hover(3 * 176 + 10);
    EXPECT_EQ(row.hoveredHour(), 3);
    row.leave();
    EXPECT_EQ(row.hoveredHour(), -1);

    // The row is handed another channel under a still pointer.
    row.hover(20 * 176 + 10);
    EPGRowCells other;
    other.setProgramme(2, QStringLiteral("Other"), QStringLiteral("02:00 - 03:00"));
    row.setCellsValue(QVariant::fromValue(other));
    EXPECT_EQ(row.hoveredHour(), -1);
}

TEST(EPGProgramTimelineRow, AProgrammeBlockStandsInsideItsCell)
{
    PointedRow row;
    EXPECT_EQ(row.programRect(20), QRectF(20 * 176 + 6, 6, 164, 56));
    EXPECT_TRUE(row.programRect(5).isEmpty());
}

// The soft edge of a rounded block: the solid fill covers the block once
// everywhere inside its corners' curve, nothing lies more than half a point
// outside the box, and the corners are cut. Only the corners hold slanted
// pieces: the rest is upright rectangles, which a software rasteriser fills
// cheaply.
TEST(EPGRowShapes, ARoundedBlockStaysInsideItsBoxWithCutCorners)
{
    EPGRowShapes shapes;
    const QRectF box(10, 6, 164, 56);
    const qreal radius = 7;
    shapes.roundedRect(box, radius, QColor(255, 255, 255));
    const QList<EPGRowShapes::Vertex> &vertices = shapes.vertices();
    ASSERT_FALSE(vertices.isEmpty());
    ASSERT_EQ(vertices.size() % 3, 0);
    const QRectF reach = box.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const EPGRowShapes::Vertex &v : vertices) {
        EXPECT_TRUE(v.x >= reach.left() - 1e-3 && v.x <= reach.right() + 1e-3 && v.y >= reach.top() - 1e-3
            && v.y <= reach.bottom() + 1e-3)
            << v.x << "," << v.y;
        // Near a corner of the box only the fading edge may come, and it
        // keeps a radius' distance off the corner point itself.
        for (const QPointF &corner : { box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight() }) {
            const qreal distance = std::hypot(v.x - corner.x(), v.y - corner.y());
            EXPECT_GT(distance, 1.5) << v.x << "," << v.y;
        }
    }

    // The solid triangles (full strength at every corner).
    QList<std::array<QPointF, 3>> solid;
    for (qsizetype i = 0; i < vertices.size(); i += 3) {
        if (vertices[i].a == 255 && vertices[i + 1].a == 255 && vertices[i + 2].a == 255)
            solid.append({ QPointF(vertices[i].x, vertices[i].y), QPointF(vertices[i + 1].x, vertices[i + 1].y),
                QPointF(vertices[i + 2].x, vertices[i + 2].y) });
    }
    const auto cross = [](QPointF a, QPointF b, QPointF p) {
        return (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
    };
    const auto covers = [&](const std::array<QPointF, 3> &t, QPointF p) {
        const qreal d0 = cross(t[0], t[1], p), d1 = cross(t[1], t[2], p), d2 = cross(t[2], t[0], p);
        return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
    };
    // Distance inside the solid outline (half a point in from the box's
    // rounded outline); negative outside it.
    const auto depth = [&](QPointF p) {
        const qreal cx = std::clamp(p.x(), box.left() + radius, box.right() - radius);
        const qreal cy = std::clamp(p.y(), box.top() + radius, box.bottom() - radius);
        if (cx == p.x() || cy == p.y())
            return std::min({ p.x() - box.left(), box.right() - p.x(), p.y() - box.top(), box.bottom() - p.y() })
                - 0.5;
        return radius - 0.5 - std::hypot(p.x() - cx, p.y() - cy);
    };
    int checked = 0;
    for (qreal y = box.top() - 2 + 0.37; y < box.bottom() + 2; y += 1) {
        for (qreal x = box.left() - 2 + 0.29; x < box.right() + 2; x += 1) {
            const QPointF p(x, y);
            // The corners' curve is drawn as short chords: points right on
            // it may fall either way.
            if (std::abs(depth(p)) < 0.1)
                continue;
            const auto times = std::count_if(solid.begin(), solid.end(), [&](const auto &t) { return covers(t, p); });
            EXPECT_EQ(times, depth(p) > 0 ? 1 : 0) << x << "," << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 164 * 56);

    // A solid piece is either half of an upright rectangle or lies within a
    // corner's square.
    for (const auto &t : solid) {
        const qreal left = std::min({ t[0].x(), t[1].x(), t[2].x() });
        const qreal right = std::max({ t[0].x(), t[1].x(), t[2].x() });
        const qreal top = std::min({ t[0].y(), t[1].y(), t[2].y() });
        const qreal bottom = std::max({ t[0].y(), t[1].y(), t[2].y() });
        const auto onSides = [&](const QPointF &p) {
            return (p.x() == left || p.x() == right) && (p.y() == top || p.y() == bottom);
        };
        const bool upright = onSides(t[0]) && onSides(t[1]) && onSides(t[2]);
        const bool inCorner = right - left <= radius + 1e-3 && bottom - top <= radius + 1e-3;
        EXPECT_TRUE(upright || inCorner) << left << "," << top << " to " << right << "," << bottom;
    }

    // A border is a ring along the outline: nothing further in than the
    // corners' curve and the line's width.
    shapes.clear();
    shapes.roundedBorder(box, 7, QColor(255, 255, 255));
    ASSERT_FALSE(shapes.vertices().isEmpty());
    for (const EPGRowShapes::Vertex &v : shapes.vertices()) {
        const qreal inwards
            = std::min({ v.x - box.left(), box.right() - v.x, v.y - box.top(), box.bottom() - v.y });
        EXPECT_LT(inwards, 7 + 2.0) << v.x << "," << v.y;
    }
}

} // namespace
