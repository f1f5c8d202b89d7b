/*
 * Paints a gradient-filled rounded shape with QPainter. Each setter stores its value, schedules a
 * repaint and signals. paint builds a diagonal gradient from the stops and fills either a fully
 * rounded rectangle or a path with only the top corners rounded.
 */
#include "RoundedGradient.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

RoundedGradient::RoundedGradient(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedGradient::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    update();
    emit radiusChanged();
}

void RoundedGradient::setStops(const QList<QColor> &stops)
{
    if (m_stops == stops)
        return;
    m_stops = stops;
    update();
    emit stopsChanged();
}

void RoundedGradient::setSquareBottom(bool square)
{
    if (m_squareBottom == square)
        return;
    m_squareBottom = square;
    update();
    emit squareBottomChanged();
}

void RoundedGradient::paint(QPainter *painter)
{
    const qreal w = width(), h = height();
    // An empty item or no stops paints nothing.
    if (w <= 0 || h <= 0 || m_stops.isEmpty())
        return;
    // Running corner to corner makes the gradient's angle follow the item's proportions.
    QLinearGradient gradient(0, 0, w, h);
    // Between a colour and a clear stop only the alpha changes, as in the
    // scene graph's own gradients.
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    // A single stop placed at both ends gives a flat fill.
    if (m_stops.size() == 1) {
        gradient.setColorAt(0, m_stops.first());
        gradient.setColorAt(1, m_stops.first());
    } else {
        // Stops are spaced evenly. Example: three stops land at 0, 0.5 and 1.
        for (qsizetype i = 0; i < m_stops.size(); ++i)
            gradient.setColorAt(qreal(i) / qreal(m_stops.size() - 1), m_stops.at(i));
    }

    // A negative radius becomes 0. With a square bottom only the top corners use the height, so
    // the cap is the full height; otherwise it is half. Example: 200 × 30, radius 40, square
    // bottom: min(100, 30) = 30.
    const qreal r = std::clamp(m_radius, 0.0, std::min(w / 2, m_squareBottom ? h : h / 2));
    QPainterPath path;
    if (m_squareBottom) {
        // The path runs from the bottom-left up the left side, arcs clockwise over each top corner
        // and down the right side, and closes along the straight bottom.
        path.moveTo(0, h);
        path.lineTo(0, r);
        path.arcTo(0, 0, 2 * r, 2 * r, 180, -90);
        path.lineTo(w - r, 0);
        path.arcTo(w - 2 * r, 0, 2 * r, 2 * r, 90, -90);
        path.lineTo(w, h);
        path.closeSubpath();
    } else {
        path.addRoundedRect(QRectF(0, 0, w, h), r, r);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->fillPath(path, gradient);
}
