#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>

// The lines of a regular grid. Positions run from `start` through `end` by
// `step`, each one computed afresh as start + i * step so that rounding never
// accumulates; the first position that reaches or passes `end` ends the run
// and is drawn only when it equals `end` exactly. A zero or non-finite step,
// or more than 100,000 lines, gives no line.
namespace GridLines {

QList<double> positions(double start, double end, double step);

// How far a line across a rounded rectangle stays from the rectangle's
// edges so that it ends on the round corners: for a line at `position`
// along a side `length` long, with corners of `radius` (at most half the
// side), 0 between the corners and up to `radius` at the very edges.
double cornerInset(double position, double length, double radius);

// One vertical line per position: from (x, rect top) to (x, rect bottom).
void addVerticalGridLines(QPainterPath &path, double start, double end, double step, const QRectF &rect);
// One horizontal line per position: from (rect left, y) to (rect right, y).
void addHorizontalGridLines(QPainterPath &path, double start, double end, double step, const QRectF &rect);

} // namespace GridLines
