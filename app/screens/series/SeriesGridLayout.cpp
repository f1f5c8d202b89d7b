/*
 * Works out how many grid columns fit a width and each cell's width.
 */
#include "SeriesGridLayout.h"

#include <algorithm>
#include <cmath>

int SeriesGridLayout::columns(qreal width, qreal minimum, qreal spacing)
{
    if (minimum <= 0)
        return 1;
    // The last column has no gap after it, hence width + spacing: 500, 150, 20 gives 520 / 170 =
    // 3.
    return std::max(1, int(std::floor((width + spacing) / (minimum + spacing))));
}

qreal SeriesGridLayout::cellWidth(qreal width, qreal minimum, qreal maximum, qreal spacing)
{
    const int count = columns(width, minimum, spacing);
    const qreal widened = std::max<qreal>(0, (width - spacing * (count - 1)) / count);
    return maximum > 0 ? std::min(maximum, widened) : widened;
}
