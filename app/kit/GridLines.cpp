/*
 * Computes grid positions and the inset that makes a line end on a rounded corner, and appends the
 * lines to a painter path; the two path helpers and GridLinesItem all take their positions from
 * positions.
 */
#include "GridLines.h"

#include <algorithm>
#include <cmath>

namespace GridLines {

namespace {
constexpr double kMaxLines = 100000;
}

QList<double> positions(double start, double end, double step)
{
    QList<double> all;
    if (step == 0 || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end))
        return all;
    // A grid finer than this is a caller's mistake, never drawn.
    if (std::abs((end - start) / step) > kMaxLines)
        return all;
    // The step's sign picks which way passes end. Example: 0 to 10 by 4 gives 0, 4, 8; 12 passes
    // 10 and is dropped, while with end 8 the 8 is kept by equality.
    const bool upwards = step > 0;
    for (qint64 i = 0;; ++i) {
        // fma rounds i * step + start once, so the last position can equal end exactly.
        const double position = std::fma(double(i), step, start);
        const bool reached = upwards ? position >= end : position <= end;
        if (reached) {
            if (position == end)
                all.append(position);
            return all;
        }
        all.append(position);
    }
}

double cornerInset(double position, double length, double radius)
{
    // A NaN or non-positive radius fails r > 0 and gives no inset.
    const double r = std::min(radius, length / 2);
    if (!(r > 0))
        return 0;
    // Distance into the nearer corner zone; 0 between the corners.
    const double intoCorner = position < r ? r - position : position > length - r ? position - (length - r) : 0;
    if (intoCorner <= 0)
        return 0;
    const double d = std::min(intoCorner, r);
    // Inset to the corner circle. Example: r 10, position 2: d 8, sqrt(100 - 64) = 6, inset 4; at
    // position 0 the inset is 10.
    return r - std::sqrt(r * r - d * d);
}

void addVerticalGridLines(QPainterPath &path, double start, double end, double step, const QRectF &rect)
{
    for (const double x : positions(start, end, step)) {
        path.moveTo(x, rect.top());
        path.lineTo(x, rect.bottom());
    }
}

void addHorizontalGridLines(QPainterPath &path, double start, double end, double step, const QRectF &rect)
{
    for (const double y : positions(start, end, step)) {
        path.moveTo(rect.left(), y);
        path.lineTo(rect.right(), y);
    }
}

} // namespace GridLines
