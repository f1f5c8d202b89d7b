#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A rounded rectangle of the item's size filled with a linear gradient from
// its top-left to its bottom-right corner, `stops` evenly spaced along it.
// Painted once per size or colour change, so it draws the same under every
// scene-graph back end (a clip would leave the gradient's square corners
// showing outside a rounded panel). With `squareBottom` only the top
// corners are round, for a band at the top of a rounded panel.
class RoundedGradient : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QList<QColor> stops READ stops WRITE setStops NOTIFY stopsChanged)
    Q_PROPERTY(bool squareBottom READ squareBottom WRITE setSquareBottom NOTIFY squareBottomChanged)

public:
    explicit RoundedGradient(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QList<QColor> stops() const { return m_stops; }
    void setStops(const QList<QColor> &stops);
    bool squareBottom() const { return m_squareBottom; }
    void setSquareBottom(bool square);

    void paint(QPainter *painter) override;

signals:
    void radiusChanged();
    void stopsChanged();
    void squareBottomChanged();

private:
    qreal m_radius = 0;
    QList<QColor> m_stops;
    bool m_squareBottom = false;
};
