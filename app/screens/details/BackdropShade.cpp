/*
 * Composes the four shading layers into one premultiplied blend per grid vertex and draws the grid
 * as one indexed coloured triangle mesh. updatePaintNode takes its vertices from grid(), which
 * places columns() by rows() points and shades each with shadeAt; shadeAt samples each layer's
 * gradient with gradientAt and stacks the samples with Blend::then. The index list comes from
 * triangles(). setBackground and size changes only schedule update(), and each updatePaintNode
 * call rebuilds the whole mesh.
 */
#include "BackdropShade.h"

#include "BackdropFade.h"

#include "app/kit/ColouredMesh.h"

#include <QSGGeometryNode>

#include <algorithm>

namespace {

QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Vertical shade into the background colour.
QList<BackdropShade::Stop> verticalShade(const QColor &background)
{
    return { { 0.0, black(0.25) }, { 0.5, black(0.55) }, { 1.0, background } };
}

// Horizontal shade, darkest at the leading edge.
const QList<BackdropShade::Stop> &horizontalShade()
{
    static const QList<BackdropShade::Stop> stops { { 0.0, black(0.92) }, { 0.24, black(0.82) },
        { 0.44, black(0.58) }, { 0.62, black(0.32) }, { 0.80, black(0.12) }, { 1.0, black(0) } };
    return stops;
}

const QList<BackdropShade::Stop> &sheen()
{
    static const QList<BackdropShade::Stop> stops { { 0.0, white(0.025) }, { 0.5, black(0) },
        { 1.0, white(0.02) } };
    return stops;
}

// The background shows through more and more below 70 % of the height and
// wholly at the bottom edge.
QList<BackdropShade::Stop> fadeOut(const QColor &background)
{
    QList<BackdropShade::Stop> stops;
    // Samples BackdropFade::opacityAt at its own stop positions, so this layer and a page laying
    // its background by opacityAt fade alike.
    for (const double position : { BackdropFade::start(), 0.82, 0.94, 1.0 })
        stops.append({ position, withAlpha(background, BackdropFade::opacityAt(position)) });
    return stops;
}

// Each span between stops split in this many parts: enough for linear
// interpolation of the products of shades to stay well within a colour step.
constexpr int splits = 4;

// Output has (n - 1) * 4 + 1 positions. Example: {0, 0.5} becomes 0, 0.125, 0.25, 0.375, 0.5.
// Needs at least one stop, since last() is read.
QList<double> splitStops(const QList<double> &stops)
{
    QList<double> result;
    for (qsizetype i = 0; i + 1 < stops.size(); ++i)
        for (int part = 0; part < splits; ++part)
            result.append(stops.at(i) + (stops.at(i + 1) - stops.at(i)) * part / splits);
    result.append(stops.last());
    return result;
}

} // namespace

BackdropShade::Blend BackdropShade::Blend::then(const Blend &over) const
{
    // Premultiplied "over": what lies beneath shows through by 1 minus the top alpha, and the
    // top's colour is added as is.
    const double through = 1 - over.alpha;
    return { red * through + over.red, green * through + over.green, blue * through + over.blue,
        alpha * through + over.alpha };
}

BackdropShade::Blend BackdropShade::Blend::applyTo(const Blend &beneath) const
{
    return beneath.then(*this);
}

BackdropShade::Blend BackdropShade::gradientAt(const QList<Stop> &stops, double t)
{
    const auto premultiplied = [](const QColor &c) {
        return Blend { c.redF() * c.alphaF(), c.greenF() * c.alphaF(), c.blueF() * c.alphaF(), c.alphaF() };
    };
    // No stops gives a fully transparent blend, all zeros.
    if (stops.isEmpty())
        return {};
    if (t <= stops.first().position)
        return premultiplied(stops.first().color);
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const Stop &to = stops.at(i);
        if (t > to.position)
            continue;
        const Stop &from = stops.at(i - 1);
        const double span = to.position - from.position;
        // Two stops at the same position have no span; f = 1 takes the later stop's colour.
        const double f = span > 0 ? (t - from.position) / span : 1;
        const Blend a = premultiplied(from.color), b = premultiplied(to.color);
        // Interpolates premultiplied values, not straight colours, so a stop with alpha 0 adds no
        // colour of its own.
        return { a.red + (b.red - a.red) * f, a.green + (b.green - a.green) * f,
            a.blue + (b.blue - a.blue) * f, a.alpha + (b.alpha - a.alpha) * f };
    }
    return premultiplied(stops.last().color);
}

