/*
 * Opens, raises and closes a separate floating window holding QML content, driven by isPresented.
 * setIsPresented and componentComplete both call update, which either presents or closes.
 * Presenting creates the window, content and mask, then installs an application-wide Escape
 * filter. Closing removes the filter, dismantles the content and may return focus to the calling
 * window. The inner window class handles Escape through onCancel and moves itself on left presses
 * no item grabs. m_window, m_contentItem and m_keyMonitorInstalled are set together in present and
 * cleared together in closeWindow.
 */
#include "app/playback/FloatingMiniPlayerWindow.h"

#include "app/playback/AllDesktopsHint.h"
#include "app/playback/FloatingMiniPlayerResizeHandle.h"
#include "app/playback/WindowContent.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

// ---- the window ----

FloatingMiniPlayerWindow::FloatingMiniPlayerNSWindow::FloatingMiniPlayerNSWindow()
{
    // Stays empty until present gives it a callback, so Escape is a no-op until then.
    onCancel = nullptr;
    // A utility window: above the others, out of the task bar and the
    // window cycle, without a frame.
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setColor(Qt::black);
    setMinimumSize(FloatingMiniPlayerWindow::minimumSize);
}

void FloatingMiniPlayerWindow::FloatingMiniPlayerNSWindow::resizeEvent(QResizeEvent *event)
{
    QQuickWindow::resizeEvent(event);
    // The mask is recomputed on every resize, so a resize handle drag keeps the corners round.
    setMask(FloatingMiniPlayerWindow::roundedShape(size(), FloatingMiniPlayerWindow::cornerRadius));
}

bool FloatingMiniPlayerWindow::FloatingMiniPlayerNSWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            event->accept();
            if (onCancel)
                onCancel();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Quick items see the press first, so their grabs are known before the window decides to
        // move.
        const bool handled = QQuickWindow::event(event);
        // Tap handlers only watch a press (a passive grab) until its release;
        // moving the window would take that release away from them.
        const bool grabbed = mouse->pointCount() > 0
            && (mouse->exclusiveGrabber(mouse->point(0))
                || !mouse->passiveGrabbers(mouse->point(0)).isEmpty());
        if (mouse->button() != Qt::LeftButton || grabbed)
            return handled;
        // A press that no item takes or watches moves the window: through the
        // window manager where it offers it, else by following the mouse.
        mouse->accept();
        // startSystemMove returns false where the window manager offers no move; the window then
        // follows the mouse, keeping the offset between the press and its top-left corner.
        if (!startSystemMove()) {
            m_moving = true;
            m_moveOffset = mouse->globalPosition() - QPointF(position());
        }
        return true;
    }
    case QEvent::MouseMove:
        if (m_moving) {
            setPosition((static_cast<QMouseEvent *>(event)->globalPosition() - m_moveOffset).toPoint());
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_moving) {
            m_moving = false;
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QQuickWindow::event(event);
}

QRegion FloatingMiniPlayerWindow::roundedShape(const QSize &size, int radius)
{
    if (size.isEmpty())
        return {};
    // The radius is limited to half the shorter side: a 320 by 180 window keeps 16, while a radius
    // of 200 would become 90.
    const qreal r = std::clamp<qreal>(radius, 0, std::min(size.width(), size.height()) / 2.0);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), r, r);
    return QRegion(path.toFillPolygon().toPolygon());
}

// ---- the coordinator ----

FloatingMiniPlayerWindow::FloatingMiniPlayerWindow(QQuickItem *parent)
    : QQuickItem(parent)
{ }

FloatingMiniPlayerWindow::~FloatingMiniPlayerWindow()
{
    // The calling window may be going too: it is not asked for anything.
    closeWindow(false);
}

void FloatingMiniPlayerWindow::registerQmlTypes()
{
    const char *uri = "ZumliTV.Playback";
    qmlRegisterType<FloatingMiniPlayerWindow>(uri, 1, 0, "FloatingMiniPlayerWindow");
    qmlRegisterType<FloatingMiniPlayerResizeHandle>(uri, 1, 0, "FloatingMiniPlayerResizeHandle");
}

