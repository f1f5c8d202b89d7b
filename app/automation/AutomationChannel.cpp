/*
 * Serves a line-based test-control protocol over a local socket. startFromEnvironment creates one
 * channel under the application. The server's newConnection handler wires each socket so every
 * complete line it receives goes through execute, and the compact JSON answer goes back followed
 * by a newline. execute parses the line with AutomationCommand::parse, and run dispatches on the
 * verb: window-wide verbs come first, then get and set look up any object by name, and the
 * remaining verbs need a QQuickItem found by find. Lookups walk every top-level Quick window anew
 * at each command, and countFrames runs before every command so that new windows start feeding the
 * shared atomic frame counter.
 */
#include "app/automation/AutomationChannel.h"

#include "app/automation/StyleAudit.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QTest>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>

#include <functional>

namespace {

// Every answer carries "ok"; a failure adds the readable error that the parser or a verb handler
// supplies.
QJsonObject failure(const QString &error)
{
    return { { QStringLiteral("ok"), false }, { QStringLiteral("error"), error } };
}

// Fields passed in are kept and "ok" is set to true on top of them, so a field named "ok" would be
// replaced.
QJsonObject success(QJsonObject fields = {})
{
    fields.insert(QStringLiteral("ok"), true);
    return fields;
}

// Only top-level windows that are Quick windows count, in the order QGuiApplication lists them;
// "the first window" in grab, activate and key means the first of this list.
QList<QQuickWindow *> windows()
{
    QList<QQuickWindow *> out;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            out << quick;
    }
    return out;
}

// Every item below `item`, depth first.
void walk(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    // Pre-order: an item is visited before its children, which is what lets find return the first
    // match in tree order.
    visit(item);
    for (QQuickItem *child : item->childItems())
        walk(child, visit);
}

// Visible in the window: the item and every item above it.
bool shown(const QQuickItem *item)
{
    // QQuickItem::isVisible already folds in every ancestor's visible flag; the window checks add
    // that an item in a hidden or missing window does not count. Opacity is not considered, so a
    // fully transparent item still counts as shown.
    return item->isVisible() && item->window() && item->window()->isVisible();
}

QHash<QString, QPointer<QObject>> &exposedObjects()
{
    // A function-local static, so the registry exists on first use by expose or findObject.
    // QPointer entries turn null when their object is destroyed, so a stale name falls through to
    // the window search instead of yielding a dangling pointer.
    static QHash<QString, QPointer<QObject>> objects;
    return objects;
}

} // namespace

void AutomationChannel::expose(const QString &name, QObject *object)
{
    // Exposing a second object under the same name replaces the first.
    exposedObjects().insert(name, object);
}

void AutomationChannel::startFromEnvironment()
{
    // The static makes later calls return once a channel exists; an empty or unset path creates
    // nothing. A channel that fails to listen is still kept, so it is never retried.
    static AutomationChannel *channel = nullptr;
    const QString path = qEnvironmentVariable("ZUMLI_AUTOMATION_SOCKET");
    if (channel || path.isEmpty())
        return;
    // Parented to the application, so it lives as long as qApp and is deleted with it.
    channel = new AutomationChannel(qApp);
    if (!channel->listen(path))
        QTextStream(stderr) << "automation: cannot listen on " << path << '\n';
}

AutomationChannel::AutomationChannel(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            // Each finished connection deletes its socket; the socket is also the context of the
            // readyRead connection, so that lambda goes away with it.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // A partial line stays buffered in the socket until its end arrives, and several
                // lines that arrive together are answered in order within one readyRead.
                while (socket->canReadLine()) {
                    const QString line = QString::fromUtf8(socket->readLine());
                    // execute runs the command synchronously on this thread, so each answer is
                    // written before the next line is read.
                    socket->write(execute(line) + '\n');
                }
            });
        }
    });
}

bool AutomationChannel::listen(const QString &path)
{
    // Removes a socket file left at this path, which would otherwise make listen fail because the
    // name is in use.
    QLocalServer::removeServer(path);
    // UserAccessOption restricts connecting to the same user; it must be set before listen to take
    // effect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    return m_server->listen(path);
}

