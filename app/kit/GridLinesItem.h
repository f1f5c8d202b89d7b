#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A square grid of hairlines over the item's whole area, anchored at its
// top-left corner (GridLines positions). Used by the gridded backdrops.
// With a `cornerRadius` the lines end on the round corners of a rounded
// rectangle of the item's size (for a grid on a rounded panel, whose clip
// would be square).
class GridLinesItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit GridLinesItem(QQuickItem *parent = nullptr);

    qreal step() const { return m_step; }
    void setStep(qreal step);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    // Lines over the current size (vertical and horizontal together).
    Q_INVOKABLE int lineCount() const;

signals:
    void stepChanged();
    void colorChanged();
    void lineWidthChanged();
    void cornerRadiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    qreal m_step = 58;
    QColor m_color = QColor::fromRgbF(1, 1, 1, 0.032f);
    qreal m_lineWidth = 1;
    qreal m_cornerRadius = 0;
};
