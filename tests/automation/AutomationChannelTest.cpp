/*
 * Drives AutomationChannel, which takes one text command per line ("state", "click", "hover",
 * "type", "get", "set", "grab") and answers with a JSON object holding "ok" and then a value or an
 * error. Each test builds the inline QML window in a fresh engine and waits until it is exposed.
 * It then sends commands either straight through execute or over a local socket the channel
 * listens on. The helpers parse each answer, and item looks an object up by name in a fresh
 * "state" listing, so it always sees current values.
 */
#include "app/automation/AutomationChannel.h"

#include "tests/support/AsyncTest.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with what the channel must tell apart: a button, a field, a
// hidden button, a button under a cover that takes the mouse and a card
// whose button shows only while the pointer is over it.
const char kWindow[] = R"(
import QtQuick
import QtQuick.Controls
Window {
    id: window
    width: 320; height: 200; visible: true
    property int goClicks: 0
    property int coveredClicks: 0
    property int coverClicks: 0
    Button { objectName: "go"; x: 10; y: 10; width: 100; height: 40; text: "Go"; onClicked: window.goClicks++ }
    TextField { objectName: "field"; x: 10; y: 60; width: 200; height: 40 }
    Button { objectName: "hiddenButton"; visible: false; onClicked: window.goClicks += 100 }
    Button { objectName: "off"; x: 10; y: 110; enabled: false; text: "Off" }
    Button { objectName: "covered"; x: 200; y: 10; width: 100; height: 40; onClicked: window.coveredClicks++ }
    MouseArea { x: 190; y: 0; width: 130; height: 60; onClicked: window.coverClicks++ }
    Item { objectName: "entry"; property bool selected: true; property int count: 3 }
    Item { opacity: 0.5; Item { objectName: "faint"; opacity: 0.5 } }
    Popup { objectName: "notice"; property string message: "Saved" }
    // Two of one name: the one of a page on its way out, and the one shown.
    Popup { objectName: "sheet"; property string message: "left behind" }
    Popup { id: shownSheet; objectName: "sheet"; property string message: "shown"; x: 200; y: 120 }
    property alias shownSheet: shownSheet
    Rectangle {
        objectName: "card"; x: 200; y: 120; width: 100; height: 60
        HoverHandler { id: cardHover }
        MouseArea { objectName: "cardHeart"; visible: cardHover.hovered; width: 30; height: 30 }
    }
}
)";

class AutomationChannelTest : public ::testing::Test
{
protected:
    // Selects Qt Quick's software renderer for the whole suite; this must happen before any
    // QQuickWindow is made, hence once here rather than in SetUp.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        QQmlComponent component(&engine);
        // The URL only gives the inline source a location for error messages and relative
        // references.
        component.setData(kWindow, QUrl(QStringLiteral("qrc:/automation-test.qml")));
        root.reset(component.create());
        // A failed ASSERT in SetUp ends the test before the body runs, with the QML errors as the
        // message.
        ASSERT_TRUE(root) << component.errorString().toStdString();
        // root owns the object; window is only a typed view of the same pointer.
        window = qobject_cast<QQuickWindow *>(root.get());
        ASSERT_TRUE(window);
        // Clicks, hovers and grabs need a mapped, rendered window.
        ASSERT_TRUE(waitUntil([this] { return window->isExposed(); }));
    }

    // A reply that is not a JSON object parses to an empty object, whose "ok" reads as false.
    QJsonObject run(const QString &line) { return QJsonDocument::fromJson(channel.execute(line)).object(); }
    // Returns an empty object when no item has that name, and every value read from it is then
    // false, zero or empty.
    QJsonObject item(const QString &name)
    {
        for (const QJsonValue &value :
            run(QStringLiteral("state")).value(QStringLiteral("items")).toArray()) {
            if (value.toObject().value(QStringLiteral("name")).toString() == name)
                return value.toObject();
        }
        return {};
    }

    // Declared before root so that, with destruction in reverse order, the QML objects go before
    // their engine.
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow *window = nullptr;
    AutomationChannel channel;
};

} // namespace

