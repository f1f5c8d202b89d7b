/*
 * Paints the fallback artwork's backdrop on the scene graph as triangles with a colour at each
 * vertex. diagonal() builds two triangles for the corner-to-corner gradient, and glow() builds a
 * wedge and a ring for the corner glow. fill() copies either list into a geometry node as
 * premultiplied colours. Every property setter and every size change request a repaint, and
 * updatePaintNode rebuilds both vertex lists from the current properties each time.
 */
#include "FallbackArtGradient.h"

#include "app/kit/ColouredMesh.h"

#include <QSGGeometryNode>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Each segment spans 90/48 = 1.875 degrees, so the arcs look round at the default 560-point
// radius.
constexpr int glowSegments = 48; // over the quarter circle

QColor mix(const QColor &from, const QColor &to, qreal t)
{
    // Premultiplied, as the renderer blends vertex colours.
    const auto channel = [t](qreal a, qreal b) { return a + (b - a) * t; };
    // Worked case: opaque red to fully transparent at t = 0.5 gives alpha 0.5 and premultiplied
    // red 0.5, returned as red 1.0 at half alpha, so a fade keeps its hue instead of darkening.
    const qreal alpha = channel(from.alphaF(), to.alphaF());
    const qreal r = channel(from.redF() * from.alphaF(), to.redF() * to.alphaF());
    const qreal g = channel(from.greenF() * from.alphaF(), to.greenF() * to.alphaF());
    const qreal b = channel(from.blueF() * from.alphaF(), to.blueF() * to.alphaF());
    // A zero alpha would divide by zero, so a fully transparent colour is returned instead.
    if (alpha <= 0)
        return QColor::fromRgbF(0, 0, 0, 0);
    return QColor::fromRgbF(float(r / alpha), float(g / alpha), float(b / alpha), float(alpha));
}

// Resizes the node's geometry to the vertex count and writes each vertex with its colour
// premultiplied and rounded to bytes, e.g. white at alpha 0.5 becomes 128,128,128,128. The node
// must already carry a geometry of coloured points.
void fill(QSGGeometryNode *node, const QList<FallbackArtGradient::Vertex> &vertices)
{
    QSGGeometry *geometry = node->geometry();
    geometry->allocate(int(vertices.size()));
    QSGGeometry::ColoredPoint2D *out = geometry->vertexDataAsColoredPoint2D();
    for (const FallbackArtGradient::Vertex &vertex : vertices) {
        const QColor &c = vertex.color;
        const qreal a = c.alphaF();
        (out++)->set(float(vertex.point.x()), float(vertex.point.y()), uchar(std::lround(c.redF() * a * 255)),
            uchar(std::lround(c.greenF() * a * 255)), uchar(std::lround(c.blueF() * a * 255)),
            uchar(std::lround(a * 255)));
    }
    // Without marking the geometry dirty, the renderer keeps drawing the old vertices.
    node->markDirty(QSGNode::DirtyGeometry);
}

} // namespace

FallbackArtGradient::FallbackArtGradient(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the item gets no updatePaintNode calls and draws nothing.
    setFlag(ItemHasContents, true);
}

// Shared by the three colour setters: an equal value changes nothing; otherwise one
// appearanceChanged serves all five properties, followed by a repaint request.
void FallbackArtGradient::setColor(QColor &member, const QColor &color)
{
    if (member == color)
        return;
    member = color;
    emit appearanceChanged();
    update();
}

// As setColor, but compared fuzzily so that tiny floating-point differences do not repaint.
void FallbackArtGradient::setReal(qreal &member, qreal value)
{
    if (qFuzzyCompare(member, value))
        return;
    member = value;
    emit appearanceChanged();
    update();
}

void FallbackArtGradient::setFromColor(const QColor &color) { setColor(m_from, color); }
void FallbackArtGradient::setToColor(const QColor &color) { setColor(m_to, color); }
void FallbackArtGradient::setGlowColor(const QColor &color) { setColor(m_glow, color); }
void FallbackArtGradient::setGlowRadius(qreal radius) { setReal(m_glowRadius, radius); }
void FallbackArtGradient::setFocalRadius(qreal radius) { setReal(m_focalRadius, radius); }

