#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Paints `color` outside a rounded rectangle of the item's size (and one
// point beyond its edges, so that no hairline shows), so that artwork
// beneath shows with rounded corners (or as a circle) over a known
// background. One flat-coloured geometry node: tiles and cards that carry
// one each stay cheap to make and draw in a single batch.
class RoundedCornerMask : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit RoundedCornerMask(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    // The painted area of a mask of `size` as triangles (three points
    // each): the frame one point wide around the size and, in each corner,
    // what lies outside the quarter circle of `radius` (at most half the
    // shorter side). Arcs are split finely enough to stay within a fifth
    // of a point of the circle.
    static QList<QPointF> triangles(const QSizeF &size, qreal radius);

signals:
    void colorChanged();
    void radiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QColor m_color = QColor(0x05, 0x07, 0x0B);
    qreal m_radius = 10;
};