TEST_F(AutomationChannelTest, StateDescribesTheNamedItems)
{
    const QJsonObject state = run(QStringLiteral("state"));
    EXPECT_TRUE(state.value(QStringLiteral("ok")).toBool());
    // The listing holds one entry per window, and this fixture makes one.
    ASSERT_EQ(state.value(QStringLiteral("windows")).toArray().size(), 1);
    QStringList names;
    for (const QJsonValue &value : state.value(QStringLiteral("items")).toArray())
        names << value.toObject().value(QStringLiteral("name")).toString();
    // Each named object must appear exactly once in the listing.
    for (const char *name : { "go", "field", "hiddenButton", "off", "covered" })
        EXPECT_EQ(names.count(QLatin1String(name)), 1) << name;

    const QJsonObject go = item(QStringLiteral("go"));
    EXPECT_TRUE(go.value(QStringLiteral("visible")).toBool());
    EXPECT_TRUE(go.value(QStringLiteral("enabled")).toBool());
    EXPECT_EQ(go.value(QStringLiteral("text")).toString(), QStringLiteral("Go"));
    EXPECT_EQ(go.value(QStringLiteral("x")).toDouble(), 10);
    EXPECT_EQ(go.value(QStringLiteral("width")).toDouble(), 100);
    EXPECT_FALSE(item(QStringLiteral("hiddenButton")).value(QStringLiteral("visible")).toBool());
    EXPECT_FALSE(item(QStringLiteral("off")).value(QStringLiteral("enabled")).toBool());
    // The opacity as seen: the item's own times that of the items above.
    EXPECT_DOUBLE_EQ(item(QStringLiteral("go")).value(QStringLiteral("opacity")).toDouble(), 1);
    // Worked value: the parent's 0.5 times the item's own 0.5 gives 0.25.
    EXPECT_DOUBLE_EQ(item(QStringLiteral("faint")).value(QStringLiteral("opacity")).toDouble(), 0.25);
    // Properties an item has are reported; ones it lacks are left out.
    const QJsonObject entry = item(QStringLiteral("entry"));
    EXPECT_TRUE(entry.value(QStringLiteral("selected")).toBool());
    EXPECT_EQ(entry.value(QStringLiteral("count")).toInt(), 3);
    // The entry item has no text property, so the key is absent rather than empty.
    EXPECT_FALSE(entry.contains(QStringLiteral("text")));
}

