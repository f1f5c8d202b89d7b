#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QRegion>
#include <QSizeF>

#include <functional>

// Shows a piece of QML content (a player's video with its controls) in a
// separate borderless window that floats above the program's other windows
// and can be moved by dragging anywhere on it that takes no mouse press
// itself. The item sits somewhere in the calling screen and draws nothing
// there; while `isPresented` is true it opens the window (at the bottom-right
// corner of its screen's available area, 24 from the right and bottom edges,
// at `preferredSize`), and it closes it when `isPresented` turns false or the
// item goes. Escape closes it from any window of the program and sets
// `isPresented` to false itself; that Escape reaches nothing else. A window
// that had the keyboard when it closed hands it back to the calling window.
//
// The content is built from `content` when the window opens, in the
// component's own context, so it follows the calling screen's state. A
// closed window is not reused: the next opening makes a new window and new
// content at the initial frame.
//
// On X11 the window keeps above others and asks to stay on every desktop
// (AllDesktopsHint) through the window manager; Wayland
// lets a program neither place its windows nor keep one on top, so the
// program runs through XWayland there.
//
// Main thread only.
class FloatingMiniPlayerWindow : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool isPresented READ isPresented WRITE setIsPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(QSizeF preferredSize READ preferredSize WRITE setPreferredSize NOTIFY preferredSizeChanged)
    Q_PROPERTY(QQmlComponent *content READ content WRITE setContent NOTIFY contentChanged)
    // The open window; none while hidden.
    Q_PROPERTY(QQuickWindow *window READ floatingWindow NOTIFY floatingWindowChanged)

public:
    // The borderless, always-on-top window. Escape runs onCancel; a left
    // press that no item takes moves the window.
    class FloatingMiniPlayerNSWindow : public QQuickWindow
    {
    public:
        FloatingMiniPlayerNSWindow();
        std::function<void()> onCancel;

    protected:
        bool event(QEvent *event) override;
        // Keeps the window's shape rounded at every size.
        void resizeEvent(QResizeEvent *event) override;

    private:
        bool m_moving = false;
        QPointF m_moveOffset;
    };

    static constexpr int edgeMargin = 24;
    // The window's corners are cut round with this radius: without a
    // compositor a translucent corner shows black, so the window's own
    // shape is rounded instead.
    static constexpr int cornerRadius = 16;
    static constexpr QSize minimumSize { 320, 180 };
    // The area used when there is no screen at all.
    static constexpr QRect fallbackArea { 0, 0, 1280, 800 };

    explicit FloatingMiniPlayerWindow(QQuickItem *parent = nullptr);
    ~FloatingMiniPlayerWindow() override;

    // Registers FloatingMiniPlayerWindow and FloatingMiniPlayerResizeHandle
    // for QML under "ZumliTV.Playback" 1.0.
    static void registerQmlTypes();

    // The frame of a window of `size` at the bottom-right corner of
    // `available` (Qt's screen coordinates, y downwards), 24 from its right
    // and bottom edges.
    static QRect initialFrame(const QRect &available, const QSizeF &size);
    // The shape of a window of `size`: its rectangle with corners of
    // `radius` cut round (empty for an empty size).
    static QRegion roundedShape(const QSize &size, int radius);

    bool isPresented() const { return m_isPresented; }
    void setIsPresented(bool presented);
    QSizeF preferredSize() const { return m_preferredSize; }
    void setPreferredSize(const QSizeF &size);
    QQmlComponent *content() const { return m_content; }
    void setContent(QQmlComponent *content);
    QQuickWindow *floatingWindow() const { return m_window; }

    // Opens (or brings to the front) or closes the window after
    // `isPresented`.
    Q_INVOKABLE void update();
    Q_INVOKABLE void present();
    Q_INVOKABLE void close();
    // Closes the window; with `setBinding` also sets isPresented to false.
    Q_INVOKABLE void cancel(bool setBinding);
    // The opening frame on the screen of this item's window, else the
    // primary screen, else in the fallback area.
    QRect initialFrame() const;

signals:
    void isPresentedChanged();
    void preferredSizeChanged();
    void contentChanged();
    void floatingWindowChanged();

protected:
    void componentComplete() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeWindow(bool handBackKeyboard);

    bool m_isPresented = false;
    QSizeF m_preferredSize { 460, 259 };
    QPointer<QQmlComponent> m_content;
    QPointer<FloatingMiniPlayerNSWindow> m_window;
    QPointer<QQuickItem> m_contentItem;
    bool m_keyMonitorInstalled = false;
};
