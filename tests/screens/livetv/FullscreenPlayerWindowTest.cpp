/*
 * Tests that a FullscreenPlayerWindow item, placed inside a host window, shows its content
 * component in a separate frameless, stay-on-top window sized to the host's screen. Escape closes
 * that window, whether it is sent to the overlay or to the host, even with a modifier held.
 * Deleting the item must take the overlay away. The fixture compiles an inline QML component,
 * shows a 400×300 host and attaches the item to the host's content item. visibleWindows counts
 * visible top-level windows to catch an overlay left behind.
 */
#include "app/screens/livetv/FullscreenPlayerWindow.h"

#include "tests/support/AsyncTest.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// A host window holding the item, and a content component.
class FullscreenWindowTest : public ::testing::Test
{
protected:
    FullscreenWindowTest()
    {
        content.setData(
            "import QtQuick\nRectangle { objectName: \"fullscreenContent\"; color: \"red\" }", QUrl());
        // A compile error fails here and prints the QML error text, since content must be Ready
        // before it is handed to the item.
        EXPECT_EQ(content.status(), QQmlComponent::Ready) << content.errorString().toStdString();
        host.resize(400, 300);
        host.show();
        item = new FullscreenPlayerWindow(host.contentItem());
        // As made by a view: in the engine's context.
        QQmlEngine::setContextForObject(item, engine.rootContext());
        item->setContent(&content);
    }
    // The owner test deletes item itself and resets it to null, so this delete then does nothing.
    ~FullscreenWindowTest() override { delete item; }

    static int visibleWindows()
    {
        int count = 0;
        // With only the host shown this gives 1; an open overlay makes it 2.
        for (QWindow *window : QGuiApplication::topLevelWindows())
            count += window->isVisible() ? 1 : 0;
        return count;
    }

    void pressEscape(QWindow *window, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, modifiers);
        QCoreApplication::sendEvent(window, &press);
        pumpEvents(2);
    }

    QQmlEngine engine;
    QQmlComponent content { &engine };
    QQuickWindow host;
    FullscreenPlayerWindow *item = nullptr;
};

} // namespace

TEST_F(FullscreenWindowTest, ShowsTheContentOverTheWholeScreenAndEscapeClosesIt)
{
    ASSERT_EQ(visibleWindows(), 1);
    item->setIsPresented(true);
    QQuickWindow *overlay = item->overlayWindow();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(overlay->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(overlay->flags().testFlag(Qt::WindowStaysOnTopHint));
    // The size check runs only when the host has a screen.
    if (QScreen *screen = host.screen()) {
        EXPECT_EQ(overlay->geometry(), screen->geometry());
    }
    ASSERT_EQ(overlay->contentItem()->childItems().size(), 1);
    EXPECT_EQ(
        overlay->contentItem()->childItems().first()->objectName(), QStringLiteral("fullscreenContent"));

    // Presented again: still one window.
    item->setIsPresented(false);
    item->setIsPresented(true);
    pumpEvents(2);
    // A count of 2 means the earlier overlay did not stay visible beside the new one.
    EXPECT_EQ(visibleWindows(), 2);

    // Escape with a modifier held, sent to the main window: closed.
    pressEscape(&host, Qt::ShiftModifier);
    EXPECT_FALSE(item->isPresented());
    // overlayWindow() returns null once the window is closed.
    EXPECT_FALSE(item->overlayWindow());
    EXPECT_EQ(visibleWindows(), 1);

    // Other keys pass; Escape reaches nothing once the window is gone.
    item->setIsPresented(true);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(item->overlayWindow(), &space);
    EXPECT_TRUE(item->isPresented());
    pressEscape(item->overlayWindow());
    EXPECT_FALSE(item->isPresented());
}

TEST_F(FullscreenWindowTest, TheWindowGoesWithItsOwner)
{
    item->setIsPresented(true);
    // A QPointer becomes null when the overlay is destroyed, so the checks below can tell a hidden
    // window from a deleted one.
    QPointer<QQuickWindow> overlay = item->overlayWindow();
    ASSERT_TRUE(overlay);

    // The owner goes while the window shows.
    delete item;
    item = nullptr;
    EXPECT_TRUE(!overlay || !overlay->isVisible()) << "the window closes with its owner";
    // Runs any pending deleteLater calls, so an overlay scheduled for deletion is gone before the
    // next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(overlay) << "no window is left behind";
    EXPECT_EQ(visibleWindows(), 1);

    // Escape is no longer taken: it reaches the main window.
    class Probe : public QObject
    {
    public:
        bool sawEscape = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                sawEscape = true;
            // Returning false lets the key still reach the host; the probe only watches.
            return false;
        }
    } probe;
    host.installEventFilter(&probe);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&host, &press);
    EXPECT_TRUE(probe.sawEscape);
}