TEST_F(AutomationChannelTest, ClicksArriveAsAMouseWouldDeliverThem)
{
    EXPECT_TRUE(run(QStringLiteral("click go")).value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(root->property("goClicks").toInt(), 1);

    // Hidden, disabled or unknown items cannot be clicked.
    for (const char *name : { "hiddenButton", "off", "nothing" }) {
        const QJsonObject answer = run(QStringLiteral("click ") + QLatin1String(name));
        // A refused command answers ok false with a non-empty error.
        EXPECT_FALSE(answer.value(QStringLiteral("ok")).toBool()) << name;
        EXPECT_FALSE(answer.value(QStringLiteral("error")).toString().isEmpty()) << name;
    }
    // The hidden button adds 100 when clicked, so any delivery to it would show here.
    EXPECT_EQ(root->property("goClicks").toInt(), 1);

    // A button under something that takes the mouse does not get the click.
    EXPECT_TRUE(run(QStringLiteral("click covered")).value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(root->property("coveredClicks").toInt(), 0);
    // The MouseArea spans x 190–320, y 0–60 and so covers the button at x 200–300, y 10–50; it
    // takes the click.
    EXPECT_EQ(root->property("coverClicks").toInt(), 1);
}

TEST_F(AutomationChannelTest, HoveringShowsWhatShowsUnderThePointer)
{
    // The heart is visible only while the card's HoverHandler reports a hover.
    EXPECT_FALSE(item(QStringLiteral("cardHeart")).value(QStringLiteral("visible")).toBool());
    // The heart is hidden at this point, so it cannot be hovered.
    EXPECT_FALSE(run(QStringLiteral("hover cardHeart")).value(QStringLiteral("ok")).toBool());
    // Moving the pointer over the card at (200, 120) makes the heart appear.
    EXPECT_TRUE(run(QStringLiteral("hover card")).value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(item(QStringLiteral("cardHeart")).value(QStringLiteral("visible")).toBool());
    // The pointer elsewhere hides it again.
    EXPECT_TRUE(run(QStringLiteral("hover go")).value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(item(QStringLiteral("cardHeart")).value(QStringLiteral("visible")).toBool());
}

TEST_F(AutomationChannelTest, TypingGetAndGrab)
{
    // Everything after the item name is typed as it stands, including the double space.
    EXPECT_TRUE(run(QStringLiteral("type field two  words")).value(QStringLiteral("ok")).toBool());
    const QJsonObject text = run(QStringLiteral("get field text"));
    EXPECT_TRUE(text.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(text.value(QStringLiteral("value")).toString(), QStringLiteral("two  words"));
    EXPECT_FALSE(run(QStringLiteral("get field noSuchProperty")).value(QStringLiteral("ok")).toBool());
    // Objects that are not items (a popup) are read too.
    EXPECT_EQ(run(QStringLiteral("get notice message")).value(QStringLiteral("value")).toString(),
        QStringLiteral("Saved"));
    EXPECT_FALSE(run(QStringLiteral("get nothing text")).value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(run(QStringLiteral("type nothing x")).value(QStringLiteral("ok")).toBool());
    // An unknown command is refused like an unknown item.
    EXPECT_FALSE(run(QStringLiteral("launch rockets")).value(QStringLiteral("ok")).toBool());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("window.png"));
    const QJsonObject grab = run(QStringLiteral("grab ") + png);
    // On failure the command is run again so the raw reply appears in the message.
    ASSERT_TRUE(grab.value(QStringLiteral("ok")).toBool())
        << channel.execute(QStringLiteral("grab ") + png).toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The image is in device pixels, so its size is the 320×200 window times the device pixel
    // ratio.
    EXPECT_EQ(image.size(), QSize(320, 200) * window->devicePixelRatio());
    EXPECT_FALSE(run(QStringLiteral("grab /no/such/folder/x.png")).value(QStringLiteral("ok")).toBool());
}

TEST_F(AutomationChannelTest, AShownObjectWinsOverAHiddenOneOfTheSameName)
{
    const auto message = [this] {
        return run(QStringLiteral("get sheet message")).value(QStringLiteral("value")).toString();
    };
    // With neither sheet shown, the lookup falls back to the first one declared.
    EXPECT_EQ(message(), QStringLiteral("left behind")) << "while none is shown, the first";
    QObject *shown = root->property("shownSheet").value<QObject *>();
    QMetaObject::invokeMethod(shown, "open");
    // Opening a Popup may not make it visible at once, so this waits.
    ASSERT_TRUE(waitUntil([shown] { return shown->property("visible").toBool(); }));
    EXPECT_EQ(message(), QStringLiteral("shown"));
    EXPECT_TRUE(run(QStringLiteral("get sheet visible")).value(QStringLiteral("value")).toBool());
}

TEST_F(AutomationChannelTest, SetWritesPropertiesOfItemsPopupsAndExposedObjects)
{
    // An object no window holds, reachable once exposed (as the theme is).
    QObject shared;
    shared.setObjectName(QStringLiteral("before"));
    // expose is static, so the name reaches every channel, including the fixture's.
    AutomationChannel::expose(QStringLiteral("shared"), &shared);

    struct Case
    {
        const char *line;
        bool ok;
        QJsonValue readBack;
    };
    // Each line is set followed by a name, a property and the rest of the line as the value; on
    // success the reply carries the value read back after conversion.
    const Case cases[] = {
        { "set go text Two  words", true, QStringLiteral("Two  words") },
        { "set entry count 7", true, 7 }, // converted to the property's type
        { "set entry selected false", true, false },
        { "set notice message Gone", true, QStringLiteral("Gone") }, // a popup
        { "set shared objectName after", true, QStringLiteral("after") },
        { "set entry count seven", false, {} }, // not a number
        { "set go noSuchProperty 1", false, {} },
        { "set nothing text x", false, {} },
        { "set go pressed true", false, {} }, // read-only
    };
    for (const Case &c : cases) {
        const QJsonObject answer = run(QString::fromLatin1(c.line));
        EXPECT_EQ(answer.value(QStringLiteral("ok")).toBool(), c.ok) << c.line;
        // A refused set must explain itself with an error text.
        if (c.ok)
            EXPECT_EQ(answer.value(QStringLiteral("value")), c.readBack) << c.line;
        else
            EXPECT_FALSE(answer.value(QStringLiteral("error")).toString().isEmpty()) << c.line;
    }
    EXPECT_EQ(item(QStringLiteral("go")).value(QStringLiteral("text")).toString(), QStringLiteral("Two  words"));
    EXPECT_EQ(item(QStringLiteral("entry")).value(QStringLiteral("count")).toInt(), 7);
    EXPECT_EQ(shared.objectName(), QStringLiteral("after"));
    // A refused value leaves the property as it was.
    EXPECT_EQ(run(QStringLiteral("get entry count")).value(QStringLiteral("value")).toInt(), 7);

    // Clearing the static registration keeps later lookups from reaching this local object after
    // it is destroyed; the following get proves the name is gone.
    AutomationChannel::expose(QStringLiteral("shared"), nullptr);
    EXPECT_FALSE(run(QStringLiteral("get shared objectName")).value(QStringLiteral("ok")).toBool());
}

TEST_F(AutomationChannelTest, AnswersComeBackOverTheSocketOneLineEach)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("automation.sock"));
    // The socket lives in a temporary folder, so parallel runs do not collide.
    ASSERT_TRUE(channel.listen(path));
    QLocalSocket socket;
    socket.connectToServer(path);
    ASSERT_TRUE(waitUntil([&socket] { return socket.state() == QLocalSocket::ConnectedState; }));
    // Two commands in one write, answered in order.
    socket.write("click go\nget go text\n");
    QList<QByteArray> answers;
    ASSERT_TRUE(waitUntil([&] {
        // Reads whatever complete lines have arrived so far; a half line waits for the next poll.
        while (socket.canReadLine())
            answers << socket.readLine();
        return answers.size() == 2;
    }));
    // A command with no value answers with just ok and ends in a newline.
    EXPECT_EQ(answers[0], "{\"ok\":true}\n");
    EXPECT_EQ(QJsonDocument::fromJson(answers[1]).object().value(QStringLiteral("value")).toString(),
        QStringLiteral("Go"));
    // The click sent over the socket landed exactly once.
    EXPECT_EQ(root->property("goClicks").toInt(), 1);
}
