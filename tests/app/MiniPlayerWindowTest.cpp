// The floating mini-player window on the offscreen platform: its opening
// frame and the resize handle's arithmetic as tables, and its life: opening
// with the content, Escape from any window, the binding turned off, a new
// window at the initial frame after a close, dragging the handle and the
// background.

#include "app/playback/FloatingMiniPlayerResizeHandle.h"
#include "app/playback/FloatingMiniPlayerWindow.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

namespace {

// Counts the key presses that reach it.
class KeyCounter : public QQuickItem
{
public:
    explicit KeyCounter(QQuickItem *parent)
        : QQuickItem(parent)
    {
        setFlag(ItemIsFocusScope);
    }
    int escapes = 0;
    int others = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        (event->key() == Qt::Key_Escape ? escapes : others) += 1;
        event->accept();
    }
};

// The calling screen: a window with the mini-player item and a focused
// item of its own, and the content the players give the mini-player.
struct Screen
{
    QQmlEngine engine;
    QQuickWindow window;
    KeyCounter *keys;
    FloatingMiniPlayerWindow *mini;
    QQmlComponent content { &engine };

    // The players' content: the video area with the resize handle.
    static constexpr const char *playerContent = R"(
            import QtQuick
            import ZumliTV.Playback
            Rectangle {
                objectName: "content"
                color: "black"
                FloatingMiniPlayerResizeHandle {
                    objectName: "handle"
                    x: 0; y: 0; width: 28; height: 28
                    aspectRatio: 16 / 9
                    minSize: Qt.size(320, 180)
                }
            }
        )";

    explicit Screen(const char *contentQml = playerContent)
    {
        static const bool registered = [] {
            FloatingMiniPlayerWindow::registerQmlTypes();
            return true;
        }();
        Q_UNUSED(registered);
        content.setData(contentQml, QUrl::fromLocalFile(QStringLiteral("/virtual/MiniPlayerContent.qml")));
        EXPECT_TRUE(content.isReady()) << content.errorString().toStdString();
        window.setGeometry(100, 100, 800, 600);
        keys = new KeyCounter(window.contentItem());
        keys->setSize(QSizeF(800, 600));
        mini = new FloatingMiniPlayerWindow(window.contentItem());
        // As if declared in the screen's QML: the content is made there.
        QQmlEngine::setContextForObject(mini, engine.rootContext());
        mini->setPreferredSize(QSizeF(460, 259));
        mini->setContent(&content);
        window.show();
        waitUntil([this] { return window.isExposed(); });
        keys->forceActiveFocus();
        window.requestActivate();
    }
    QQuickWindow *floating() const { return mini->floatingWindow(); }
    QQuickItem *contentItem() const
    {
        return floating() ? floating()->findChild<QQuickItem *>(QStringLiteral("content")) : nullptr;
    }
    QQuickItem *handle() const
    {
        return floating() ? floating()->findChild<QQuickItem *>(QStringLiteral("handle")) : nullptr;
    }
    QRect expectedInitialFrame() const
    {
        return FloatingMiniPlayerWindow::initialFrame(window.screen()->availableGeometry(), QSizeF(460, 259));
    }
};

// Runs the deletions queued by closed windows.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A drag in screen coordinates on `window`, which may move or resize
// meanwhile: every event is placed where the mouse is on the screen.
void drag(QQuickWindow *window, QPoint from, QPoint to)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from - window->position());
    QTest::mouseMove(window, to - window->position());
    QTest::mouseRelease(window, Qt::LeftButton, {}, to - window->position());
}

} // namespace

