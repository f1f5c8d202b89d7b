/*
 * Pure arithmetic behind a recycled tile grid. slotCount sizes a fixed set of slots from the
 * window height. windowStart picks the first entry those slots cover as the window scrolls, and
 * entryOfSlot maps each slot to its entry modulo the slot total. A bad column count, height or
 * entry count gives 0 or -1, so nothing divides by zero.
 */
#include "ListGridSlots.h"

#include <algorithm>
#include <cmath>

namespace {

// For example, a window 500 tall over rows 200 tall gives ceil(2.5) = 3 rows, plus 3, so 6 slot
// rows.
int rowsOfSlots(qreal viewHeight, qreal cellHeight)
{
    // Those the window can show at once (one cut at each edge), one above
    // and one below.
    return int(std::ceil(std::max<qreal>(0, viewHeight) / cellHeight)) + 3;
}

} // namespace

int ListGridSlots::slotCount(int columns, qreal viewHeight, qreal cellHeight)
{
    if (columns < 1 || !(cellHeight > 0))
        return 0;
    return rowsOfSlots(viewHeight, cellHeight) * columns;
}

int ListGridSlots::windowStart(qreal viewTop, qreal viewHeight, qreal cellHeight, int columns, int count)
{
    if (columns < 1 || !(cellHeight > 0) || count <= 0)
        return -1;
    const int rows = (count + columns - 1) / columns;
    const qreal gridHeight = rows * cellHeight;
    const qreal margin = std::max<qreal>(0, viewHeight);
    // Beyond a window's height of margin on either side, the slots stop following the grid.
    if (viewTop + viewHeight < -margin || viewTop > gridHeight + margin)
        return -1;
    const int slotRows = rowsOfSlots(viewHeight, cellHeight);
    const int lastFirstRow = std::max(0, rows - slotRows);
    // Starts one row above the window's top row, clamped so the slots never run past the last row;
    // viewTop 450 with cellHeight 200 gives row 2 - 1 = 1.
    const int firstRow = std::clamp(int(std::floor(viewTop / cellHeight)) - 1, 0, lastFirstRow);
    return firstRow * columns;
}

qreal ListGridSlots::gridHeight(int count, int columns, qreal tileHeight, qreal rowSpacing)
{
    if (count <= 0 || columns < 1)
        return 0;
    const int rows = (count + columns - 1) / columns;
    return rows * tileHeight + (rows - 1) * rowSpacing;
}

int ListGridSlots::entryOfSlot(int slot, int slotTotal, int start, int count)
{
    if (start < 0 || slotTotal <= 0 || slot < 0 || slot >= slotTotal)
        return -1;
    // The double modulo keeps the offset non-negative for slots numbered below start; start 8,
    // total 6, slot 1 gives (1 - 8) % 6 = -1, then 5, so entry 13, and 13 % 6 = 1.
    const int entry = start + ((slot - start) % slotTotal + slotTotal) % slotTotal;
    return entry < count ? entry : -1;
}
