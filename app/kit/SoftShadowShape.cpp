/*
 * Draws the soft shadow as one coloured scene-graph geometry node. Each setter stores its value
 * and schedules a repaint, as does a change of size, and updatePaintNode then rebuilds the whole
 * ShadowRings mesh from the current values. The mesh lies in item coordinates, so moving the item
 * alone needs no rebuild.
 */
#include "SoftShadowShape.h"

#include "ColouredMesh.h"
#include "ShadowRings.h"

#include <QSGGeometryNode>

SoftShadowShape::SoftShadowShape(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents);
}

void SoftShadowShape::setColor(const QColor &color)
{
    // An unchanged value neither repaints nor signals.
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void SoftShadowShape::setStrength(qreal strength)
{
    if (qFuzzyCompare(m_strength, strength))
        return;
    m_strength = strength;
    update();
    emit strengthChanged();
}

void SoftShadowShape::setBlur(qreal blur)
{
    if (qFuzzyCompare(m_blur, blur))
        return;
    m_blur = blur;
    update();
    emit blurChanged();
}

void SoftShadowShape::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    update();
    emit cornerRadiusChanged();
}

void SoftShadowShape::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only size shapes the mesh.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *SoftShadowShape::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // The colour's own alpha weakens every layer as an item opacity would.
    const ShadowRings::Mesh mesh
        = ShadowRings::mesh(size(), m_blur, m_cornerRadius, rings(), m_strength * m_color.alphaF());
    // An empty size gives no triangles; the old node is deleted and returning null removes the
    // shadow.
    if (mesh.indices.isEmpty()) {
        delete old;
        return nullptr;
    }
    QSGGeometryNode *node = ColouredMesh::node(old, true);
    QSGGeometry *geometry = node->geometry();
    // Resizes the buffers to this mesh, whose counts vary with the corner points.
    geometry->allocate(int(mesh.vertices.size()), int(mesh.indices.size()));
    QSGGeometry::ColoredPoint2D *points = geometry->vertexDataAsColoredPoint2D();
    const float red = m_color.redF(), green = m_color.greenF(), blue = m_color.blueF();
    // The material takes premultiplied colours.
    for (const ShadowRings::Vertex &vertex : mesh.vertices) {
        // Example: red 1.0 at opacity 0.5 stores 128 for red and 128 for alpha.
        const float a = vertex.opacity;
        (points++)->set(vertex.x, vertex.y, uchar(qRound(red * a * 255)), uchar(qRound(green * a * 255)),
            uchar(qRound(blue * a * 255)), uchar(qRound(a * 255)));
    }
    // The mesh's quint16 indices match the geometry's unsigned-short index type.
    std::copy(mesh.indices.cbegin(), mesh.indices.cend(), geometry->indexDataAsUShort());
    // Without this mark the renderer keeps drawing the old vertices.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
