#include "ShadowRings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ShadowRings {

QList<Layer> layers(const QSizeF &size, double blur, double cornerRadius, int rings)
{
    QList<Layer> result;
    if (rings <= 0)
        return result;
    result.reserve(rings);
    for (int k = 0; k < rings; ++k) {
        const double grow = blur * (k + 1) / rings;
        const QRectF rect(-grow / 2, -grow / 2, size.width() + grow, size.height() + grow);
        const double radius = std::clamp(cornerRadius + grow / 2, 0.0,
            std::max(0.0, std::min(rect.width(), rect.height()) / 2));
        result.append({ rect, radius });
    }
    return result;
}

double coverage(double strength, int rings, int covering)
{
    if (rings <= 0 || covering <= 0)
        return 0;
    return 1 - std::pow(1 - std::clamp(strength, 0.0, 1.0) / rings, covering);
}

int cornerPoints(double radius)
{
    return std::clamp(int(std::ceil(radius * std::numbers::pi / 2 / 3)), 1, 24) + 1;
}

namespace {

// The outline of `layer` moved outwards by `offset` (inwards when
// negative), clockwise from the top-left corner, `points` per corner.
void addOutline(QList<Vertex> &vertices, const Layer &layer, double offset, int points, float opacity)
{
    const QRectF rect = layer.rect.adjusted(-offset, -offset, offset, offset);
    const double radius = std::max(0.0, layer.radius + offset);
    const double centres[4][2] = {
        { rect.left() + radius, rect.top() + radius },
        { rect.right() - radius, rect.top() + radius },
        { rect.right() - radius, rect.bottom() - radius },
        { rect.left() + radius, rect.bottom() - radius },
    };
    for (int corner = 0; corner < 4; ++corner) {
        const double start = std::numbers::pi * (1 + corner * 0.5);
        for (int i = 0; i < points; ++i) {
            const double angle = start + (points > 1 ? std::numbers::pi / 2 * i / (points - 1) : 0);
            vertices.append({ float(centres[corner][0] + radius * std::cos(angle)),
                float(centres[corner][1] + radius * std::sin(angle)), opacity });
        }
    }
}

void addStrip(QList<quint16> &indices, int inner, int outer, int count)
{
    for (int i = 0; i < count; ++i) {
        const int next = (i + 1) % count;
        indices << quint16(inner + i) << quint16(outer + i) << quint16(inner + next);
        indices << quint16(inner + next) << quint16(outer + i) << quint16(outer + next);
    }
}

} // namespace

Mesh mesh(const QSizeF &size, double blur, double cornerRadius, int rings, double strength)
{
    Mesh result;
    const QList<Layer> all = layers(size, blur, cornerRadius, rings);
    if (all.isEmpty() || size.isEmpty())
        return result;
    const int points = cornerPoints(all.last().radius);
    const int count = 4 * points;
    // Half the softened edge: half a pixel, or half the gap between layers
    // when that is narrower, so edges never cross.
    const double half = std::min(0.5, std::max(0.0, blur) / rings / 4);

    // The fan over the innermost layer.
    const float core = float(coverage(strength, rings, rings));
    const QPointF centre = all.first().rect.center();
    result.vertices.append({ float(centre.x()), float(centre.y()), core });
    addOutline(result.vertices, all.first(), -half, points, core);
    for (int i = 0; i < count; ++i)
        result.indices << 0 << quint16(1 + i) << quint16(1 + (i + 1) % count);

    int inner = 1;
    for (int k = 0; k < rings; ++k) {
        // Across the edge of layer k: from the opacity inside it to the
        // opacity of the band outside it.
        const float outside = float(coverage(strength, rings, rings - k - 1));
        const int outer = int(result.vertices.size());
        addOutline(result.vertices, all.at(k), half, points, outside);
        addStrip(result.indices, inner, outer, count);
        inner = outer;
        if (k + 1 < rings) {
            // The band up to the next layer's edge.
            const int next = int(result.vertices.size());
            addOutline(result.vertices, all.at(k + 1), -half, points, outside);
            addStrip(result.indices, inner, next, count);
            inner = next;
        }
    }
    return result;
}

} // namespace ShadowRings
