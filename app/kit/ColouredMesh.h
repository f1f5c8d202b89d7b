#pragma once

#include <QSGGeometryNode>

// Scene-graph nodes that draw triangles whose vertices carry their own
// premultiplied colours: one node and one draw call, however many shades
// the mesh holds.
namespace ColouredMesh {

// Gives `node` an empty triangle geometry (with 16-bit indices when
// `indexed`) and the vertex-colour material, both owned by the node.
void equip(QSGGeometryNode &node, bool indexed = false);

// `old` when an item's paint node already exists, else a new equipped node.
QSGGeometryNode *node(QSGNode *old = nullptr, bool indexed = false);

} // namespace ColouredMesh
