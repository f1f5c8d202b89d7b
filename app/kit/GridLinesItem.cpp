/*
 * Draws the grid as one scene-graph geometry node holding a pair of vertices per line. Setters
 * store the value, signal and schedule a repaint; a geometry change repaints only when the size
 * changes. updatePaintNode recomputes positions from 0 to the width and height by the step, writes
 * the vertices with their corner insets, and sets the flat colour. lineCount uses the same
 * positions, so it matches the drawn lines.
 */
#include "GridLinesItem.h"

#include "GridLines.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

GridLinesItem::GridLinesItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents, true);
}

void GridLinesItem::setStep(qreal step)
{
    if (qFuzzyCompare(step, m_step))
        return;
    m_step = step;
    emit stepChanged();
    update();
}

void GridLinesItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void GridLinesItem::setLineWidth(qreal width)
{
    if (qFuzzyCompare(width, m_lineWidth))
        return;
    m_lineWidth = width;
    emit lineWidthChanged();
    update();
}

void GridLinesItem::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

int GridLinesItem::lineCount() const
{
    return int(
        GridLines::positions(0, width(), m_step).size() + GridLines::positions(0, height(), m_step).size());
}

void GridLinesItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone leaves the vertices, which are in item coordinates, unchanged.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *GridLinesItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QRectF rect(0, 0, width(), height());
    const QList<double> xs = GridLines::positions(rect.left(), rect.right(), m_step);
    const QList<double> ys = GridLines::positions(rect.top(), rect.bottom(), m_step);
    const int lines = int(xs.size() + ys.size());

    // old is null on the first call or after the scene graph dropped the node; otherwise it is a
    // node built below.
    auto *node = static_cast<QSGGeometryNode *>(old);
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawLines);
        node->setGeometry(geometry);
        // With these flags the node deletes its geometry and material with itself.
        node->setFlag(QSGNode::OwnsGeometry);
        auto *material = new QSGFlatColorMaterial;
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    geometry->setLineWidth(float(m_lineWidth));
    // Two vertices per line, reallocated on every update so the buffer matches the current count;
    // no lines gives an empty geometry.
    geometry->allocate(lines * 2);
    QSGGeometry::Point2D *points = geometry->vertexDataAsPoint2D();
    // Half a pixel in, so a one-pixel line covers one row of pixels.
    const float offset = 0.5f;
    for (const double x : xs) {
        // The inset is taken at the drawn position along the width and pulls in both ends.
        // Example: width 100, radius 10, x 0: position 0.5, d 9.5, inset about 6.88.
        const float inset = float(GridLines::cornerInset(x + offset, rect.width(), m_cornerRadius));
        (points++)->set(float(x) + offset, float(rect.top()) + inset);
        (points++)->set(float(x) + offset, float(rect.bottom()) - inset);
    }
    for (const double y : ys) {
        const float inset = float(GridLines::cornerInset(y + offset, rect.height(), m_cornerRadius));
        (points++)->set(float(rect.left()) + inset, float(y) + offset);
        (points++)->set(float(rect.right()) - inset, float(y) + offset);
    }
    // The vertices are rewritten on every call, so the geometry is always marked dirty; the
    // material is marked dirty only when the colour changed.
    node->markDirty(QSGNode::DirtyGeometry);
    auto *material = static_cast<QSGFlatColorMaterial *>(node->material());
    if (material->color() != m_color) {
        material->setColor(m_color);
        node->markDirty(QSGNode::DirtyMaterial);
    }
    return node;
}
