#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

// The shape of a soft shadow behind a rounded rectangle: `rings` layers of
// equal opacity (strength / rings), each grown by blur * (k + 1) / rings
// (half on each side) with its corner radius grown by half as much, the
// radius kept within half the shorter side. Where m layers overlap, the
// shadow shows as one layer of opacity 1 - (1 - strength / rings)^m, so the
// whole shadow is drawn in one pass as nested bands of those opacities,
// each edge softened over one pixel (less where bands are narrower).
namespace ShadowRings {

struct Layer
{
    QRectF rect; // in the coordinates of the shadowed rectangle
    double radius = 0;
};

// Innermost first.
QList<Layer> layers(const QSizeF &size, double blur, double cornerRadius, int rings);

// The opacity of `covering` overlapping layers of opacity strength / rings.
double coverage(double strength, int rings, int covering);

struct Vertex
{
    float x = 0;
    float y = 0;
    float opacity = 0;
};

struct Mesh
{
    QList<Vertex> vertices;
    QList<quint16> indices; // triangles
};

// The bands as triangles: a fan over the innermost layer, then a strip per
// edge and per band outwards, ending at opacity 0 past the outermost edge.
Mesh mesh(const QSizeF &size, double blur, double cornerRadius, int rings, double strength);

// Points per rounded corner for a corner of that radius (about one every
// three pixels of arc).
int cornerPoints(double radius);

} // namespace ShadowRings
