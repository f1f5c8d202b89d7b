#include "EPGRowShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Points per quarter circle of a corner.
constexpr int kCornerSteps = 8;

struct Direction
{
    qreal x;
    qreal y;
};

// Unit directions around a corner, a quarter turn in kCornerSteps steps.
const std::array<Direction, kCornerSteps + 1> &quarter()
{
    static const std::array<Direction, kCornerSteps + 1> steps = [] {
        std::array<Direction, kCornerSteps + 1> made {};
        for (int i = 0; i <= kCornerSteps; ++i) {
            const qreal angle = M_PI / 2 * i / kCornerSteps;
            made[i] = { std::cos(angle), std::sin(angle) };
        }
        return made;
    }();
    return steps;
}

unsigned char channel(qreal value)
{
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

EPGRowShapes::Vertex EPGRowShapes::vertex(const QPointF &point, const QColor &color, qreal opacity)
{
    const qreal alpha = color.alphaF() * opacity;
    return { float(point.x()), float(point.y()), channel(color.redF() * alpha),
        channel(color.greenF() * alpha), channel(color.blueF() * alpha), channel(alpha) };
}

void EPGRowShapes::triangle(const Vertex &a, const Vertex &b, const Vertex &c)
{
    m_vertices.append(a);
    m_vertices.append(b);
    m_vertices.append(c);
}

void EPGRowShapes::rect(const QRectF &box, const QColor &color)
{
    if (box.isEmpty() || color.alpha() == 0)
        return;
    const Vertex topLeft = vertex(box.topLeft(), color, 1);
    const Vertex topRight = vertex(box.topRight(), color, 1);
    const Vertex bottomLeft = vertex(box.bottomLeft(), color, 1);
    const Vertex bottomRight = vertex(box.bottomRight(), color, 1);
    triangle(topLeft, topRight, bottomRight);
    triangle(topLeft, bottomRight, bottomLeft);
}

QList<QPointF> EPGRowShapes::outline(const QRectF &box, qreal radius, qreal offset)
{
    const qreal r = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
    const qreal reach = std::max(0.0, r + offset);
    // Corner centres, clockwise from the top left, and the quarter each
    // corner turns through (as multiples of a quarter turn, y downwards).
    const std::array<QPointF, 4> centres { QPointF(box.left() + r, box.top() + r),
        QPointF(box.right() - r, box.top() + r), QPointF(box.right() - r, box.bottom() - r),
        QPointF(box.left() + r, box.bottom() - r) };
    QList<QPointF> points;
    points.reserve(4 * (kCornerSteps + 1));
    for (int corner = 0; corner < 4; ++corner) {
        for (const Direction &step : quarter()) {
            // Rotate the first quarter (right to down) to this corner's:
            // top left runs left to up, top right up to right, and so on.
            qreal dx = step.x;
            qreal dy = step.y;
            for (int turn = 0; turn < (corner + 2) % 4; ++turn) {
                const qreal x = dx;
                dx = -dy;
                dy = x;
            }
            points.append(centres[corner] + QPointF(dx * reach, dy * reach));
        }
    }
    return points;
}

void EPGRowShapes::band(const QList<QPointF> &from, const QColor &fromColor, qreal fromOpacity,
    const QList<QPointF> &to, const QColor &toColor, qreal toOpacity)
{
    const qsizetype count = from.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = (i + 1) % count;
        const Vertex a = vertex(from[i], fromColor, fromOpacity);
        const Vertex b = vertex(from[next], fromColor, fromOpacity);
        const Vertex c = vertex(to[next], toColor, toOpacity);
        const Vertex d = vertex(to[i], toColor, toOpacity);
        triangle(a, b, c);
        triangle(a, c, d);
    }
}

void EPGRowShapes::roundedRect(const QRectF &box, qreal radius, const QColor &color)
{
    if (box.isEmpty() || color.alpha() == 0)
        return;
    const QList<QPointF> inner = outline(box, radius, -0.5);
    const QList<QPointF> outer = outline(box, radius, 0.5);
    // The solid part as upright rectangles (a middle band and the strips
    // above and below it between the corners) and a small fan in each
    // corner: a software rasteriser fills upright rectangles a whole tile at
    // a time, where a fan from the centre would lay long slivers across the
    // block.
    const qreal r = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
    const qreal reach = std::max(0.0, r - 0.5);
    const qreal innerLeft = box.left() + r;
    const qreal innerRight = box.right() - r;
    const qreal innerTop = box.top() + r;
    const qreal innerBottom = box.bottom() - r;
    rect(QRectF(QPointF(innerLeft - reach, innerTop), QPointF(innerRight + reach, innerBottom)), color);
    rect(QRectF(QPointF(innerLeft, innerTop - reach), QPointF(innerRight, innerTop)), color);
    rect(QRectF(QPointF(innerLeft, innerBottom), QPointF(innerRight, innerBottom + reach)), color);
    const std::array<QPointF, 4> centres { QPointF(innerLeft, innerTop), QPointF(innerRight, innerTop),
        QPointF(innerRight, innerBottom), QPointF(innerLeft, innerBottom) };
    for (int corner = 0; corner < 4; ++corner) {
        const Vertex centre = vertex(centres[corner], color, 1);
        const qsizetype first = corner * (kCornerSteps + 1);
        for (qsizetype i = first; i < first + kCornerSteps; ++i)
            triangle(centre, vertex(inner[i], color, 1), vertex(inner[i + 1], color, 1));
    }
    band(inner, color, 1, outer, color, 0);
}

void EPGRowShapes::roundedBorder(const QRectF &box, qreal radius, const QColor &color)
{
    if (box.isEmpty() || color.alpha() == 0)
        return;
    const QList<QPointF> line = outline(box, radius, -0.5);
    band(outline(box, radius, 0.5), color, 0, line, color, 1);
    band(line, color, 1, outline(box, radius, -1.5), color, 0);
}