QByteArray AutomationChannel::execute(const QString &line)
{
    QString error;
    const auto command = AutomationCommand::parse(line, &error);
    // A line that does not parse never reaches run. Its parse error becomes the answer, e.g. "jump
    // x" answers {"ok":false,"error":"unknown command \"jump\" (...)"}.
    const QJsonObject answer = command ? run(*command) : failure(error);
    // Compact output keeps the JSON on one line, which the newline-framed protocol needs.
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Windows are searched in order, and within a window the first match in tree order counts. A shown
// match returns at once; otherwise the first hidden match in any window is kept, so a shown one in
// a later window still beats it. Returns null when no item carries the name.
QQuickItem *AutomationChannel::find(const QString &objectName)
{
    // A visible item wins over hidden ones of the same name (screens that
    // stay loaded behind the one shown).
    QQuickItem *hidden = nullptr;
    for (QQuickWindow *window : windows()) {
        QQuickItem *found = nullptr;
        walk(window->contentItem(), [&](QQuickItem *item) {
            // Once a match is shown the callback returns early, but the walk still visits the rest
            // of the window's items.
            if (found || item->objectName() != objectName)
                return;
            if (shown(item))
                found = item;
            else if (!hidden)
                hidden = item;
        });
        if (found)
            return found;
    }
    return hidden;
}

QObject *AutomationChannel::findObject(const QString &objectName)
{
    // Exposed objects are looked up before any window, so an exposed name shadows an item or popup
    // of the same name.
    if (QObject *exposed = exposedObjects().value(objectName))
        return exposed;
    // A shown one wins over hidden ones of the same name (a popup of a page
    // that is on its way out).
    QObject *first = nullptr;
    for (QQuickWindow *window : windows()) {
        // findChildren searches recursively by QObject parentage, which reaches popups held as
        // QObject children of items but outside the item tree; the window's own children cover
        // objects parented to the window.
        QList<QObject *> found = window->contentItem()->findChildren<QObject *>(objectName);
        found += window->findChildren<QObject *>(objectName);
        for (QObject *object : std::as_const(found)) {
            // Visibility is read as a generic property, since these need not be items; an object
            // without a visible property reads false and can only be the fallback.
            if (object->property("visible").toBool())
                return object;
            if (!first)
                first = object;
        }
    }
    return first;
}

// Walks from the item's parent up to the root and adjusts every ancestor that is a Flickable, so
// nested scroll views each bring the item into their own view. contentY and contentX are set
// directly, with no animation.
void AutomationChannel::reveal(QQuickItem *item)
{
    // Innermost first: each scrolling view moves the item into its own
    // viewport, bounded by its content.
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        QQuickItem *content = view->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        // The item's rectangle in the flickable's content coordinates, the space that contentX and
        // contentY address.
        const QRectF area = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const qreal top = view->property("contentY").toReal();
        const qreal left = view->property("contentX").toReal();
        const qreal height = view->height();
        const qreal width = view->width();
        const qreal originY = view->property("originY").toReal();
        const qreal originX = view->property("originX").toReal();
        // The largest offset puts the view's bottom at the content's end; content shorter than the
        // view gives maxY = originY, so it cannot scroll.
        const qreal maxY = originY + qMax<qreal>(0, view->property("contentHeight").toReal() - height);
        const qreal maxX = originX + qMax<qreal>(0, view->property("contentWidth").toReal() - width);
        qreal y = top;
        // An item already inside keeps the offset. An item above the view or taller than it is
        // aligned to its top less a 16-point margin. For a 400-high view at contentY 0 and an item
        // spanning 500 to 540, the bottom check gives y = 540 - 400 + 16 = 156.
        if (area.top() < top || area.height() > height)
            y = area.top() - 16;
        else if (area.bottom() > top + height)
            y = area.bottom() - height + 16;
        qreal x = left;
        if (area.left() < left || area.width() > width)
            x = area.left() - 16;
        else if (area.right() > left + width)
            x = area.right() - width + 16;
        // Clamping keeps the margin from scrolling past the content: an item at content top 0 asks
        // for y = -16 and gets originY.
        view->setProperty("contentY", qBound(originY, y, maxY));
        view->setProperty("contentX", qBound(originX, x, maxX));
    }
}

