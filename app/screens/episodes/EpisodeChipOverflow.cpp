/*
 * Draws a chip when it overlaps the row without crossing the leading margin; uses strips only on a
 * valid, opaque ground.
 */
#include "EpisodeChipOverflow.h"

bool EpisodeChipOverflow::drawn(qreal chipX, qreal chipWidth, qreal viewX, qreal viewWidth, qreal margin)
{
    const bool inRow = chipX + chipWidth > viewX && chipX < viewX + viewWidth;
    return inRow && chipX >= viewX - margin;
}

bool EpisodeChipOverflow::stripsHide(const QColor &ground)
{
    return ground.isValid() && ground.alpha() == 255;
}