void FallbackArtGradient::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a size change alters the vertices, which are in item coordinates; a move needs no
    // repaint.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QList<FallbackArtGradient::Vertex> FallbackArtGradient::diagonal(
    const QSizeF &size, const QColor &from, const QColor &to)
{
    const qreal w = std::max<qreal>(0, size.width());
    const qreal h = std::max<qreal>(0, size.height());
    // A corner's colour is taken at its projection onto the diagonal. With w = 300 and h = 100,
    // lengthSquared is 100000, so top-right sits at 90000/100000 = 0.9 and bottom-left at 0.1.
    // Negative sizes count as zero, and a zero size puts every corner at 0.
    const qreal lengthSquared = w * w + h * h;
    // Where a corner lies along the diagonal, from 0 (top-left) to 1.
    const auto at = [&](qreal x, qreal y) {
        return lengthSquared > 0 ? std::clamp((x * w + y * h) / lengthSquared, 0.0, 1.0) : 0.0;
    };
    const Vertex topLeft { { 0, 0 }, from };
    const Vertex topRight { { w, 0 }, mix(from, to, at(w, 0)) };
    const Vertex bottomRight { { w, h }, to };
    const Vertex bottomLeft { { 0, h }, mix(from, to, at(0, h)) };
    // Two triangles of three vertices each, both sharing the top-left to bottom-right diagonal.
    return { topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft };
}

QList<FallbackArtGradient::Vertex> FallbackArtGradient::glow(
    const QSizeF &size, const QColor &glow, qreal focal, qreal radius)
{
    QList<Vertex> vertices;
    // No glow is built for a transparent colour or a non-positive radius, so the child node gets
    // no vertices.
    if (glow.alpha() == 0 || radius <= 0)
        return vertices;
    // The glow centres on the top-right corner; a negative width is taken as zero.
    const QPointF centre(std::max<qreal>(0, size.width()), 0);
    const QColor clear = QColor::fromRgbF(0, 0, 0, 0);
    // Keeping focal within 0..radius stops the ring from turning inside out.
    focal = std::clamp<qreal>(focal, 0, radius);
    // From pointing left (along the top edge) to pointing down (along the
    // right edge), y growing downwards.
    const auto point = [&](qreal r, int step) {
        // Step 0 gives angle π, pointing left from the corner, and step 48 gives π/2, pointing
        // down, so the segments sweep the quarter that lies inside the item.
        const qreal angle = std::numbers::pi - std::numbers::pi / 2 * step / glowSegments;
        return centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    };
    // At most nine vertices per segment: three for the solid wedge out to focal and six for the
    // ring quad.
    vertices.reserve(glowSegments * 9);
    for (int i = 0; i < glowSegments; ++i) {
        // With focal at zero the wedge has no area and is skipped; the ring then starts at the
        // corner itself.
        if (focal > 0)
            vertices << Vertex { centre, glow } << Vertex { point(focal, i), glow }
                     << Vertex { point(focal, i + 1), glow };
        const Vertex innerA { point(focal, i), glow };
        const Vertex innerB { point(focal, i + 1), glow };
        const Vertex outerA { point(radius, i), clear };
        const Vertex outerB { point(radius, i + 1), clear };
        // The ring quad runs from the solid colour on the inner arc to transparent on the outer
        // arc, so vertex interpolation produces the fade.
        vertices << innerA << outerA << outerB << innerA << outerB << innerB;
    }
    return vertices;
}

QSGNode *FallbackArtGradient::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // The diagonal gradient is the node itself, the glow its one child.
    auto *base = static_cast<QSGGeometryNode *>(old);
    // Made once on the first call, when old is null, and reused afterwards. A child draws after
    // its parent, so the glow lands over the gradient.
    if (!base) {
        base = ColouredMesh::node();
        base->appendChildNode(ColouredMesh::node());
    }
    fill(base, diagonal(size(), m_from, m_to));
    fill(static_cast<QSGGeometryNode *>(base->firstChild()), glow(size(), m_glow, m_focalRadius, m_glowRadius));
    return base;
}
