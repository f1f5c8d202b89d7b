/*
 * Checks StyleAudit and the channel's "audit" and "key" commands against one QML window. The
 * window mixes controls drawn by a stock Qt Quick Controls style with template-based controls, and
 * holds popups placed inside, across and outside its edge. The fixture builds a fresh window for
 * each test. Tests open popups through invokeMethod, wait on their visible or opened property, and
 * then compare what StyleAudit reports: stock-styled items, open popups that reach past the
 * window, and popups still in an enter or exit transition. The same findings are then checked as
 * JSON through the text command.
 */
#include "app/automation/AutomationChannel.h"
#include "app/automation/StyleAudit.h"

#include "tests/support/AsyncTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Controls drawn by a stock style (Basic, imported by name) beside controls
// that draw themselves from the templates, as our style does; popups
// inside, across the edge of and wholly outside the window (the one that
// closes on Escape takes the focus when it opens, as menus do).
const char kWindow[] = R"(
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as Stock
Window {
    width: 300; height: 200; visible: true
    property alias edgeMenu: edgeMenu
    property alias innerPopup: innerPopup
    Stock.Slider { objectName: "stockSlider"; x: 10; y: 10; width: 120 }
    Stock.Button { objectName: "hiddenStockButton"; visible: false }
    Stock.Button { objectName: "clearStockButton"; opacity: 0 }
    T.Slider {
        objectName: "ownSlider"; x: 10; y: 60; width: 120; height: 20
        background: Rectangle { color: "grey" }
        handle: Rectangle { width: 10; height: 10 }
    }
    T.Popup {
        id: innerPopup; objectName: "innerPopup"; x: 20; y: 20; width: 100; height: 60
        contentItem: Item {}
    }
    T.Popup {
        id: edgeMenu; objectName: "edgeMenu"; x: 250; y: 20; width: 120; height: 60; focus: true
        contentItem: Item {}
    }
    T.Popup { objectName: "closedPopup"; x: 500; y: 500; width: 50; height: 50; contentItem: Item {} }
    // Its fades never end within a test: it stays on its way in or out.
    T.Popup {
        id: slowPopup; objectName: "slowPopup"; x: 20; y: 100; width: 100; height: 60
        contentItem: Item {}
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 1000000 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 1000000 } }
    }
    property alias slowPopup: slowPopup
}
)";

// Owns the engine, the created window and a channel, and rebuilds the window before each test so
// that popups opened by one test do not carry over into the next.
class StyleAuditTest : public ::testing::Test
{
protected:
    // Runs once for the suite; the graphics API has to be set before any window is created.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // A fatal assertion here skips the test body when the QML fails to load or the window is never
    // exposed.
    void SetUp() override
    {
        QQmlComponent component(&engine);
        component.setData(kWindow, QUrl(QStringLiteral("qrc:/style-audit-test.qml")));
        root.reset(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow *>(root.get());
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([this] { return window->isExposed(); }));
    }

    // Popups are reached through the window's property aliases, so the name must be edgeMenu,
    // innerPopup or slowPopup; any other name gives a null object.
    QObject *popup(const char *name) { return root->property(name).value<QObject *>(); }
    // Sends one command line to the channel and parses its JSON reply; a reply that does not parse
    // gives an empty object, whose lookups then read false or empty.
    QJsonObject run(const QString &line) { return QJsonDocument::fromJson(channel.execute(line)).object(); }

    // Collects one string key from every entry, keeping the first-seen order and dropping repeats,
    // so that several parts of one control (a slider's track and knob) reduce to one control name.
    static QStringList field(const QJsonArray &entries, const QString &key)
    {
        QStringList out;
        for (const QJsonValue &entry : entries)
            out << entry.toObject().value(key).toString();
        out.removeDuplicates();
        return out;
    }

    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow *window = nullptr;
    AutomationChannel channel;
};

} // namespace

TEST_F(StyleAuditTest, OnlyShownItemsThatAStockStyleDrewAreReported)
{
    const QJsonArray stock = StyleAudit(window).stockItems();
    ASSERT_FALSE(stock.isEmpty());
    // The stock slider's track and knob; not the hidden or transparent
    // stock buttons, not the slider that draws itself.
    EXPECT_EQ(field(stock, QStringLiteral("control")), QStringList { QStringLiteral("stockSlider") });
    // Every reported entry must name a file that isStockStyleFile accepts, which ties the report
    // to the file check tested below.
    for (const QJsonValue &entry : stock)
        EXPECT_TRUE(StyleAudit::isStockStyleFile(entry.toObject().value(QStringLiteral("file")).toString()));
}

