/*
 * Checks that the channel's "reveal" command scrolls nested scrolling views until a named item
 * lies wholly inside the window, both downwards and back up. It also checks that an unknown name
 * gets an answer with "ok" false. A small QML scene is built from the string below with the
 * software renderer, and item positions are read back in scene coordinates.
 */
#include "app/automation/AutomationChannel.h"

#include "tests/support/AsyncTest.h"

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A list scrolled inside a page that scrolls too: an item far down the
// inner list is only reachable by scrolling both.
const char kWindow[] = R"(
import QtQuick
Window {
    width: 300; height: 200; visible: true
    Flickable {
        objectName: "page"; anchors.fill: parent
        contentWidth: width; contentHeight: 1000
        Rectangle { objectName: "top"; width: 50; height: 20 }
        Flickable {
            objectName: "inner"; y: 600; width: 300; height: 100
            contentWidth: width; contentHeight: 2000; clip: true
            Rectangle { objectName: "deep"; y: 1500; width: 50; height: 30 }
        }
    }
}
)";

} // namespace

TEST(AutomationReveal, ScrollsEveryViewAroundTheItemUntilItLiesInTheWindow)
{
    // The software renderer lets the window show without a GPU; it has to be chosen before the
    // first window is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl(QStringLiteral("qrc:/reveal-test.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    // Commands act on a shown window, so the test waits until the window system has exposed it.
    ASSERT_TRUE(window && waitUntil([window] { return window->isExposed(); }));
    AutomationChannel channel;

    // The item's own rectangle is mapped to scene coordinates, which include every enclosing
    // Flickable's scroll offset, and it must fit entirely inside the window, so a partly visible
    // item does not count; an unknown name counts as not in the window.
    const auto inWindow = [window](const char *name) {
        auto *item = window->findChild<QQuickItem *>(QString::fromLatin1(name));
        if (!item)
            return false;
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return QRectF(0, 0, window->width(), window->height()).contains(area);
    };
    // "deep" sits at 1500 in a list that starts at 600 in the page, while the window is 200 high,
    // so at first it lies far below the window.
    ASSERT_FALSE(inWindow("deep"));
    const QJsonObject answer = QJsonDocument::fromJson(channel.execute(QStringLiteral("reveal deep"))).object();
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(inWindow("deep")) << "the inner list or the page did not scroll to it";
    // To bring any of the inner list, which sits at 600 to 700 in the page, into a 200-high
    // window, the page must scroll by hundreds of pixels, which pushes "top" (0 to 20) out.
    EXPECT_FALSE(inWindow("top"));

    // Revealing "top" again checks that the page scrolls back up, and not only down.
    channel.execute(QStringLiteral("reveal top"));
    EXPECT_TRUE(inWindow("top")) << "the page did not scroll back";
    EXPECT_FALSE(QJsonDocument::fromJson(channel.execute(QStringLiteral("reveal nothing")))
                     .object()
                     .value(QStringLiteral("ok"))
                     .toBool());
}
