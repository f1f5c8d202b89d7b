#include "app/kit/ShadowRings.h"
#include "app/kit/SoftShadowShape.h"

#include <QSGGeometryNode>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// The opacity the mesh gives at `point` (linear across the triangle that
// holds it, as the GPU draws it); none outside every triangle.
std::optional<double> opacityAt(const ShadowRings::Mesh &mesh, QPointF point)
{
    for (qsizetype i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const ShadowRings::Vertex &a = mesh.vertices.at(mesh.indices.at(i));
        const ShadowRings::Vertex &b = mesh.vertices.at(mesh.indices.at(i + 1));
        const ShadowRings::Vertex &c = mesh.vertices.at(mesh.indices.at(i + 2));
        const double det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::abs(det) < 1e-9)
            continue;
        const double u = ((b.y - c.y) * (point.x() - c.x) + (c.x - b.x) * (point.y() - c.y)) / det;
        const double v = ((c.y - a.y) * (point.x() - c.x) + (a.x - c.x) * (point.y() - c.y)) / det;
        const double w = 1 - u - v;
        if (u >= -1e-6 && v >= -1e-6 && w >= -1e-6)
            return u * a.opacity + v * b.opacity + w * c.opacity;
    }
    return std::nullopt;
}

double signedArea(const ShadowRings::Vertex &a, const ShadowRings::Vertex &b, const ShadowRings::Vertex &c)
{
    return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

} // namespace

TEST(ShadowRingsTest, LayersGrowEvenlyWithTheirRadiusKeptWithinHalfTheShorterSide)
{
    struct Case
    {
        QSizeF size;
        double blur, cornerRadius;
        int layer;
        QRectF rect;
        double radius;
    };
    const Case cases[] = {
        { { 170, 255 }, 12, 10, 0, { -1, -1, 172, 257 }, 11 },
        { { 170, 255 }, 12, 10, 5, { -6, -6, 182, 267 }, 16 },
        { { 170, 255 }, 18, 10, 2, { -4.5, -4.5, 179, 264 }, 14.5 },
        // A round button: radius half its width, each ring stays round.
        { { 28, 28 }, 12, 14, 3, { -4, -4, 36, 36 }, 18 },
        // A radius past half the side is held at half the grown side.
        { { 20, 40 }, 6, 30, 0, { -0.5, -0.5, 21, 41 }, 10.5 },
        { { 100, 50 }, 12, 0, 1, { -2, -2, 104, 54 }, 2 },
    };
    for (const Case &c : cases) {
        const QList<ShadowRings::Layer> layers = ShadowRings::layers(c.size, c.blur, c.cornerRadius, 6);
        ASSERT_EQ(layers.size(), 6);
        EXPECT_EQ(layers.at(c.layer).rect, c.rect) << c.size.width() << "x" << c.size.height() << " #" << c.layer;
        EXPECT_DOUBLE_EQ(layers.at(c.layer).radius, c.radius)
            << c.size.width() << "x" << c.size.height() << " #" << c.layer;
    }
    EXPECT_TRUE(ShadowRings::layers({ 10, 10 }, 12, 4, 0).isEmpty());
}

TEST(ShadowRingsTest, CoverageIsTheOpacityOfOverlappingLayersBlendedInTurn)
{
    for (const double strength : { 0.0, 0.2, 0.32, 0.45, 1.0 }) {
        const double layer = strength / 6;
        double through = 1; // how much of what lies beneath still shows
        for (int covering = 0; covering <= 6; ++covering) {
            EXPECT_NEAR(ShadowRings::coverage(strength, 6, covering), 1 - through, 1e-12)
                << strength << " x" << covering;
            through *= 1 - layer;
        }
    }
    // Strength is held at 1.
    EXPECT_DOUBLE_EQ(ShadowRings::coverage(3.0, 6, 6), ShadowRings::coverage(1.0, 6, 6));
    EXPECT_EQ(ShadowRings::coverage(0.5, 0, 1), 0);
}

TEST(ShadowRingsTest, MeshShowsEachBandAtItsOpacityAndNothingBeyond)
{
    // A poster tile's shadow: 170 x 255, blur 12, six layers one pixel apart.
    const double strength = 0.32;
    const ShadowRings::Mesh mesh = ShadowRings::mesh({ 170, 255 }, 12, 10, 6, strength);
    ASSERT_FALSE(mesh.indices.isEmpty());
    ASSERT_EQ(mesh.indices.size() % 3, 0);
    for (const quint16 index : mesh.indices)
        ASSERT_LT(index, mesh.vertices.size());

    struct Probe
    {
        QPointF at;
        int covering; // layers over that point
    };
    const Probe probes[] = {
        { { 85, 127 }, 6 }, { { 0.5, 127 }, 6 }, { { -1.5, 127 }, 5 }, { { -3.5, 127 }, 3 },
        { { -5.5, 127 }, 1 }, { { 85, -2.5 }, 4 }, { { 85, 259.5 }, 2 }, { { 174.5, 30 }, 2 },
        // Past the corner's curve of the outermost layer, inside its box.
        { { -4.5, -4.5 }, 0 }, { { -7, 127 }, 0 },
    };
    for (const Probe &probe : probes) {
        const std::optional<double> opacity = opacityAt(mesh, probe.at);
        const double expected = ShadowRings::coverage(strength, 6, probe.covering);
        if (probe.covering == 0)
            EXPECT_TRUE(!opacity || *opacity < 1e-6) << probe.at.x() << "," << probe.at.y();
        else
            EXPECT_NEAR(opacity.value_or(-1), expected, 1e-5) << probe.at.x() << "," << probe.at.y();
    }
}

