/*
 * Checks the vertex lists FallbackArtGradient builds for artwork placeholders: a six-vertex
 * diagonal running from the top-left to the bottom-right corner, and a glow spreading from the
 * top-right corner in triangles. Vertices are found by position and their colours compared within
 * about one 8-bit step.
 */
#include "app/screens/details/FallbackArtGradient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Vertex = FallbackArtGradient::Vertex;

// Gives the colour of the first vertex within 1e-6 of the point, or an invalid QColor when none
// lies there, which expectColour then rejects.
QColor colourAt(const QList<Vertex> &vertices, QPointF point)
{
    for (const Vertex &vertex : vertices) {
        if (std::hypot(vertex.point.x() - point.x(), vertex.point.y() - point.y()) < 1e-6)
            return vertex.color;
    }
    return {};
}

// 0.004 is about one step of 1/255 in each channel.
void expectColour(const QColor &actual, const QColor &expected)
{
    ASSERT_TRUE(actual.isValid());
    EXPECT_NEAR(actual.redF(), expected.redF(), 0.004);
    EXPECT_NEAR(actual.greenF(), expected.greenF(), 0.004);
    EXPECT_NEAR(actual.blueF(), expected.blueF(), 0.004);
    EXPECT_NEAR(actual.alphaF(), expected.alphaF(), 0.004);
}

TEST(FallbackArtGradientTest, TheDiagonalRunsFromTheTopLeftToTheBottomRightCorner)
{
    const QColor from(0x10, 0x26, 0x2D);
    const QColor to(Qt::black);
    const struct
    {
        QSizeF size;
        // The corner (w, 0) projected onto the diagonal from (0, 0) to (w, h) lies at w²/(w²+h²);
        // for 100 by 100 that is 0.5.
        double topRight; // where the top-right corner lies along the diagonal
    } cases[] = {
        { { 1280, 700 }, 1280.0 * 1280 / (1280.0 * 1280 + 700 * 700) },
        { { 260, 390 }, 260.0 * 260 / (260.0 * 260 + 390 * 390) },
        { { 100, 100 }, 0.5 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        const QList<Vertex> vertices = FallbackArtGradient::diagonal(c.size, from, to);
        ASSERT_EQ(vertices.size(), 6);
        expectColour(colourAt(vertices, { 0, 0 }), from);
        expectColour(colourAt(vertices, { c.size.width(), c.size.height() }), to);
        // Because the end colour is black, a point t along the diagonal is just the start colour
        // scaled by 1 - t, fully opaque.
        const auto between = [&](double t) {
            return QColor::fromRgbF(from.redF() * (1 - t), from.greenF() * (1 - t), from.blueF() * (1 - t));
        };
        expectColour(colourAt(vertices, { c.size.width(), 0 }), between(c.topRight));
        // The two other corners' positions along the diagonal add up to 1, so the bottom-left lies
        // at 1 - topRight.
        expectColour(colourAt(vertices, { 0, c.size.height() }), between(1 - c.topRight));
    }
}

TEST(FallbackArtGradientTest, TheGlowFadesFromTheFocalCircleToNothingAtItsRadius)
{
    const QColor glow = QColor::fromRgbF(0x22 / 255.0, 0xB8 / 255.0, 0xD4 / 255.0, 0.24);
    const QSizeF size(1280, 700);
    // 20 is the radius of the focal circle, where the glow is whole, and 560 the radius where it
    // has faded out.
    const QList<Vertex> vertices = FallbackArtGradient::glow(size, glow, 20, 560);
    ASSERT_FALSE(vertices.isEmpty());
    ASSERT_EQ(vertices.size() % 3, 0);
    const QPointF corner(1280, 0);
    bool reachesLeft = false, reachesDown = false;
    for (const Vertex &vertex : vertices) {
        const double distance = std::hypot(vertex.point.x() - corner.x(), vertex.point.y() - corner.y());
        // Only the quarter towards the item, and only these three circles.
        EXPECT_LE(vertex.point.x(), corner.x() + 1e-6);
        EXPECT_GE(vertex.point.y(), -1e-6);
        // Every vertex must be the corner itself, on the focal circle or on the outer one; any
        // other distance fails.
        if (distance < 1e-6 || std::abs(distance - 20) < 1e-6)
            expectColour(vertex.color, glow);
        else if (std::abs(distance - 560) < 1e-6)
            EXPECT_EQ(vertex.color.alpha(), 0);
        else
            ADD_FAILURE() << "a vertex at " << distance << " from the corner";
        // Vertices at x = 720 and y = 560 show the outer circle reaches its full radius along both
        // edges away from the corner.
        reachesLeft = reachesLeft || std::abs(vertex.point.x() - (1280 - 560)) < 1e-6;
        reachesDown = reachesDown || std::abs(vertex.point.y() - 560) < 1e-6;
    }
    EXPECT_TRUE(reachesLeft);
    EXPECT_TRUE(reachesDown);

    // A transparent glow colour gives no vertices at all.
    EXPECT_TRUE(FallbackArtGradient::glow(size, Qt::transparent, 20, 560).isEmpty());
}

} // namespace
