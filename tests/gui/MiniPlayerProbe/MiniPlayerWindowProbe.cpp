// Started by the mini-player window tests on an X display (xcb). Opens the
// floating mini-player from a calling window, drags its resize handle,
// presses Escape in the calling window, opens it again, and prints what Qt
// and the X server report at each step as "key=value" lines for the test to
// judge. Exits 1 when a step cannot be carried out.

#include "app/playback/FloatingMiniPlayerWindow.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QTextStream>

#include <xcb/xcb.h>

#include <cstdio>

namespace {

// One shared stream for all facts; report flushes after every line, so each fact is out as soon as
// it is known, even when a later step ends the process.
QTextStream out(stdout);

void report(const QString &key, const QString &value)
{
    out << key << '=' << value << '\n';
    out.flush();
}

// Formats as "x,y,width,height": QRect(10, 20, 460, 259) gives "10,20,460,259", the four
// comma-separated integers the test's parseRect splits back into a QRect.
QString rect(const QRect &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Polls the condition and lets Qt process events for up to 20 ms between checks, returning false
// once the deadline passes. Several callers ignore that result and report what they then see, so a
// timeout still yields a fact for the test to judge.
bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Exit code 1 with the reason on stderr; the test asserts exit code 0 and prints the errors when
// it is not.
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "probe: %s\n", what);
    std::exit(1);
}

// The X server's view of a window.
class XServer
{
public:
    // Takes the xcb connection Qt already uses; without the X11 native interface, on any other
    // platform, the probe stops at once.
    XServer()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        m_connection = x11 ? x11->connection() : nullptr;
        if (!m_connection)
            fail("not on an X display");
    }

    // Asks the server for the size and root, then translates the window's own (0,0) into root
    // coordinates, so the result is the screen position even when the window sits inside a window
    // manager frame. Any missing reply, such as for a destroyed window, gives an empty QRect.
    QRect geometry(xcb_window_t window) const
    {
        xcb_get_geometry_reply_t *geometry
            = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            return QRect();
        const xcb_window_t root = geometry->root;
        const QSize size(geometry->width, geometry->height);
        free(geometry);
        xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, root, 0, 0), nullptr);
        if (!origin)
            return QRect();
        const QRect result(QPoint(origin->dst_x, origin->dst_y), size);
        free(origin);
        return result;
    }

    // The names of the atoms in an atom-list property.
    QStringList atoms(xcb_window_t window, const char *property) const
    {
        QStringList names;
        xcb_get_property_reply_t *reply = getProperty(window, property, XCB_ATOM_ATOM);
        if (!reply)
            return names;
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value length is in bytes here, so dividing by the atom size gives the number of
        // atoms.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i)
            names.append(atomName(values[i]));
        free(reply);
        return names;
    }

    // The 32-bit values of a property of any type.
    QList<quint32> cardinals(xcb_window_t window, const char *property) const
    {
        QList<quint32> values;
        xcb_get_property_reply_t *reply = getProperty(window, property, XCB_GET_PROPERTY_TYPE_ANY);
        if (!reply)
            return values;
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        // Reads every value as a 32-bit word, so the count is the byte length divided by 4.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            values.append(data[i]);
        free(reply);
        return values;
    }

private:
    // only_if_exists is 0, so the atom is interned if the server does not know it yet; no reply
    // gives XCB_ATOM_NONE.
    xcb_atom_t atom(const char *name) const
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }
    QString atomName(xcb_atom_t atom) const
    {
        xcb_get_atom_name_reply_t *reply
            = xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr);
        if (!reply)
            return QString();
        const QString name
            = QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        free(reply);
        return name;
    }
    // Offset 0 and length 64 are in 32-bit units, so at most 64 values are read; delete is 0, so
    // the property stays on the window.
    xcb_get_property_reply_t *getProperty(xcb_window_t window, const char *property, xcb_atom_t type) const
    {
        return xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(property), type, 0, 64), nullptr);
    }

    xcb_connection_t *m_connection = nullptr;
};

// Fills the calling window and counts Escape presses that reach its content. It accepts every key,
// so nothing passes beyond it. The test expects 0, meaning the mini-player took Escape first.
class KeyCounter : public QQuickItem
{
public:
    explicit KeyCounter(QQuickItem *parent)
        : QQuickItem(parent)
    {
        setFlag(ItemIsFocusScope);
    }
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
        event->accept();
    }
};