TEST(ShadowRingsTest, MeshTrianglesNeitherOverlapNorLeaveGaps)
{
    struct Case
    {
        QSizeF size;
        double blur, cornerRadius;
    };
    // Narrow bands (blur 6: half-pixel steps) and round shapes included.
    const Case cases[] = { { { 170, 255 }, 12, 10 }, { { 28, 28 }, 12, 14 }, { { 300, 60 }, 30, 16 },
        { { 80, 40 }, 6, 12 }, { { 60, 60 }, 10, 0 } };
    for (const Case &c : cases) {
        const ShadowRings::Mesh mesh = ShadowRings::mesh(c.size, c.blur, c.cornerRadius, 6, 0.5);
        double total = 0;
        bool flipped = false;
        for (qsizetype i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const double area = signedArea(mesh.vertices.at(mesh.indices.at(i)),
                mesh.vertices.at(mesh.indices.at(i + 1)), mesh.vertices.at(mesh.indices.at(i + 2)));
            flipped = flipped || area < -1e-6;
            total += area;
        }
        // The outermost outline (the last 4 x points vertices) bounds the
        // whole shadow: the triangles cover exactly its area.
        const ShadowRings::Layer outer = ShadowRings::layers(c.size, c.blur, c.cornerRadius, 6).last();
        const int count = 4 * ShadowRings::cornerPoints(outer.radius);
        double outline = 0;
        const qsizetype first = mesh.vertices.size() - count;
        for (int i = 0; i < count; ++i) {
            const ShadowRings::Vertex &a = mesh.vertices.at(first + i);
            const ShadowRings::Vertex &b = mesh.vertices.at(first + (i + 1) % count);
            outline += (a.x * b.y - b.x * a.y) / 2;
            EXPECT_EQ(a.opacity, 0.0f);
        }
        EXPECT_FALSE(flipped) << c.size.width() << "x" << c.size.height();
        EXPECT_NEAR(total, outline, outline * 1e-5) << c.size.width() << "x" << c.size.height();
    }
}

TEST(ShadowRingsTest, NoMeshForAnEmptyShape)
{
    EXPECT_TRUE(ShadowRings::mesh({ 0, 40 }, 12, 10, 6, 0.5).indices.isEmpty());
    EXPECT_TRUE(ShadowRings::mesh({ 40, 40 }, 12, 10, 0, 0.5).indices.isEmpty());
}

namespace {

// Reaches the node the item hands to the scene graph.
struct ShapeNode : SoftShadowShape
{
    using SoftShadowShape::updatePaintNode;
};

} // namespace

TEST(SoftShadowShapeTest, DrawsTheMeshInTheColourPremultipliedWithItsAlphaAsStrength)
{
    struct Case
    {
        QColor color;
        double strength;
    };
    // The colour's own alpha weakens the shadow as a lower strength would.
    const Case cases[] = { { QColor(255, 0, 0), 0.6 }, { QColor(255, 0, 0, 128), 0.6 }, { QColor(0, 128, 255), 0.3 } };
    for (const Case &c : cases) {
        ShapeNode shape;
        shape.setSize({ 100, 60 });
        shape.setColor(c.color);
        shape.setStrength(c.strength);
        std::unique_ptr<QSGNode> node(shape.updatePaintNode(nullptr, nullptr));
        auto *geometryNode = dynamic_cast<QSGGeometryNode *>(node.get());
        ASSERT_NE(geometryNode, nullptr);
        const QSGGeometry *geometry = geometryNode->geometry();
        const ShadowRings::Mesh mesh
            = ShadowRings::mesh({ 100, 60 }, shape.blur(), shape.cornerRadius(), 6, c.strength * c.color.alphaF());
        ASSERT_EQ(geometry->vertexCount(), mesh.vertices.size());
        ASSERT_EQ(geometry->indexCount(), mesh.indices.size());
        // The first vertex is the centre of the core, under all six layers.
        const QSGGeometry::ColoredPoint2D centre = geometry->vertexDataAsColoredPoint2D()[0];
        const double alpha = ShadowRings::coverage(c.strength * c.color.alphaF(), 6, 6);
        EXPECT_NEAR(centre.a, alpha * 255, 0.51) << c.color.name(QColor::HexArgb).toStdString();
        EXPECT_NEAR(centre.r, c.color.red() * alpha, 0.51) << c.color.name(QColor::HexArgb).toStdString();
        EXPECT_NEAR(centre.g, c.color.green() * alpha, 0.51) << c.color.name(QColor::HexArgb).toStdString();
        EXPECT_NEAR(centre.b, c.color.blue() * alpha, 0.51) << c.color.name(QColor::HexArgb).toStdString();
        EXPECT_EQ(centre.x, 50);
        EXPECT_EQ(centre.y, 30);
    }
    // Nothing to draw for an item of no size.
    ShapeNode empty;
    EXPECT_EQ(empty.updatePaintNode(nullptr, nullptr), nullptr);
}