QRect FloatingMiniPlayerWindow::initialFrame(const QRect &available, const QSizeF &size)
{
    const int width = int(std::lround(size.width()));
    const int height = int(std::lround(size.height()));
    // Example: in an available area of 0,0,1920,1080 a 460 by 259 window lands at 1436,797.
    return QRect(available.x() + available.width() - width - edgeMargin,
        available.y() + available.height() - height - edgeMargin, width, height);
}

QRect FloatingMiniPlayerWindow::initialFrame() const
{
    QScreen *screen = window() ? window()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : fallbackArea;
    return initialFrame(available, m_preferredSize);
}

void FloatingMiniPlayerWindow::setIsPresented(bool presented)
{
    if (m_isPresented == presented)
        return;
    m_isPresented = presented;
    emit isPresentedChanged();
    // Before the component completes nothing opens; componentComplete then applies the final
    // value.
    if (isComponentComplete())
        update();
}

void FloatingMiniPlayerWindow::setPreferredSize(const QSizeF &size)
{
    if (m_preferredSize == size)
        return;
    // Used by the next opening; an open window keeps its frame.
    m_preferredSize = size;
    emit preferredSizeChanged();
}

void FloatingMiniPlayerWindow::setContent(QQmlComponent *content)
{
    if (m_content == content)
        return;
    m_content = content;
    emit contentChanged();
}

void FloatingMiniPlayerWindow::componentComplete()
{
    QQuickItem::componentComplete();
    update();
}

void FloatingMiniPlayerWindow::update()
{
    if (!m_isPresented) {
        close();
        return;
    }
    present();
}

void FloatingMiniPlayerWindow::present()
{
    // An already open window is only brought forward; its content and frame stay.
    if (m_window) {
        m_window->raise();
        m_window->requestActivate();
        return;
    }

    auto *window = new FloatingMiniPlayerNSWindow();
    QPointer<FloatingMiniPlayerWindow> self(this);
    // The callback holds a weak pointer, so an Escape after this item is gone does nothing.
    window->onCancel = [self] {
        if (self)
            self->cancel(true);
    };
    m_contentItem = WindowContent::create(m_content, this, window, "FloatingMiniPlayerWindow");
    const QRect frame = initialFrame();
    window->setGeometry(frame);
    // Rounded from the first frame; later sizes follow in resizeEvent.
    window->setMask(roundedShape(frame.size(), cornerRadius));
    if (m_contentItem)
        m_contentItem->setSize(frame.size());
    // The native window must exist before the hint can set its properties, and the hint must come
    // before show maps it.
    window->create();
    AllDesktopsHint::apply(window);
    window->show();

    // An application-wide filter sees Escape in every window of the program, not only the floating
    // one.
    qApp->installEventFilter(this);
    m_keyMonitorInstalled = true;

    m_window = window;
    emit floatingWindowChanged();
    window->raise();
    window->requestActivate();
}

void FloatingMiniPlayerWindow::close()
{
    closeWindow(true);
}

void FloatingMiniPlayerWindow::closeWindow(bool handBackKeyboard)
{
    if (m_keyMonitorInstalled) {
        qApp->removeEventFilter(this);
        m_keyMonitorInstalled = false;
    }
    if (m_window) {
        FloatingMiniPlayerNSWindow *window = m_window;
        // Focus is checked before the window is dismantled, while it can still hold it.
        const bool hadKeyboard = handBackKeyboard && QGuiApplication::focusWindow() == window;
        m_window = nullptr;
        // Cleared first, so Escape reaching the closing window cannot re-enter cancel.
        window->onCancel = nullptr;
        WindowContent::dismantle(window, m_contentItem);
        emit floatingWindowChanged();
        // The keyboard goes back to the calling window at once, not after
        // a click into it.
        if (QQuickWindow *home = this->window(); home && hadKeyboard && home->isVisible()) {
            home->raise();
            home->requestActivate();
        }
    }
    m_contentItem = nullptr;
}

void FloatingMiniPlayerWindow::cancel(bool setBinding)
{
    // Writing the field directly avoids the update call in setIsPresented, since close follows
    // anyway.
    if (setBinding && m_isPresented) {
        m_isPresented = false;
        emit isPresentedChanged();
    }
    close();
}

bool FloatingMiniPlayerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride is taken too, so no shortcut claims Escape before its KeyPress, and cancel
    // runs once, on the press.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            // Taken here: no shortcut and no other window sees it.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                cancel(true);
            return true;
        }
    }
    return QQuickItem::eventFilter(watched, event);
}