QJsonObject AutomationChannel::describe(const QQuickItem *item)
{
    // Position comes from mapToScene, so it is in window coordinates; width and height are the
    // item's own untransformed size.
    const QPointF topLeft = item->mapToScene(QPointF(0, 0));
    QJsonObject out {
        { QStringLiteral("name"), item->objectName() },
        { QStringLiteral("type"), QString::fromLatin1(item->metaObject()->className()) },
        { QStringLiteral("visible"), shown(item) },
        { QStringLiteral("enabled"), item->isEnabled() },
        { QStringLiteral("x"), topLeft.x() },
        { QStringLiteral("y"), topLeft.y() },
        { QStringLiteral("width"), item->width() },
        { QStringLiteral("height"), item->height() },
    };
    // Effective opacity multiplies each ancestor's own value, e.g. 0.5 inside a 0.5 parent gives
    // 0.25.
    qreal opacity = 1;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    out.insert(QStringLiteral("opacity"), opacity);
    // property() returns an invalid QVariant for names the item lacks, so only properties it has
    // are added; a ListView, for example, gets currentIndex and count.
    for (const char *property : { "text", "checked", "selected", "currentIndex", "count" }) {
        const QVariant value = item->property(property);
        if (value.isValid())
            out.insert(QLatin1String(property), QJsonValue::fromVariant(value));
    }
    return out;
}

void AutomationChannel::countFrames()
{
    for (QQuickWindow *window : windows()) {
        // Each window is connected only once. The QPointer entries turn null when a window is
        // destroyed, and a null entry matches no live window.
        if (m_counted.contains(window))
            continue;
        m_counted.append(window);
        // Swapped on the render thread: the count is atomic.
        connect(window, &QQuickWindow::frameSwapped, this, [this] { ++m_frames; }, Qt::DirectConnection);
    }
}

