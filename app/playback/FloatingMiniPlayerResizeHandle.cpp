/*
 * Turns mouse drags on the item into window resizes. A press records the window frame and the
 * global mouse position. Each move recomputes the frame from those press values through
 * resizedFrame, and the result is applied as the window's geometry.
 */
#include "app/playback/FloatingMiniPlayerResizeHandle.h"

#include <QCursor>
#include <QMouseEvent>
#include <QQuickWindow>

#include <cmath>

FloatingMiniPlayerResizeHandle::FloatingMiniPlayerResizeHandle(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::SizeHorCursor);
}

QRectF FloatingMiniPlayerResizeHandle::resizedFrame(const QRectF &initialFrame, const QPointF &initialMouse,
    const QPointF &mouse, qreal aspectRatio, const QSizeF &minSize)
{
    const qreal dx = initialMouse.x() - mouse.x(); // positive to the left
    const qreal dy = initialMouse.y() - mouse.y(); // positive upwards
    // Example with ratio 16/9 and a 460 wide frame: a drag from (100,100) to (70,90) has dx 30 and
    // dy 10, so delta is 30, width 490 and height 275.625.
    const qreal delta = std::abs(dy) < std::abs(dx) ? dx : dy * aspectRatio;
    const qreal width = std::max(minSize.width(), initialFrame.width() + delta);
    const qreal height = std::max(minSize.height(), width / aspectRatio);
    return QRectF(initialFrame.right() - width, initialFrame.bottom() - height, width, height);
}

void FloatingMiniPlayerResizeHandle::setAspectRatio(qreal ratio)
{
    if (m_aspectRatio == ratio)
        return;
    m_aspectRatio = ratio;
    emit aspectRatioChanged();
}

void FloatingMiniPlayerResizeHandle::setMinSize(const QSizeF &size)
{
    if (m_minSize == size)
        return;
    m_minSize = size;
    emit minSizeChanged();
}

void FloatingMiniPlayerResizeHandle::resize(const QPointF &mouse)
{
    QQuickWindow *win = window();
    // The negated test also rejects a NaN ratio, which would otherwise give a NaN frame.
    if (!win || !(m_aspectRatio > 0))
        return;
    const QRectF frame
        = resizedFrame(m_initialFrame, m_initialMouseLocation, mouse, m_aspectRatio, m_minSize);
    win->setGeometry(QRect(int(std::lround(frame.x())), int(std::lround(frame.y())),
        int(std::lround(frame.width())), int(std::lround(frame.height()))));
}

void FloatingMiniPlayerResizeHandle::mousePressEvent(QMouseEvent *event)
{
    // Accepting makes this item the press's grabber, so the window's own press handling sees the
    // grab and does not start moving.
    event->accept();
    if (QQuickWindow *win = window()) {
        m_initialFrame = QRectF(win->geometry());
        m_initialMouseLocation = event->globalPosition();
    }
}

void FloatingMiniPlayerResizeHandle::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    resize(event->globalPosition());
}

void FloatingMiniPlayerResizeHandle::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
