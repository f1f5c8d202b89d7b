#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Shows a piece of QML content (the live TV player with its controls) in a
// borderless black window that covers the whole screen holding this item's
// window (the primary screen when the item is in none), above every other
// window. The main window stays as it is underneath. The item draws nothing
// where it sits; while `isPresented` is true the window is shown, and
// Escape, with or without modifier keys, sets `isPresented` to false from
// any window of the program (that key press reaches nothing else).
//
// The window goes with the item: an item destroyed while its window shows
// closes the window and stops taking Escape, so no window is left behind
// that nothing can close.
//
// Main thread only.
class FullscreenPlayerWindow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPresented READ isPresented WRITE setIsPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(QQmlComponent *content READ content WRITE setContent NOTIFY contentChanged)
    // The shown window; none while hidden.
    Q_PROPERTY(QQuickWindow *window READ overlayWindow NOTIFY overlayWindowChanged)

public:
    // The overlay: borderless, black, above the others; Escape runs onCancel.
    class FullscreenOverlayWindow : public QQuickWindow
    {
    public:
        FullscreenOverlayWindow();
        std::function<void()> onCancel;

    protected:
        bool event(QEvent *event) override;
    };

    explicit FullscreenPlayerWindow(QQuickItem *parent = nullptr);
    ~FullscreenPlayerWindow() override;

    bool isPresented() const { return m_isPresented; }
    void setIsPresented(bool presented);
    QQmlComponent *content() const { return m_content; }
    void setContent(QQmlComponent *content);
    QQuickWindow *overlayWindow() const { return m_window; }

    // The screen the overlay covers: that of this item's window, else the
    // primary screen; none without any screen.
    QScreen *targetScreen() const;

signals:
    void isPresentedChanged();
    void contentChanged();
    void overlayWindowChanged();

protected:
    void componentComplete() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    void present();
    void dismiss();
    void cancel();

    bool m_isPresented = false;
    QPointer<QQmlComponent> m_content;
    QPointer<FullscreenOverlayWindow> m_window;
    QPointer<QQuickItem> m_contentItem;
    bool m_keyMonitorInstalled = false;
};
