/*
 * A QML item whose colour, strength, blur and corner radius feed ShadowRings::mesh, with the ring
 * count fixed at 6. Changing any of them, or the item's size, rebuilds the shadow's mesh.
 */
#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Draws ShadowRings' soft shadow behind a rounded rectangle of the item's
// size, as one scene-graph node (SoftShadow places it).
class SoftShadowShape : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal strength READ strength WRITE setStrength NOTIFY strengthChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY blurChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(int rings READ rings CONSTANT)

public:
    explicit SoftShadowShape(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal strength() const { return m_strength; }
    void setStrength(qreal strength);
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    // Constant so QML can read it, while the mesh code uses the same value.
    static constexpr int rings() { return 6; }

signals:
    void colorChanged();
    void strengthChanged();
    void blurChanged();
    void cornerRadiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QColor m_color = Qt::black;
    // Where all six layers overlap this shows as 1 - (1 - 0.5 / 6)^6, about 0.41.
    qreal m_strength = 0.5;
    // The outermost layer grows by the whole blur, half on each side.
    qreal m_blur = 12;
    // With blur 12 the outermost radius is 12 + 6 = 18, kept within half the shorter side.
    qreal m_cornerRadius = 12;
};
