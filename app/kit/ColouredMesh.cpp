/*
 * Builds scene-graph geometry nodes drawn with per-vertex colours: equip gives a node an empty
 * triangle geometry and its material, and node reuses an item's existing paint node or makes and
 * equips a new one.
 */
#include "ColouredMesh.h"

#include <QSGVertexColorMaterial>

namespace ColouredMesh {

void equip(QSGGeometryNode &node, bool indexed)
{
    auto *geometry = indexed ? new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0,
                         QSGGeometry::UnsignedShortType)
                             : new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node.setGeometry(geometry);
    // The node deletes its geometry and material along with itself, so callers must not free them.
    node.setFlag(QSGNode::OwnsGeometry);
    node.setMaterial(new QSGVertexColorMaterial);
    node.setFlag(QSGNode::OwnsMaterial);
}

QSGGeometryNode *node(QSGNode *old, bool indexed)
{
    // The cast takes for granted that an existing node was made here with the same indexing; its
    // geometry is kept as it is.
    if (old)
        return static_cast<QSGGeometryNode *>(old);
    auto *made = new QSGGeometryNode;
    equip(*made, indexed);
    return made;
}

} // namespace ColouredMesh
