/*
 * Maps a vertical position on the backdrop to a fade opacity by linear interpolation between four
 * fixed stops, and cuts the fading part into equal bands; both are pure functions of their
 * arguments.
 */
#include "BackdropFade.h"

#include <QList>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {

// (position, opacity): the fade's stops.
const QList<QPointF> &stops()
{
    static const QList<QPointF> all { { BackdropFade::start(), 0.0 }, { 0.82, 0.18 }, { 0.94, 0.70 }, { 1.0, 1.0 } };
    return all;
}

} // namespace

double BackdropFade::opacityAt(double y)
{
    const QList<QPointF> &all = stops();
    // The negated test also catches NaN, which gets the first stop's opacity, 0.
    if (!(y > all.first().x()))
        return all.first().y();
    for (qsizetype i = 1; i < all.size(); ++i) {
        if (y > all.at(i).x())
            continue;
        const QPointF from = all.at(i - 1), to = all.at(i);
        return from.y() + (to.y() - from.y()) * (y - from.x()) / (to.x() - from.x());
    }
    return all.last().y();
}

int BackdropFade::bandTop(double height, int index, int count)
{
    if (count <= 0 || !(height > 0))
        return 0;
    // The index is clamped to 0..count. Example: height 400, band 1 of 3 gives fraction 0.70 +
    // 0.30 * 1 / 3 = 0.80, so the top is 320.
    const double fraction = start() + (1 - start()) * std::clamp(index, 0, count) / count;
    return int(std::lround(height * fraction));
}
