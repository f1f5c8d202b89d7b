/*
 * Computes grid columns for QML: count fits the most columns of at least minimum into width, and
 * width shares out the remaining space, capped at maximum.
 */
#include "AdaptiveColumns.h"

#include <algorithm>
#include <cmath>

int AdaptiveColumns::count(qreal width, qreal minimum, qreal spacing)
{
    if (!(width > 0) || !(minimum > 0))
        return 1;
    // E.g. width 600, minimum 132 and spacing 16 give floor(616 / 148) = 4 columns, each (600 -
    // 48) / 4 = 138 wide.
    return std::max(1, int(std::floor((width + spacing) / (minimum + spacing))));
}

qreal AdaptiveColumns::width(qreal width, qreal minimum, qreal maximum, qreal spacing)
{
    const int columns = count(width, minimum, spacing);
    const qreal share = (width - spacing * (columns - 1)) / columns;
    return std::max<qreal>(0, std::min(maximum, share));
}
