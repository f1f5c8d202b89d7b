/*
 * Tests that WindowFullScreen follows a window's full-screen state and posts the enter and exit
 * notices through a NotificationCenter only when that state really changes. It also checks that
 * toggling asks the window for full screen and back, and that nothing happens when no window is
 * set. The fixture records each notice name in order, then shows a 640×400 window and hands it
 * over.
 */
#include "app/platform/WindowFullScreen.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the NotificationCenter exists before WindowFullScreen
// takes a reference to it.
struct FullScreenFixture : ::testing::Test
{
    NotificationCenter notifications;
    QStringList notices;
    QObject observer;
    QWindow window;
    WindowFullScreen fullScreen { notifications };

    FullScreenFixture()
    {
        for (const QString &name :
            { NotificationNames::windowDidEnterFullScreen, NotificationNames::windowDidExitFullScreen }) {
            // The observer object is the context of each subscription, and the lambda appends the
            // name it was registered for.
            notifications.observe(name, &observer, [this, name](const QVariant &) { notices << name; });
        }
        window.resize(640, 400);
        window.show();
        fullScreen.setWindow(&window);
    }
};

} // namespace

TEST_F(FullScreenFixture, EachRealChangeOfTheStatePostsItsNotice)
{
    // Without a window manager the state changes are reported as the
    // window system would report them.
    emit window.windowStateChanged(Qt::WindowFullScreen);
    EXPECT_TRUE(fullScreen.isFullScreen());
    // Traced: the repeated FullScreen posts nothing and Maximized leaves full screen (exit).
    // NoState after Maximized is still not full screen, so only two notices arrive.
    emit window.windowStateChanged(Qt::WindowFullScreen); // no change, no notice
    emit window.windowStateChanged(Qt::WindowMaximized);
    EXPECT_FALSE(fullScreen.isFullScreen());
    emit window.windowStateChanged(Qt::WindowNoState);
    EXPECT_EQ(notices,
        QStringList({ "NSWindowDidEnterFullScreenNotification", "NSWindowDidExitFullScreenNotification" }));
}

TEST_F(FullScreenFixture, ToggleAsksTheWindowForFullScreenAndBack)
{
    fullScreen.toggle();
    EXPECT_TRUE(window.windowStates() & Qt::WindowFullScreen);
    // The requested window state is set at once, but the reported state can arrive later, so this
    // polls.
    QTRY_VERIFY(fullScreen.isFullScreen());
    fullScreen.toggle();
    EXPECT_FALSE(window.windowStates() & Qt::WindowFullScreen);
    QTRY_VERIFY(!fullScreen.isFullScreen());
    EXPECT_EQ(notices,
        QStringList({ "NSWindowDidEnterFullScreenNotification", "NSWindowDidExitFullScreenNotification" }));

    // A maximised window returns maximised.
    window.showMaximized();
    // Two toggles from maximised must restore the maximised state rather than a plain one.
    fullScreen.toggle();
    fullScreen.toggle();
    EXPECT_TRUE(window.windowStates() & Qt::WindowMaximized);
}

TEST_F(FullScreenFixture, WithoutAWindowNothingHappens)
{
    // No setWindow here, so toggling has no window to act on.
    WindowFullScreen alone(notifications);
    alone.toggle();
    EXPECT_FALSE(alone.isFullScreen());
    EXPECT_TRUE(notices.isEmpty());
}
