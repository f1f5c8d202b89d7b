#pragma once

#include "app/automation/AutomationCommand.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <atomic>

class QLocalServer;
class QQuickItem;
class QQuickWindow;

// A control channel for end-to-end tests, built only into test builds
// (ZUMLI_AUTOMATION) and opened only when ZUMLI_AUTOMATION_SOCKET names a
// local socket path. Each line sent is one AutomationCommand; each answer
// is one line of JSON with "ok" and, on failure, "error":
//   state            {"ok":true,"windows":[...],"items":[...]}: every item
//                    with an objectName in every window, with its type,
//                    visible, enabled, x, y, width, height (in the window)
//                    and, where it has them, text, checked, selected,
//                    currentIndex and count; "opacity" is the item's as
//                    seen, its own times that of every item above it
//   click NAME       a left click at the centre of the visible item NAME,
//                    delivered through its window as a mouse would
//   type NAME TEXT   focus on NAME and its "text" set to TEXT
//   get NAME PROP    {"ok":true,"value":...}: any property of NAME, an
//                    item or any other object (a popup) of that name
//   grab PATH        the first window's picture saved as PNG at PATH
//   audit            {"ok":true,"stock":[...],"outside":[...],"moving":[...]}:
//                    over every shown window, the items a stock controls
//                    style drew, the open popups that reach outside their
//                    window and the popups still coming in or going out
//                    (see StyleAudit)
//   key KEY          a press and release of KEY (a Qt key name without
//                    "Key_", e.g. Escape) in the window that has the focus
//   reveal NAME      the scrolling views around NAME scrolled (at once) so
//                    that it lies inside them, as far as they reach
//   set NAME PROP V  the property PROP of NAME written with the text V
//                    (converted to the property's type); NAME is an item,
//                    another object of the windows or one the application
//                    exposed (e.g. "theme", "localization")
//   hover NAME       the pointer moved over the centre of the visible item
//                    NAME, no button held (what shows on hover comes out)
//   frames           {"ok":true,"frames":N,"windows":[...]}: the frames
//                    every window has drawn since the channel first saw it
//                    (windows are seen at each command), and each window's
//                    visible, active and exposed
//   activate         the first window asks to be the active one (a
//                    virtual display without a window manager activates
//                    none by itself)
// Commands run on the main thread, between events.
//
// To give tests more to read, add a property to describe() (state) or a
// verb to AutomationCommand and run() here.
class AutomationChannel : public QObject
{
    Q_OBJECT
public:
    // Opens the channel when ZUMLI_AUTOMATION_SOCKET is set (once).
    static void startFromEnvironment();

    // Makes `object` reachable by `name` for get and set (objects that no
    // window holds, such as the shared theme).
    static void expose(const QString &name, QObject *object);

    explicit AutomationChannel(QObject *parent = nullptr);
    bool listen(const QString &path);

    // Runs one line and gives the answer (without the line end).
    QByteArray execute(const QString &line);

private:
    QJsonObject run(const AutomationCommand &command);
    static QJsonObject describe(const QQuickItem *item);
    static void reveal(QQuickItem *item);
    static QQuickItem *find(const QString &objectName);
    static QObject *findObject(const QString &objectName);

    // Counts the frames of windows not counted yet.
    void countFrames();

    QLocalServer *m_server = nullptr;
    QList<QPointer<QQuickWindow>> m_counted;
    std::atomic<quint64> m_frames { 0 };
};