TEST_F(StyleAuditTest, StockStyleFilesAreToldFromOursAndTheViews)
{
    // Files of the Basic and Fusion stock styles, as resources or as installed files, must count
    // as stock; the application's own style and views, and an empty URL, must not.
    const struct
    {
        const char *url;
        bool stock;
    } cases[] = {
        { "qrc:/qt-project.org/imports/QtQuick/Controls/Basic/Slider.qml", true },
        { "file:///usr/lib/x86_64-linux-gnu/qt6/qml/QtQuick/Controls/Fusion/Menu.qml", true },
        { "qrc:/qt/qml/ZumliTV/Style/Slider.qml", false },
        { "qrc:/qt/qml/ZumliTV/Settings/SettingsMenuChip.qml", false },
        { "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(StyleAudit::isStockStyleFile(QString::fromLatin1(c.url)), c.stock) << c.url;
}

TEST_F(StyleAuditTest, OpenPopupsThatReachOutsideTheWindowAreReported)
{
    // With nothing opened, nothing is reported, so closedPopup at 500,500 is ignored however far
    // out it lies.
    EXPECT_TRUE(StyleAudit(window).popupsOutside().isEmpty()) << "nothing is open yet";

    QMetaObject::invokeMethod(popup("innerPopup"), "open");
    QMetaObject::invokeMethod(popup("edgeMenu"), "open");
    // Only edgeMenu's visibility is awaited before the audit runs.
    ASSERT_TRUE(waitUntil([this] { return popup("edgeMenu")->property("visible").toBool(); }));

    const QJsonArray outside = StyleAudit(window).popupsOutside();
    // innerPopup spans 20 to 120 in a 300-wide window, while edgeMenu spans 250 to 370, 70 past
    // the right edge, so exactly one entry is expected; the JSON is printed on failure.
    ASSERT_EQ(outside.size(), 1) << QJsonDocument(outside).toJson().toStdString();
    const QJsonObject edge = outside[0].toObject();
    EXPECT_EQ(edge.value(QStringLiteral("popup")).toString(), QStringLiteral("edgeMenu"));
    // The entry carries the popup's x and width and the window width, so the overflow can be
    // worked out from it: 250 + 120 = 370 against 300.
    EXPECT_EQ(edge.value(QStringLiteral("x")).toDouble(), 250);
    EXPECT_EQ(edge.value(QStringLiteral("width")).toDouble(), 120);
    EXPECT_EQ(edge.value(QStringLiteral("windowWidth")).toDouble(), 300);
}

TEST_F(StyleAuditTest, PopupsOnTheirWayInOrOutAreToldFromSettledOnes)
{
    // Turns the names that StyleAudit reports as moving into plain strings for comparison.
    const auto names = [this] {
        QStringList out;
        for (const QJsonValue &name : StyleAudit(window).popupsMoving())
            out << name.toString();
        return out;
    };
    EXPECT_TRUE(names().isEmpty()) << "nothing is open yet";

    QMetaObject::invokeMethod(popup("innerPopup"), "open");
    QMetaObject::invokeMethod(popup("slowPopup"), "open");
    // innerPopup has no enter transition, so once it reports opened it is settled, while
    // slowPopup's 1000000 ms fade keeps it entering for the rest of the test.
    ASSERT_TRUE(waitUntil([this] { return popup("innerPopup")->property("opened").toBool(); }));
    EXPECT_EQ(names(), QStringList { QStringLiteral("slowPopup") }) << "the one without a fade is settled";

    // Closing: the settled one is gone at once, the slow one still fades.
    QMetaObject::invokeMethod(popup("innerPopup"), "close");
    QMetaObject::invokeMethod(popup("slowPopup"), "close");
    ASSERT_TRUE(waitUntil([this] { return !popup("innerPopup")->property("visible").toBool(); }));
    // slowPopup stays visible while its exit fade runs, so it is still reported as moving, now on
    // its way out.
    EXPECT_TRUE(popup("slowPopup")->property("visible").toBool());
    EXPECT_EQ(names(), QStringList { QStringLiteral("slowPopup") });
    // The channel's "audit" answer carries the same list under "moving".
    EXPECT_EQ(run(QStringLiteral("audit")).value(QStringLiteral("moving")).toArray(),
        QJsonArray { QStringLiteral("slowPopup") });
}

TEST_F(StyleAuditTest, TheChannelAuditsAndEscapeClosesThePopup)
{
    // edgeMenu has focus: true, so it takes the focus when it opens, and the Escape sent below
    // goes to it.
    QMetaObject::invokeMethod(popup("edgeMenu"), "open");
    ASSERT_TRUE(waitUntil([this] { return popup("edgeMenu")->property("visible").toBool(); }));
    // Asks for the window to be active so that the key sent through the channel reaches the
    // focused popup.
    window->requestActivate();

    const QJsonObject audit = run(QStringLiteral("audit"));
    ASSERT_TRUE(audit.value(QStringLiteral("ok")).toBool());
    // The stock items and the popups outside both arrive in a single audit answer.
    EXPECT_EQ(field(audit.value(QStringLiteral("stock")).toArray(), QStringLiteral("control")),
        QStringList { QStringLiteral("stockSlider") });
    EXPECT_EQ(field(audit.value(QStringLiteral("outside")).toArray(), QStringLiteral("popup")),
        QStringList { QStringLiteral("edgeMenu") });

    // The popup's visibility is polled after the key instead of being read at once.
    EXPECT_TRUE(run(QStringLiteral("key Escape")).value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(waitUntil([this] { return !popup("edgeMenu")->property("visible").toBool(); }))
        << "Escape did not close the popup";
    // An unknown key name must be refused with "ok" false.
    EXPECT_FALSE(run(QStringLiteral("key NoSuchKey")).value(QStringLiteral("ok")).toBool());
}
