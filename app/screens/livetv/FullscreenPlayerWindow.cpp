/*
 * Drives the overlay's life from isPresented. update calls present or dismiss, but only once the
 * component is complete, so a value set in QML beforehand takes effect at completion. present
 * builds the overlay, instantiates the content into it through WindowContent and installs an
 * application-wide filter for Escape. dismiss undoes both, and the destructor calls it. Escape
 * reaches cancel through the filter or through the overlay's own event override.
 */
#include "FullscreenPlayerWindow.h"

#include "app/playback/WindowContent.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

FullscreenPlayerWindow::FullscreenOverlayWindow::FullscreenOverlayWindow()
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setColor(Qt::black);
}

bool FullscreenPlayerWindow::FullscreenOverlayWindow::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        // dismiss clears onCancel before dismantling, so a late key press on a closing overlay
        // does nothing.
        if (onCancel)
            onCancel();
        return true;
    }
    return QQuickWindow::event(event);
}

FullscreenPlayerWindow::FullscreenPlayerWindow(QQuickItem *parent)
    : QQuickItem(parent)
{ }

FullscreenPlayerWindow::~FullscreenPlayerWindow()
{
    dismiss();
}

void FullscreenPlayerWindow::setIsPresented(bool presented)
{
    if (m_isPresented == presented)
        return;
    m_isPresented = presented;
    emit isPresentedChanged();
    if (isComponentComplete())
        update();
}

void FullscreenPlayerWindow::setContent(QQmlComponent *content)
{
    if (m_content == content)
        return;
    m_content = content;
    emit contentChanged();
}

void FullscreenPlayerWindow::componentComplete()
{
    QQuickItem::componentComplete();
    update();
}

void FullscreenPlayerWindow::update()
{
    if (m_isPresented)
        present();
    else
        dismiss();
}

QScreen *FullscreenPlayerWindow::targetScreen() const
{
    if (QQuickWindow *host = window(); host && host->screen())
        return host->screen();
    return QGuiApplication::primaryScreen();
}

void FullscreenPlayerWindow::present()
{
    QScreen *screen = targetScreen();
    // A second present while the overlay is shown only re-fits it to the screen's geometry.
    if (m_window) {
        if (screen)
            m_window->setGeometry(screen->geometry());
        return;
    }

    auto *overlay = new FullscreenOverlayWindow();
    // The guarded pointer makes the callback do nothing once this item is destroyed.
    QPointer<FullscreenPlayerWindow> self(this);
    overlay->onCancel = [self] {
        if (self)
            self->cancel();
    };
    m_contentItem = WindowContent::create(m_content, this, overlay, "FullscreenPlayerWindow");
    if (screen) {
        overlay->setScreen(screen);
        overlay->setGeometry(screen->geometry());
    }
    if (m_contentItem)
        m_contentItem->setSize(overlay->size());
    // A window of its own in full-screen state: the desktop's panels go
    // while it shows, the main window is left as it is.
    overlay->showFullScreen();

    qApp->installEventFilter(this);
    // The flag lets dismiss remove the filter only when it was installed.
    m_keyMonitorInstalled = true;
    m_window = overlay;
    emit overlayWindowChanged();
    overlay->raise();
    overlay->requestActivate();
}

void FullscreenPlayerWindow::dismiss()
{
    if (m_keyMonitorInstalled) {
        qApp->removeEventFilter(this);
        m_keyMonitorInstalled = false;
    }
    if (!m_window)
        return;
    // m_window is cleared first, so overlayWindow() already reads null when overlayWindowChanged
    // fires, and any dismiss reached meanwhile returns at the null check.
    FullscreenOverlayWindow *overlay = m_window;
    m_window = nullptr;
    overlay->onCancel = nullptr;
    WindowContent::dismantle(overlay, m_contentItem);
    m_contentItem = nullptr;
    emit overlayWindowChanged();
}

void FullscreenPlayerWindow::cancel()
{
    // When the component is complete, setIsPresented already dismisses; the explicit call covers
    // an incomplete component and is a no-op otherwise.
    setIsPresented(false);
    dismiss();
}

bool FullscreenPlayerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride is accepted too, so no shortcut bound to Escape fires. Only the KeyPress
    // cancels, so one press cancels once.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                cancel();
            return true;
        }
    }
    return QQuickItem::eventFilter(watched, event);
}
