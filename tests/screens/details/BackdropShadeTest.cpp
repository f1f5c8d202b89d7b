#include "app/screens/details/BackdropShade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

const QColor deep(0x05, 0x07, 0x0B);

BackdropShade::Blend opaque(double red, double green, double blue)
{
    return { red, green, blue, 1 };
}

// The blend the grid gives at (x, y) of `size`, interpolated linearly
// across the triangle holding it as the scene graph draws it.
std::optional<BackdropShade::Blend> drawnAt(const QList<BackdropShade::Vertex> &grid,
    const QList<quint16> &triangles, double x, double y)
{
    for (qsizetype i = 0; i + 2 < triangles.size(); i += 3) {
        const BackdropShade::Vertex &a = grid.at(triangles.at(i));
        const BackdropShade::Vertex &b = grid.at(triangles.at(i + 1));
        const BackdropShade::Vertex &c = grid.at(triangles.at(i + 2));
        const double det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::abs(det) < 1e-9)
            continue;
        const double u = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / det;
        const double v = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / det;
        const double w = 1 - u - v;
        if (u < -1e-6 || v < -1e-6 || w < -1e-6) // vertices are floats
            continue;
        const auto mix = [&](double BackdropShade::Blend::*channel) {
            return u * a.shade.*channel + v * b.shade.*channel + w * c.shade.*channel;
        };
        return BackdropShade::Blend { mix(&BackdropShade::Blend::red), mix(&BackdropShade::Blend::green),
            mix(&BackdropShade::Blend::blue), mix(&BackdropShade::Blend::alpha) };
    }
    return std::nullopt;
}

} // namespace

TEST(BackdropShadeTest, TheFourShadesTogetherGiveWhatEachGivesInTurn)
{
    // Worked by hand, layer by layer, over an opaque colour beneath.
    struct Case
    {
        double x, y;
        BackdropShade::Blend beneath, expected;
    };
    const Case cases[] = {
        // Top-left over white: 0.25 black, 0.92 black, 0.025 white sheen.
        { 0, 0, opaque(1, 1, 1), opaque(0.0835, 0.0835, 0.0835) },
        // Mid-height at the trailing edge: only the 0.55 black of the shade.
        { 1, 0.5, opaque(1, 1, 1), opaque(0.45, 0.45, 0.45) },
        // The bottom edge is the background, whatever lies beneath.
        { 0.3, 1, opaque(1, 0, 0), opaque(5 / 255.0, 7 / 255.0, 11 / 255.0) },
        // Within the fade-out over grey: the shade 64 % of the way into the
        // background, 0.82 black across, a 0.0128 sheen and 0.18 background.
        { 0.24, 0.82, opaque(0.5, 0.5, 0.5), opaque(0.027657, 0.029800, 0.034086) },
    };
    for (const Case &c : cases) {
        const BackdropShade::Blend out = BackdropShade::shadeAt(c.x, c.y, deep).applyTo(c.beneath);
        EXPECT_NEAR(out.red, c.expected.red, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(out.green, c.expected.green, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(out.blue, c.expected.blue, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(out.alpha, 1, 1e-9) << c.x << "," << c.y;
    }
}

TEST(BackdropShadeTest, GradientsInterpolatePremultipliedAndHoldBeyondTheirEnds)
{
    const QList<BackdropShade::Stop> stops { { 0.2, QColor::fromRgbF(1, 0, 0, 1) },
        { 0.6, QColor::fromRgbF(0, 0, 1, 0) } };
    struct Case
    {
        double t;
        BackdropShade::Blend expected;
    };
    // A transparent stop brings no colour of its own: no blue half way.
    const Case cases[] = {
        { 0, { 1, 0, 0, 1 } }, { 0.2, { 1, 0, 0, 1 } }, { 0.4, { 0.5, 0, 0, 0.5 } },
        { 0.6, { 0, 0, 0, 0 } }, { 1, { 0, 0, 0, 0 } },
    };
    for (const Case &c : cases) {
        const BackdropShade::Blend at = BackdropShade::gradientAt(stops, c.t);
        EXPECT_NEAR(at.red, c.expected.red, 1e-6) << c.t;
        EXPECT_NEAR(at.blue, c.expected.blue, 1e-6) << c.t;
        EXPECT_NEAR(at.alpha, c.expected.alpha, 1e-6) << c.t;
    }
}

TEST(BackdropShadeTest, TheDrawnGridStaysWithinAFractionOfAColourStep)
{
    const QSizeF size(1280, 700);
    for (const QColor &background : { deep, QColor(0xF4, 0xF1, 0xEA) }) {
        const QList<BackdropShade::Vertex> grid = BackdropShade::grid(size, background);
        const int columns = int(BackdropShade::columns().size());
        ASSERT_EQ(grid.size(), columns * BackdropShade::rows().size());
        const QList<quint16> triangles = BackdropShade::triangles(columns, int(BackdropShade::rows().size()));
        double worst = 0;
        for (int i = 0; i <= 128; ++i) {
            for (int j = 0; j <= 70; ++j) {
                const double x = size.width() * i / 128, y = size.height() * j / 70;
                const std::optional<BackdropShade::Blend> drawn = drawnAt(grid, triangles, x, y);
                ASSERT_TRUE(drawn) << x << "," << y << " is not covered";
                const BackdropShade::Blend exact = BackdropShade::shadeAt(x / size.width(), y / size.height(), background);
                worst = std::max({ worst, std::abs(drawn->red - exact.red), std::abs(drawn->green - exact.green),
                    std::abs(drawn->blue - exact.blue), std::abs(drawn->alpha - exact.alpha) });
            }
        }
        EXPECT_LT(worst, 0.5 / 255) << background.name().toStdString(); // within rounding to 8 bits
    }
}