TEST(MiniPlayerWindowTest, TheWindowOpensAtTheBottomRightOfTheAvailableArea)
{
    const struct
    {
        const char *name;
        QRect available;
        QSizeF size;
        QRect frame;
    } cases[] = {
        // A 1440 x 900 screen whose dock takes 25 at the bottom: the window's
        // bottom edge is 49 above the screen's, as in the original's
        // bottom-up coordinates (x 956, y 49).
        { "screen with a dock", QRect(0, 0, 1440, 875), QSizeF(460, 259), QRect(956, 592, 460, 259) },
        { "panel at the top", QRect(0, 32, 1920, 1048), QSizeF(460, 259), QRect(1436, 797, 460, 259) },
        { "second screen to the right", QRect(1920, 0, 2560, 1440), QSizeF(460, 259),
            QRect(3996, 1157, 460, 259) },
        { "no screen at all", FloatingMiniPlayerWindow::fallbackArea, QSizeF(460, 259),
            QRect(796, 517, 460, 259) },
        { "another size", QRect(0, 0, 1440, 875), QSizeF(320, 180), QRect(1096, 671, 320, 180) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatingMiniPlayerWindow::initialFrame(c.available, c.size), c.frame) << c.name;
}

TEST(MiniPlayerWindowTest, TheHandleResizesAroundTheBottomRightCornerKeepingTheAspectRatio)
{
    const QRectF start(956, 592, 460, 259);
    const QPointF mouse(960, 596);
    const struct
    {
        const char *name;
        QPointF moved; // from the press
        QSizeF size;
    } cases[] = {
        { "100 left and 10 up", QPointF(-100, -10), QSizeF(560, 315) },
        { "300 right", QPointF(300, 0), QSizeF(320, 180) },
        { "mainly up by 45", QPointF(-5, -45), QSizeF(540, 303.75) },
        { "exactly diagonal counts as vertical", QPointF(-40, -40),
            QSizeF(460 + 40 * 16.0 / 9, (460 + 40 * 16.0 / 9) * 9 / 16) },
        { "down shrinks", QPointF(0, 90), QSizeF(320, 180) },
        { "not moved", QPointF(0, 0), QSizeF(460, 258.75) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF frame = FloatingMiniPlayerResizeHandle::resizedFrame(
            start, mouse, mouse + c.moved, 16.0 / 9, QSizeF(320, 180));
        EXPECT_DOUBLE_EQ(frame.width(), c.size.width());
        EXPECT_DOUBLE_EQ(frame.height(), c.size.height());
        EXPECT_DOUBLE_EQ(frame.right(), start.right());
        EXPECT_DOUBLE_EQ(frame.bottom(), start.bottom());
    }
    // A minimum height larger than the width allows still holds.
    const QRectF tall = FloatingMiniPlayerResizeHandle::resizedFrame(
        start, mouse, mouse + QPointF(200, 0), 4.0, QSizeF(100, 200));
    EXPECT_EQ(tall.size(), QSizeF(260, 200));
}

// The window's own shape carries its rounded corners: a corner pixel is
// cut away, the edges between the corners and the inside are kept.
TEST(MiniPlayerWindowTest, TheShapeIsTheRectangleWithRoundCorners)
{
    struct Case
    {
        const char *what;
        QSize size;
        int radius;
        QPoint point;
        bool inside;
    };
    const Case cases[] = {
        { "top-left corner", { 460, 259 }, 16, { 0, 0 }, false },
        { "bottom-right corner", { 460, 259 }, 16, { 459, 258 }, false },
        { "just inside the top-left arc", { 460, 259 }, 16, { 6, 6 }, true },
        { "top edge after the arc", { 460, 259 }, 16, { 20, 0 }, true },
        { "left edge below the arc", { 460, 259 }, 16, { 0, 20 }, true },
        { "centre", { 460, 259 }, 16, { 230, 129 }, true },
        { "no radius: a plain rectangle", { 460, 259 }, 0, { 0, 0 }, true },
        { "a radius beyond half the height is held to it", { 320, 20 }, 16, { 3, 10 }, true },
    };
    for (const Case &c : cases) {
        const QRegion shape = FloatingMiniPlayerWindow::roundedShape(c.size, c.radius);
        EXPECT_EQ(shape.contains(c.point), c.inside) << c.what;
        EXPECT_TRUE(QRect(QPoint(0, 0), c.size).contains(shape.boundingRect())) << c.what;
    }
    EXPECT_TRUE(FloatingMiniPlayerWindow::roundedShape({ 0, 0 }, 16).isEmpty());
}

TEST(MiniPlayerWindowTest, OpensWithTheContentAndReopensAsANewWindowAtTheInitialFrame)
{
    Screen screen;
    EXPECT_EQ(screen.floating(), nullptr);
    screen.mini->setIsPresented(true);
    QQuickWindow *first = screen.floating();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->geometry(), screen.expectedInitialFrame());
    EXPECT_TRUE(first->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(first->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(first->minimumSize(), QSize(320, 180));
    EXPECT_EQ(first->color(), QColor(Qt::black));
    ASSERT_NE(screen.contentItem(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return screen.contentItem()->size() == QSizeF(460, 259); }));
    // Its shape is rounded: the corners are cut away.
    EXPECT_TRUE(waitUntil([&] { return !first->mask().isEmpty(); }));
    EXPECT_EQ(first->mask(), FloatingMiniPlayerWindow::roundedShape(first->size(), 16));
    EXPECT_FALSE(first->mask().contains(QPoint(0, 0)));

    // Further updates while shown: no new window, no new frame.
    first->setPosition(10, 10);
    screen.mini->setPreferredSize(QSizeF(640, 360));
    screen.mini->update();
    EXPECT_EQ(screen.floating(), first);
    EXPECT_EQ(first->position(), QPoint(10, 10));

    // The screen turns it off: closed, and the binding is left as set.
    QPointer<QQuickWindow> closed(first);
    screen.mini->setIsPresented(false);
    EXPECT_EQ(screen.floating(), nullptr);
    EXPECT_FALSE(screen.mini->isPresented());
    runDeferredDeletes();
    EXPECT_TRUE(closed.isNull());
    // Escape reaches the screen again (the monitor is gone).
    screen.window.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return screen.window.isActive() && screen.keys->hasActiveFocus(); }));
    QTest::keyClick(&screen.window, Qt::Key_Escape);
    EXPECT_EQ(screen.keys->escapes, 1);

    // Opened again: a new window at the initial frame, of the new size.
    screen.mini->setIsPresented(true);
    ASSERT_NE(screen.floating(), nullptr);
    EXPECT_EQ(screen.floating()->geometry(),
        FloatingMiniPlayerWindow::initialFrame(
            screen.window.screen()->availableGeometry(), QSizeF(640, 360)));

    // The item leaves the screen: the window goes with it.
    QPointer<QQuickWindow> second(screen.floating());
    delete screen.mini;
    runDeferredDeletes();
    EXPECT_TRUE(second.isNull());
}

