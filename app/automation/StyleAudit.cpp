/*
 * Inspects one window's item tree for items built from a stock Qt Quick Controls style file, found
 * by the base URL of their QML context, and for popups whose drawn rectangle leaves the window or
 * that are visible but not yet settled open. Each query walks the content item afresh, so the
 * results reflect the scene at the time of the call. The window pointer is not owned, and each
 * query returns an empty array when the pointer is null or the window is hidden. Popups are found
 * as QObject children of items, since they are not items in the tree.
 */
#include "app/automation/StyleAudit.h"

#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace {

void walk(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    visit(item);
    for (QQuickItem *child : item->childItems())
        walk(child, visit);
}

// On screen: visible, not empty, and neither it nor an item above it fully
// transparent.
bool onScreen(const QQuickItem *item)
{
    // Zero-sized items are skipped, so an empty container that only holds children is not
    // reported.
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        // Opacity at or below 0.01 counts as transparent, which also covers items faded out but
        // still visible.
        if (at->opacity() <= 0.01)
            return false;
    }
    return true;
}

QString nearestName(const QQuickItem *item)
{
    // Starts at the item itself, so a named item reports its own name; empty when nothing up to
    // the root is named.
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            return at->objectName();
    }
    return {};
}

QString popupName(const QObject *popup)
{
    return popup->objectName().isEmpty() ? QString::fromLatin1(popup->metaObject()->className())
                                         : popup->objectName();
}

// Every popup declared below `root` (a popup is the QObject child of the
// item that declares it).
void walkPopups(QQuickItem *root, const std::function<void(QObject *)> &visit)
{
    walk(root, [&visit](QQuickItem *item) {
        for (QObject *child : item->children()) {
            // Matched by class name, which also accepts QML types derived from Popup.
            if (child->inherits("QQuickPopup"))
                visit(child);
        }
    });
}

QJsonObject geometry(const QRectF &rect)
{
    return { { QStringLiteral("x"), rect.x() }, { QStringLiteral("y"), rect.y() },
        { QStringLiteral("width"), rect.width() }, { QStringLiteral("height"), rect.height() } };
}

} // namespace

StyleAudit::StyleAudit(QQuickWindow *window)
    : m_window(window)
{
}

bool StyleAudit::isStockStyleFile(const QString &url)
{
    // Qt's styles live below QtQuick/Controls/<Style>/ wherever they are
    // installed or compiled in (qrc:/qt-project.org/imports/QtQuick/Controls/
    // or the installation's qml folder).
    return url.contains(QLatin1String("/QtQuick/Controls/"));
}

QJsonArray StyleAudit::stockItems() const
{
    QJsonArray out;
    if (!m_window || !m_window->isVisible())
        return out;
    walk(m_window->contentItem(), [&out](QQuickItem *item) {
        // qmlContext is null for items that QML did not create. The context's base URL is the file
        // whose component declared the item, so parts inside a stock control's file report that
        // file.
        const QQmlContext *context = qmlContext(item);
        if (!context || !onScreen(item))
            return;
        const QString file = context->baseUrl().toString();
        if (!isStockStyleFile(file))
            return;
        // Reported in window coordinates, the same space that state uses.
        QJsonObject entry = geometry(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        entry.insert(QStringLiteral("file"), file);
        entry.insert(QStringLiteral("type"), QString::fromLatin1(item->metaObject()->className()));
        entry.insert(QStringLiteral("control"), nearestName(item));
        out.append(entry);
    });
    return out;
}

QJsonArray StyleAudit::popupsOutside() const
{
    QJsonArray out;
    if (!m_window || !m_window->isVisible())
        return out;
    // Window bounds in its own coordinates; with the half-point tolerance, a 400 by 300 window
    // accepts a popup whose edge reaches 400.5.
    const QRectF bounds(0, 0, m_window->width(), m_window->height());
    walkPopups(m_window->contentItem(), [&](QObject *popup) {
        if (!popup->property("visible").toBool())
            return;
        // The popup's own item (where the popup is drawn, after it was
        // moved to fit) holds its content item.
        auto *content = popup->property("contentItem").value<QQuickItem *>();
        // The popup's drawn item is its content item's parent; a popup without a content item or
        // with its item hidden is skipped.
        QQuickItem *popupItem = content ? content->parentItem() : nullptr;
        if (!popupItem || !popupItem->isVisible())
            return;
        const QRectF rect = popupItem->mapRectToScene(QRectF(0, 0, popupItem->width(), popupItem->height()));
        // Half a point of rounding is no overflow.
        if (bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
            return;
        QJsonObject entry = geometry(rect);
        entry.insert(QStringLiteral("popup"), popupName(popup));
        entry.insert(QStringLiteral("windowWidth"), bounds.width());
        entry.insert(QStringLiteral("windowHeight"), bounds.height());
        out.append(entry);
    });
    return out;
}

QJsonArray StyleAudit::popupsMoving() const
{
    QJsonArray out;
    if (!m_window || !m_window->isVisible())
        return out;
    walkPopups(m_window->contentItem(), [&out](QObject *popup) {
        // Visible but not opened means an enter or exit transition is still running; opened
        // becomes true only once the popup is fully open.
        if (popup->property("visible").toBool() && !popup->property("opened").toBool())
            out.append(popupName(popup));
    });
    return out;
}
