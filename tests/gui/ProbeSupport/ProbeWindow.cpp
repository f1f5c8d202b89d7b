/*
 * Drives a QQuickWindow for probes: searches its visual item tree, sends mouse clicks, sets a
 * Flickable's contentY and saves grabbed frames into the output folder. Clicking and scrolling
 * wait briefly in the event loop afterwards, so the next step sees their effect.
 */
#include "ProbeWindow.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

ProbeWindow::ProbeWindow(QQuickWindow *window, const QString &outDir)
    : m_window(window)
    , m_outDir(outDir)
{ }

QQuickItem *ProbeWindow::find(const QString &name, QQuickItem *below) const
{
    QList<QQuickItem *> queue { below ? below : m_window->contentItem() };
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        // A hidden item is skipped with its whole subtree, so nothing below it is found.
        if (!item->isVisible())
            continue;
        // A given start item is never returned itself, only its descendants.
        if (item->objectName() == name && item != below)
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

bool ProbeWindow::click(QQuickItem *item, QPointF at) const
{
    if (!item)
        return false;
    // Any negative x selects the middle; the point is in item coordinates and is mapped to the
    // scene for the click.
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
    QTest::qWait(50);
    return true;
}

void ProbeWindow::scrollTo(QQuickItem *scroller, QQuickItem *item, qreal margin) const
{
    auto *contentItem = scroller->property("contentItem").value<QQuickItem *>();
    const qreal top = item->mapToItem(contentItem, QPointF(0, 0)).y();
    // The target is the item's top in content coordinates minus the margin, clamped to 0 through
    // contentHeight − height: top 1000, margin 160, content 1500 and view 800 give min(840, 700) =
    // 700.
    const qreal most = std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height());
    scroller->setProperty("contentY", std::clamp(top - margin, 0.0, most));
    QTest::qWait(100);
}

void ProbeWindow::grab(const QString &name, int settleMs) const
{
    QTest::qWait(settleMs);
    m_window->grabWindow().save(QDir(m_outDir).filePath(name + QStringLiteral(".png")));
}
