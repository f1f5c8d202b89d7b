#pragma once

#include <QPointF>
#include <QString>

class QQuickItem;
class QQuickWindow;

// A probe's hands on a window: finds items by object name, clicks them,
// scrolls a view to them and saves screenshots into a folder.
class ProbeWindow
{
public:
    ProbeWindow(QQuickWindow *window, const QString &outDir);

    // The first visible item of that name in the visual tree, breadth first
    // (views and loaders make items whose object parent is not their visual
    // parent, so the object tree would miss them).
    QQuickItem *find(const QString &name, QQuickItem *below = nullptr) const;

    // Clicks the item at `at` (its middle by default); false without one.
    bool click(QQuickItem *item, QPointF at = QPointF(-1, -1)) const;

    // Scrolls a Flickable so that `item` (below its content) sits `margin`
    // below the top of the view.
    void scrollTo(QQuickItem *scroller, QQuickItem *item, qreal margin = 160) const;

    // Lets animations settle, then saves the window as "<name>.png".
    void grab(const QString &name, int settleMs = 500) const;

private:
    QQuickWindow *m_window;
    QString m_outDir;
};