TEST(MiniPlayerWindowTest, EscapeFromAnyWindowClosesItAndGoesNowhereElse)
{
    Screen screen;
    int changes = 0;
    QObject::connect(screen.mini, &FloatingMiniPlayerWindow::isPresentedChanged, [&] { ++changes; });
    screen.mini->setIsPresented(true);
    ASSERT_NE(screen.floating(), nullptr);

    // Other keys pass on.
    QTest::keyClick(&screen.window, Qt::Key_Space);
    EXPECT_EQ(screen.keys->others, 1);
    EXPECT_NE(screen.floating(), nullptr);

    // Escape in the calling screen's window.
    QTest::keyClick(&screen.window, Qt::Key_Escape);
    EXPECT_EQ(screen.floating(), nullptr);
    EXPECT_FALSE(screen.mini->isPresented());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(screen.keys->escapes, 0);

    // Escape in the mini-player's own window.
    screen.mini->setIsPresented(true);
    ASSERT_NE(screen.floating(), nullptr);
    QTest::keyClick(screen.floating(), Qt::Key_Escape);
    EXPECT_EQ(screen.floating(), nullptr);
    EXPECT_FALSE(screen.mini->isPresented());
    EXPECT_EQ(screen.keys->escapes, 0);
}

TEST(MiniPlayerWindowTest, DraggingTheHandleResizesAndDraggingTheBackgroundMoves)
{
    Screen screen;
    screen.mini->setIsPresented(true);
    QQuickWindow *window = screen.floating();
    ASSERT_NE(window, nullptr);
    const QRect start = window->geometry();
    ASSERT_NE(screen.handle(), nullptr);
    EXPECT_EQ(screen.handle()->cursor().shape(), Qt::SizeHorCursor);

    const QPoint grip = start.topLeft() + QPoint(14, 14);
    drag(window, grip, grip + QPoint(-100, -10));
    ASSERT_TRUE(waitUntil([&] { return window->geometry().size() == QSize(560, 315); }, 2000))
        << window->geometry().width() << "x" << window->geometry().height();
    EXPECT_EQ(window->geometry().right(), start.right());
    EXPECT_EQ(window->geometry().bottom(), start.bottom());

    // Never below the minimum, whatever the drag.
    const QRect larger = window->geometry();
    const QPoint grip2 = larger.topLeft() + QPoint(14, 14);
    drag(window, grip2, grip2 + QPoint(400, 0));
    ASSERT_TRUE(waitUntil([&] { return window->geometry().size() == QSize(320, 180); }, 2000));
    EXPECT_EQ(window->geometry().bottomRight(), larger.bottomRight());

    // A press on the background moves the whole window.
    const QRect before = window->geometry();
    const QPoint middle = before.topLeft() + QPoint(200, 120);
    drag(window, middle, middle + QPoint(-50, -30));
    ASSERT_TRUE(waitUntil([&] { return window->position() == before.topLeft() + QPoint(-50, -30); }, 2000))
        << window->position().x() << "," << window->position().y();
    EXPECT_EQ(window->size(), before.size());
}

