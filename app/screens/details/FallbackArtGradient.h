#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The fill of the detail pages' fallback artwork: a gradient over the
// item's diagonal from `fromColor` (top-left) to `toColor` (bottom-right)
// and, over it, a glow that fades from `glowColor` at `focalRadius` around
// the top-right corner to nothing at `glowRadius` (none while `glowColor`
// is transparent). Drawn as coloured triangles, so that it needs no
// gradient texture and the glow covers only the area it lights.
class FallbackArtGradient : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fromColor READ fromColor WRITE setFromColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor toColor READ toColor WRITE setToColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal glowRadius READ glowRadius WRITE setGlowRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal focalRadius READ focalRadius WRITE setFocalRadius NOTIFY appearanceChanged)

public:
    struct Vertex {
        QPointF point;
        QColor color;
    };

    explicit FallbackArtGradient(QQuickItem *parent = nullptr);

    QColor fromColor() const { return m_from; }
    void setFromColor(const QColor &color);
    QColor toColor() const { return m_to; }
    void setToColor(const QColor &color);
    QColor glowColor() const { return m_glow; }
    void setGlowColor(const QColor &color);
    qreal glowRadius() const { return m_glowRadius; }
    void setGlowRadius(qreal radius);
    qreal focalRadius() const { return m_focalRadius; }
    void setFocalRadius(qreal radius);

    // The diagonal gradient over `size`: two triangles whose corner
    // colours are the gradient's at the corners (the colour is linear
    // over the area, so the blend between the corners is exact).
    static QList<Vertex> diagonal(const QSizeF &size, const QColor &from, const QColor &to);
    // The glow around the top-right corner of `size`, as triangles: a
    // quarter disc of `glow` out to `focal`, then a ring fading to
    // transparent at `radius`. Nothing when `glow` is transparent. The item
    // clips what lies beyond its edges.
    static QList<Vertex> glow(const QSizeF &size, const QColor &glow, qreal focal, qreal radius);

signals:
    void appearanceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void setColor(QColor &member, const QColor &color);
    void setReal(qreal &member, qreal value);

    QColor m_from = QColor(0x10, 0x26, 0x2D);
    QColor m_to = Qt::black;
    QColor m_glow = Qt::transparent;
    qreal m_glowRadius = 560;
    qreal m_focalRadius = 20;
};
