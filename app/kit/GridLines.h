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

// One vertical line per position: from (x, rect top) to (x, rect bottom).
void addVerticalGridLines(QPainterPath &path, double start, double end, double step, const QRectF &rect);
// One horizontal line per position: from (rect left, y) to (rect right, y).
void addHorizontalGridLines(QPainterPath &path, double start, double end, double step, const QRectF &rect);

} // namespace GridLines
