#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>

// A small item that the mini-player's content puts in its top-left corner:
// dragging it resizes the window around its fixed bottom-right corner,
// keeping `aspectRatio` (width / height) and never going below `minSize`.
// It takes its own presses, so the window does not move while it is dragged.
class FloatingMiniPlayerResizeHandle : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(qreal aspectRatio READ aspectRatio WRITE setAspectRatio NOTIFY aspectRatioChanged)
    Q_PROPERTY(QSizeF minSize READ minSize WRITE setMinSize NOTIFY minSizeChanged)

public:
    explicit FloatingMiniPlayerResizeHandle(QQuickItem *parent = nullptr);

    // The window frame after a drag from `initialMouse` to `mouse` (screen
    // coordinates, y downwards) that began on a window at `initialFrame`: a
    // mainly sideways drag changes the width by the distance moved to the
    // left, a mainly vertical one (or an exactly diagonal one) by the
    // distance moved up times the aspect ratio; the height follows the
    // width; the right and bottom edges stay.
    static QRectF resizedFrame(const QRectF &initialFrame, const QPointF &initialMouse, const QPointF &mouse,
        qreal aspectRatio, const QSizeF &minSize);

    qreal aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(qreal ratio);
    QSizeF minSize() const { return m_minSize; }
    void setMinSize(const QSizeF &size);

    // Resizes the window for the mouse at `mouse` (nothing outside a window).
    void resize(const QPointF &mouse);

signals:
    void aspectRatioChanged();
    void minSizeChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qreal m_aspectRatio = 16.0 / 9.0;
    QSizeF m_minSize { 320, 180 };
    QRectF m_initialFrame;
    QPointF m_initialMouseLocation;
};