// A drag in screen coordinates on a window that may move or resize meanwhile.
void drag(QQuickWindow *window, QPoint from, QPoint to)
{
    // QTest takes window-local points. Each one is converted from screen coordinates with the
    // window position read just then, because a resize from the top-left corner moves the window
    // during the drag.
    QTest::mousePress(window, Qt::LeftButton, {}, from - window->position());
    QTest::mouseMove(window, to - window->position());
    QTest::mouseRelease(window, Qt::LeftButton, {}, to - window->position());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Must run before the content is loaded, or the ZumliTV.Playback import in it does not
    // resolve.
    FloatingMiniPlayerWindow::registerQmlTypes();
    XServer x;

    QQmlEngine engine;
    QQmlComponent content(&engine);
    // The handle has no x or y, so it sits at the content's top-left corner, 28 x 28, which is
    // where the drags below grab it.
    content.setData(R"(
        import QtQuick
        import ZumliTV.Playback
        Rectangle {
            color: "black"
            FloatingMiniPlayerResizeHandle {
                objectName: "handle"
                width: 28; height: 28
                aspectRatio: 16 / 9
                minSize: Qt.size(320, 180)
            }
        }
    )",
        QUrl::fromLocalFile(QStringLiteral("/probe/MiniPlayerContent.qml")));
    // False when the QML has errors or a type is unknown.
    if (!content.isReady())
        fail("the content does not load");

    // The calling screen.
    QQuickWindow host;
    host.setGeometry(40, 40, 640, 400);
    auto *keys = new KeyCounter(host.contentItem());
    keys->setSize(QSizeF(640, 400));
    // The mini-player is created as a child of the calling window's content and given the engine's
    // root context.
    auto *mini = new FloatingMiniPlayerWindow(host.contentItem());
    QQmlEngine::setContextForObject(mini, engine.rootContext());
    // 460 x 259 is 16:9 rounded (460 * 9 / 16 = 258.75).
    mini->setPreferredSize(QSizeF(460, 259));
    mini->setContent(&content);
    host.show();
    if (!waitFor([&] { return host.isExposed(); }))
        fail("the calling window does not show");

    report(QStringLiteral("available"), rect(host.screen()->availableGeometry()));

    // Open.
    mini->setIsPresented(true);
    // The floating window exists only once presented, so it is fetched after setIsPresented.
    QQuickWindow *window = mini->floatingWindow();
    if (!window || !waitFor([&] { return window->isExposed(); }))
        fail("the mini-player does not show");
    const xcb_window_t id = xcb_window_t(window->winId());
    // Waits for the X server to agree with Qt but ignores a timeout; both views are reported, so
    // any mismatch shows in the test.
    waitFor([&] { return x.geometry(id) == window->geometry(); }, 2000);
    report(QStringLiteral("opened"), rect(window->geometry()));
    report(QStringLiteral("x11.opened"), rect(x.geometry(id)));
    report(QStringLiteral("x11.state"), x.atoms(id, "_NET_WM_STATE").join(QLatin1Char(' ')));
    report(QStringLiteral("x11.type"), x.atoms(id, "_NET_WM_WINDOW_TYPE").join(QLatin1Char(' ')));
    const QList<quint32> desktop = x.cardinals(id, "_NET_WM_DESKTOP");
    if (!desktop.isEmpty())
        report(QStringLiteral("x11.desktop"), QString::number(desktop.first()));
    // WM_SIZE_HINTS: flags, 4 unused, min width, min height, ...
    const QList<quint32> hints = x.cardinals(id, "WM_NORMAL_HINTS");
    // Bit 16 of the flags is the ICCCM program-specified minimum size; without it, the numbers at
    // 5 and 6 mean nothing.
    if (hints.size() >= 7 && (hints[0] & 16))
        report(QStringLiteral("x11.minimum"), QStringLiteral("%1,%2").arg(hints[5]).arg(hints[6]));
    // _MOTIF_WM_HINTS: flags, functions, decorations (bit 2 of flags: decorations given).
    const QList<quint32> motif = x.cardinals(id, "_MOTIF_WM_HINTS");
    if (motif.size() >= 3 && (motif[0] & 2))
        report(QStringLiteral("x11.decorations"), QString::number(motif[2]));

    // Drag the handle 100 to the left and 10 up.
    QQuickItem *handle = window->findChild<QQuickItem *>(QStringLiteral("handle"));
    if (!handle)
        fail("no handle in the content");
    const QRect before = window->geometry();
    // The handle's centre (14, 14) inside the window's top-left corner.
    const QPoint grip = before.topLeft() + QPoint(14, 14);
    // Up and left enlarges around the bottom-right corner. The test expects width 460 + 100 = 560
    // and height from the aspect ratio, 560 * 9 / 16 = 315.
    drag(window, grip, grip + QPoint(-100, -10));
    // Waits for both a change and X agreement, so the reported geometry is not the one from before
    // the drag.
    waitFor([&] { return window->geometry() != before && x.geometry(id) == window->geometry(); }, 3000);
    report(QStringLiteral("resized"), rect(window->geometry()));
    report(QStringLiteral("x11.resized"), rect(x.geometry(id)));

    // Drag it far to the right: the minimum holds.
    const QRect larger = window->geometry();
    const QPoint grip2 = larger.topLeft() + QPoint(14, 14);
    // 500 to the right asks for less than 460 - 500 + 100, a negative width, so only the 320 x 180
    // minimum can result.
    drag(window, grip2, grip2 + QPoint(500, 0));
    waitFor([&] { return window->geometry() != larger && x.geometry(id) == window->geometry(); }, 3000);
    report(QStringLiteral("smallest"), rect(window->geometry()));
    report(QStringLiteral("x11.smallest"), rect(x.geometry(id)));

    // Escape in the calling window.
    host.requestActivate();
    waitFor([&] { return host.isActive(); }, 2000);
    keys->forceActiveFocus();
    QTest::keyClick(&host, Qt::Key_Escape);
    // Read straight after the synchronous key click, with no event processing in between.
    report(QStringLiteral("closed"), mini->floatingWindow() ? QStringLiteral("no") : QStringLiteral("yes"));
    report(QStringLiteral("presented"), mini->isPresented() ? QStringLiteral("yes") : QStringLiteral("no"));
    report(QStringLiteral("hostEscapes"), QString::number(keys->escapes));
    // Runs pending deferred deletions, so a window released with deleteLater is destroyed before
    // the X server is asked about its id.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No reply to a geometry request for the old id means the server no longer knows that window.
    xcb_get_geometry_reply_t *gone
        = xcb_get_geometry_reply(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(),
            xcb_get_geometry(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(), id),
            nullptr);
    report(QStringLiteral("x11.destroyed"), gone ? QStringLiteral("no") : QStringLiteral("yes"));
    free(gone);

    // Open again: a new window at the initial frame.
    mini->setIsPresented(true);
    QQuickWindow *again = mini->floatingWindow();
    if (!again || !waitFor([&] { return again->isExposed(); }))
        fail("the mini-player does not show again");
    const xcb_window_t id2 = xcb_window_t(again->winId());
    waitFor([&] { return x.geometry(id2) == again->geometry(); }, 2000);
    report(QStringLiteral("reopened"), rect(again->geometry()));
    report(QStringLiteral("x11.reopened"), rect(x.geometry(id2)));
    // A new X id shows a new window rather than the old one shown again.
    report(QStringLiteral("newWindow"), id2 != id ? QStringLiteral("yes") : QStringLiteral("no"));
    // It takes the keyboard when it opens.
    report(QStringLiteral("activeWhenOpened"),
        waitFor([&] { return again->isActive(); }, 5000) ? QStringLiteral("yes") : QStringLiteral("no"));

    // The calling screen turns it off: the calling window has the keyboard
    // again without a click.
    mini->setIsPresented(false);
    report(QStringLiteral("closedByBinding"),
        mini->floatingWindow() ? QStringLiteral("no") : QStringLiteral("yes"));
    // Both are needed: the window can be active while focusWindow still points elsewhere.
    report(QStringLiteral("hostActiveAfterClose"),
        waitFor([&] { return host.isActive() && QGuiApplication::focusWindow() == &host; }, 5000)
            ? QStringLiteral("yes")
            : QStringLiteral("no"));
    delete mini;
    return 0;
}