TEST(MiniPlayerWindowTest, AButtonInsideTheContentClosesItWhileItsHandlerRuns)
{
    // The player controls carry close and expand buttons: their handlers run
    // inside the content that the close takes away. A tap handler only
    // watches the press, so the window must not take it for a move.
    const char *mouseArea = "MouseArea { anchors.fill: parent; onClicked: HANDLER }";
    const char *tapHandler = "TapHandler { onTapped: HANDLER }";
    const struct
    {
        const char *name;
        const char *button;
        const char *action;
        bool presentedAfter;
    } cases[] = {
        { "close button turns the binding off", mouseArea, "miniPlayer.isPresented = false", false },
        { "expand button cancels", mouseArea, "miniPlayer.cancel(true)", false },
        { "plain close leaves the binding", mouseArea, "miniPlayer.close()", true },
        { "tapped close button turns the binding off", tapHandler, "miniPlayer.isPresented = false", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray qml = QByteArrayLiteral(R"(
            import QtQuick
            Rectangle {
                objectName: "content"
                color: "black"
                Item {
                    objectName: "button"
                    x: 100; y: 100; width: 60; height: 40
                    BUTTON
                }
            }
        )")
                                   .replace("BUTTON", c.button)
                                   // The handler goes on after the close.
                                   .replace("HANDLER", "{ ACTION; handlerLog.objectName = \"finished\" }")
                                   .replace("ACTION", c.action);
        Screen screen(qml.constData());
        QObject handlerLog;
        screen.engine.rootContext()->setContextProperty(QStringLiteral("miniPlayer"), screen.mini);
        screen.engine.rootContext()->setContextProperty(QStringLiteral("handlerLog"), &handlerLog);
        screen.mini->setIsPresented(true);
        QPointer<QQuickWindow> window(screen.floating());
        ASSERT_TRUE(window);
        QPointer<QQuickItem> content(screen.contentItem());
        ASSERT_TRUE(content);
        ASSERT_TRUE(waitUntil([&] { return window->isExposed(); }));

        // Pressed and released where the button is, as a pointer does.
        const QPointF at(130, 120);
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, at, at, window->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QGuiApplication::sendEvent(window, &event);
        }
        EXPECT_EQ(screen.floating(), nullptr);
        EXPECT_EQ(screen.mini->isPresented(), c.presentedAfter);
        EXPECT_EQ(handlerLog.objectName(), QStringLiteral("finished"));
        runDeferredDeletes();
        EXPECT_TRUE(content.isNull());
        EXPECT_TRUE(window.isNull());
    }
}