BackdropShade::Blend BackdropShade::shadeAt(double x, double y, const QColor &background)
{
    // The order fixes the stacking: vertical shade at the bottom, the fade on top.
    return gradientAt(verticalShade(background), y)
        .then(gradientAt(horizontalShade(), x))
        .then(gradientAt(sheen(), y))
        .then(gradientAt(fadeOut(background), y));
}

QList<double> BackdropShade::columns()
{
    QList<double> stops;
    for (const Stop &stop : horizontalShade())
        stops.append(stop.position);
    return splitStops(stops);
}

QList<double> BackdropShade::rows()
{
    // Includes 0.5, where the vertical shade and the sheen have a stop, and the fade's stops 0.70,
    // 0.82, 0.94 and 1.0, so every gradient breakpoint falls on a row. Six positions give 21 rows.
    return splitStops({ 0.0, 0.5, 0.70, 0.82, 0.94, 1.0 });
}

QList<BackdropShade::Vertex> BackdropShade::grid(const QSizeF &size, const QColor &background)
{
    const QList<double> xs = columns(), ys = rows();
    QList<Vertex> vertices;
    vertices.reserve(xs.size() * ys.size());
    for (const double y : ys)
        for (const double x : xs)
            vertices.append({ float(x * size.width()), float(y * size.height()), shadeAt(x, y, background) });
    return vertices;
}

QList<quint16> BackdropShade::triangles(int columnCount, int rowCount)
{
    QList<quint16> indices;
    // Vertices are stored row by row, so the vertex at (row, column) sits at row * columnCount +
    // column. With 21 by 21 vertices the largest index is 440, well inside quint16.
    const auto at = [columnCount](int row, int column) { return quint16(row * columnCount + column); };
    for (int row = 0; row + 1 < rowCount; ++row) {
        for (int column = 0; column + 1 < columnCount; ++column) {
            // Each cell is split along its diagonal from top-right to bottom-left into two
            // triangles, six indices per cell.
            indices << at(row, column) << at(row, column + 1) << at(row + 1, column);
            indices << at(row + 1, column) << at(row, column + 1) << at(row + 1, column + 1);
        }
    }
    return indices;
}

BackdropShade::BackdropShade(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void BackdropShade::setBackground(const QColor &color)
{
    // An unchanged colour neither repaints nor signals.
    if (m_background == color)
        return;
    m_background = color;
    update();
    emit backgroundChanged();
}

void BackdropShade::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Moving the item keeps its mesh; only a new size changes the vertex positions.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *BackdropShade::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // An empty size draws nothing: the old node is deleted and none is returned.
    if (size().isEmpty()) {
        delete old;
        return nullptr;
    }
    const QList<Vertex> vertices = grid(size(), m_background);
    const int columnCount = int(columns().size());
    // The row count follows from grid's vertex count divided by the columns; the index count below
    // must match triangles().
    const int rowCount = int(vertices.size()) / columnCount;
    QSGGeometryNode *node = ColouredMesh::node(old, true);
    QSGGeometry *geometry = node->geometry();
    geometry->allocate(int(vertices.size()), (columnCount - 1) * (rowCount - 1) * 6);
    QSGGeometry::ColoredPoint2D *points = geometry->vertexDataAsColoredPoint2D();
    // Converts each premultiplied channel from 0..1 to a byte, rounding and clamping out-of-range
    // values.
    const auto channel = [](double value) { return uchar(std::clamp(qRound(value * 255), 0, 255)); };
    for (const Vertex &vertex : vertices)
        (points++)->set(vertex.x, vertex.y, channel(vertex.shade.red), channel(vertex.shade.green),
            channel(vertex.shade.blue), channel(vertex.shade.alpha));
    const QList<quint16> indices = triangles(columnCount, rowCount);
    std::copy(indices.cbegin(), indices.cend(), geometry->indexDataAsUShort());
    // Without marking the geometry dirty, the scene graph would keep drawing the previous
    // vertices.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
