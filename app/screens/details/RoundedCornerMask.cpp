/*
 * Builds one triangle mesh in a single flat colour and uploads it to one geometry node. The mesh
 * covers a one-point frame around the item and the part of each corner outside a quarter circle.
 * Setters and size changes request a repaint; updatePaintNode rebuilds the vertex list every time
 * but touches the material only when the colour changed.
 */
#include "RoundedCornerMask.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr qreal frame = 1; // painted beyond the item's edges
constexpr qreal arcTolerance = 0.2;

void addQuad(QList<QPointF> &points, QPointF a, QPointF b, QPointF c, QPointF d)
{
    points << a << b << c << a << c << d;
}

// The segment count keeps each chord within arcTolerance of the arc. A step angle θ bulges r(1 −
// cos(θ/2)) from its chord, so θ = 2·acos(1 − 0.2/r). For r = 10 this is about 0.40 radians,
// giving ceil(1.571/0.40) = 4 segments.
int arcSegments(qreal radius)
{
    // At a radius of 0.2 or below, the whole quarter arc already lies within the tolerance of one
    // chord. For smaller radii, acos would also get arguments outside its range.
    if (radius <= arcTolerance)
        return 1;
    const qreal step = 2 * std::acos(1 - arcTolerance / radius);
    // Larger radii always get at least two segments.
    return std::max(2, int(std::ceil(std::numbers::pi / 2 / step)));
}

} // namespace

RoundedCornerMask::RoundedCornerMask(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void RoundedCornerMask::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void RoundedCornerMask::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void RoundedCornerMask::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QList<QPointF> RoundedCornerMask::triangles(const QSizeF &size, qreal radius)
{
    const qreal w = std::max<qreal>(0, size.width());
    const qreal h = std::max<qreal>(0, size.height());
    // Clamping to half the shorter side keeps opposite corners from overlapping; a radius of half
    // a square's side turns the opening into a circle.
    const qreal r = std::max<qreal>(0, std::min({ radius, w / 2, h / 2 }));
    QList<QPointF> points;

    // The frame around the item: top and bottom bands over the full width,
    // left and right bands between them.
    addQuad(points, { -frame, -frame }, { w + frame, -frame }, { w + frame, 0 }, { -frame, 0 });
    addQuad(points, { -frame, h }, { w + frame, h }, { w + frame, h + frame }, { -frame, h + frame });
    addQuad(points, { -frame, 0 }, { 0, 0 }, { 0, h }, { -frame, h });
    addQuad(points, { w, 0 }, { w + frame, 0 }, { w + frame, h }, { w, h });
    // With no radius, only the frame's 24 points are returned.
    if (r <= 0)
        return points;

    // Each corner: a fan from the corner point over the arc between its two
    // sides.
    const int segments = arcSegments(r);
    struct Corner {
        QPointF point;
        QPointF centre;
        qreal startAngle; // radians, y pointing down
    };
    // The start angles make each fan sweep its own quarter: the top-left arc goes from (0, r) at π
    // to (r, 0) at 1.5π.
    const Corner corners[] = {
        { { 0, 0 }, { r, r }, std::numbers::pi },
        { { w, 0 }, { w - r, r }, 1.5 * std::numbers::pi },
        { { w, h }, { w - r, h - r }, 0 },
        { { 0, h }, { r, h - r }, 0.5 * std::numbers::pi },
    };
    for (const Corner &corner : corners) {
        QPointF previous = corner.centre + QPointF(r * std::cos(corner.startAngle), r * std::sin(corner.startAngle));
        for (int i = 1; i <= segments; ++i) {
            const qreal angle = corner.startAngle + std::numbers::pi / 2 * i / segments;
            const QPointF next = corner.centre + QPointF(r * std::cos(angle), r * std::sin(angle));
            // Each triangle joins the item's corner to two neighbouring arc points, filling the
            // area between the corner and the arc. With r = 10, four segments per corner give 4 ×
            // 4 × 3 = 48 points, plus the frame's 24.
            points << corner.point << previous << next;
            previous = next;
        }
    }
    return points;
}

QSGNode *RoundedCornerMask::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGGeometryNode *>(old);
    if (!node) {
        node = new QSGGeometryNode;
        // The geometry holds plain positions only: the colour comes from the flat material, and
        // the node owns and deletes both.
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGFlatColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    const QList<QPointF> points = triangles(size(), m_radius);
    QSGGeometry *geometry = node->geometry();
    // Reallocating on every call sizes the vertex buffer to this call's point count, which changes
    // with the radius through the arc segments.
    geometry->allocate(int(points.size()));
    QSGGeometry::Point2D *vertices = geometry->vertexDataAsPoint2D();
    for (const QPointF &point : points)
        (vertices++)->set(float(point.x()), float(point.y()));
    auto *material = static_cast<QSGFlatColorMaterial *>(node->material());
    // Marking the material dirty only on a real colour change spares the renderer a material
    // update on repaints that change only the size.
    if (material->color() != m_color) {
        material->setColor(m_color);
        node->markDirty(QSGNode::DirtyMaterial);
    }
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