QJsonObject AutomationChannel::run(const AutomationCommand &command)
{
    using Verb = AutomationCommand::Verb;
    // Runs before every verb. Frames a window drew before any command saw it are never counted.
    countFrames();
    if (command.verb == Verb::Frames) {
        QJsonArray windowList;
        for (QQuickWindow *window : windows()) {
            windowList.append(QJsonObject {
                { QStringLiteral("title"), window->title() },
                { QStringLiteral("visible"), window->isVisible() },
                { QStringLiteral("active"), window->isActive() },
                { QStringLiteral("exposed"), window->isExposed() },
            });
        }
        // One total summed over all counted windows, not per window; it goes out as a double
        // because JSON numbers are doubles.
        return success({ { QStringLiteral("frames"), double(m_frames.load()) },
            { QStringLiteral("windows"), windowList } });
    }
    if (command.verb == Verb::Activate) {
        const auto all = windows();
        if (all.isEmpty())
            return failure(QStringLiteral("no window"));
        // Only a request: the window system activates the window later, if at all, so success does
        // not mean the window is active.
        all.first()->requestActivate();
        return success();
    }
    if (command.verb == Verb::State) {
        QJsonArray windowList;
        QJsonArray items;
        for (QQuickWindow *window : windows()) {
            windowList.append(QJsonObject {
                { QStringLiteral("title"), window->title() },
                { QStringLiteral("visible"), window->isVisible() },
                { QStringLiteral("width"), window->width() },
                { QStringLiteral("height"), window->height() },
            });
            // Only named items are reported, but unnamed items are still walked so that their
            // named descendants appear.
            walk(window->contentItem(), [&items](QQuickItem *item) {
                if (!item->objectName().isEmpty())
                    items.append(describe(item));
            });
        }
        return success({ { QStringLiteral("windows"), windowList }, { QStringLiteral("items"), items } });
    }
    if (command.verb == Verb::Grab) {
        const auto all = windows();
        if (all.isEmpty())
            return failure(QStringLiteral("no window"));
        // A null picture and a failed save both fail with the same error naming the path. The
        // parser guarantees the path argument exists.
        const QImage image = all.first()->grabWindow();
        if (image.isNull() || !image.save(command.arguments[0], "PNG"))
            return failure(QStringLiteral("cannot grab the window into %1").arg(command.arguments[0]));
        return success(
            { { QStringLiteral("width"), image.width() }, { QStringLiteral("height"), image.height() } });
    }

    if (command.verb == Verb::Audit) {
        QJsonArray stock;
        QJsonArray outside;
        QJsonArray moving;
        for (QQuickWindow *window : windows()) {
            // One audit per window, with the results of all windows joined into three flat lists;
            // the audit itself skips windows that are not visible.
            const StyleAudit audit(window);
            for (const QJsonValue &entry : audit.stockItems())
                stock.append(entry);
            for (const QJsonValue &entry : audit.popupsOutside())
                outside.append(entry);
            for (const QJsonValue &entry : audit.popupsMoving())
                moving.append(entry);
        }
        return success({ { QStringLiteral("stock"), stock }, { QStringLiteral("outside"), outside },
            { QStringLiteral("moving"), moving } });
    }
    if (command.verb == Verb::Key) {
        // Only the first key combination of the sequence is pressed, with its modifiers, e.g.
        // "Ctrl+S" sends S with Control held.
        const QKeySequence sequence = QKeySequence::fromString(command.arguments[0]);
        // A name Qt does not know yields an empty sequence or Key_unknown, and either is refused
        // before anything is sent.
        if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
            return failure(QStringLiteral("unknown key %1").arg(command.arguments[0]));
        // Falls back to the first Quick window when no window has the focus.
        QWindow *target = QGuiApplication::focusWindow();
        if (!target && !windows().isEmpty())
            target = windows().first();
        if (!target)
            return failure(QStringLiteral("no window"));
        // As the window system delivers it: shortcuts (a popup's Escape)
        // see it first.
        QTest::keyClick(target, sequence[0].key(), sequence[0].keyboardModifiers());
        return success();
    }

    if (command.verb == Verb::Get || command.verb == Verb::Set) {
        // Any object of the name: an item, or one that is not (a popup).
        QObject *object = find(command.arguments[0]);
        if (!object)
            object = findObject(command.arguments[0]);
        if (!object)
            return failure(QStringLiteral("no object named %1").arg(command.arguments[0]));
        const QByteArray name = command.arguments[1].toUtf8();
        // Only meta-object properties are found, which include those declared in QML; dynamic
        // properties added with setProperty are not.
        const int index = object->metaObject()->indexOfProperty(name.constData());
        if (index < 0)
            return failure(
                QStringLiteral("%1 has no property %2").arg(command.arguments[0], command.arguments[1]));
        if (command.verb == Verb::Set) {
            const QMetaProperty property = object->metaObject()->property(index);
            // The text is converted to the property's type, e.g. "true" for a bool or "12" for an
            // int. The checks stop at the first step that fails, and every step fails with the
            // same error.
            QVariant value(command.arguments[2]);
            if (!property.isWritable() || !value.convert(property.metaType()) || !property.write(object, value))
                return failure(QStringLiteral("cannot write %1 into %2 of %3")
                                   .arg(command.arguments[2], command.arguments[1], command.arguments[0]));
        }
        // The value is read back after a set, so the answer shows what the property now holds,
        // which can differ from the text sent.
        return success(
            { { QStringLiteral("value"), QJsonValue::fromVariant(object->property(name.constData())) } });
    }

    // The remaining verbs act on Quick items only; unlike get and set, objects that are not items
    // are not looked for.
    QQuickItem *item = find(command.arguments[0]);
    if (!item)
        return failure(QStringLiteral("no item named %1").arg(command.arguments[0]));
    switch (command.verb) {
    case Verb::Click: {
        // The events go to the window, not to the item, so whatever is topmost at the centre
        // receives them, as with a real mouse.
        if (!shown(item) || !item->isEnabled())
            return failure(QStringLiteral("%1 is hidden or disabled").arg(command.arguments[0]));
        QQuickWindow *window = item->window();
        // The centre in window coordinates, e.g. a 100 by 40 item at scene (20, 300) gets its
        // events at (70, 320).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        const QPointF global = window->mapToGlobal(centre);
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            // The press reports the left button held and the release reports none, as the button
            // state of a real click does.
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, centre, centre, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QGuiApplication::sendEvent(window, &event);
        }
        return success();
    }
    case Verb::Hover: {
        // The pointer moved over the centre of the shown item, with no
        // button held, as a mouse would: what shows on hover comes out.
        if (!shown(item))
            return failure(QStringLiteral("%1 is hidden").arg(command.arguments[0]));
        QQuickWindow *window = item->window();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QMouseEvent event(QEvent::MouseMove, centre, centre, window->mapToGlobal(centre), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QGuiApplication::sendEvent(window, &event);
        return success();
    }
    case Verb::Reveal:
        // Scrolls synchronously and answers with the item's description at its new place.
        reveal(item);
        return success(describe(item));
    case Verb::Type:
        // Focus comes first; then the whole text is replaced at once. No key events are sent, so
        // key handlers do not run.
        if (item->metaObject()->indexOfProperty("text") < 0)
            return failure(QStringLiteral("%1 has no text").arg(command.arguments[0]));
        item->forceActiveFocus();
        item->setProperty("text", command.arguments[1]);
        return success();
    // Listing every enumerator lets the compiler warn when a verb is added without a case.
    case Verb::State:
    case Verb::Grab:
    case Verb::Get:
    case Verb::Set:
    case Verb::Audit:
    case Verb::Key:
    case Verb::Frames:
    case Verb::Activate:
        break;
    }
    return failure(QStringLiteral("unhandled command"));
}
