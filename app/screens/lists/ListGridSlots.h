#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Which entries of a long tile grid the tiles near a scrolling page's window
// show. A grid keeps a fixed set of tile slots, as many as the rows a window
// can show with one row above and one below; slot s shows the entry of the
// window that equals s modulo the number of slots. When the window moves by
// a row, only that row's slots take other entries; the others keep theirs.
class ListGridSlots : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The slots of a grid of `columns` whose rows are `cellHeight` tall, for
    // a window `viewHeight` tall.
    Q_INVOKABLE static int slotCount(int columns, qreal viewHeight, qreal cellHeight);
    // The first entry the slots show, for a window whose top lies `viewTop`
    // below the grid's top (negative: above it), or -1 while the grid is
    // more than a window's height away from the window.
    Q_INVOKABLE static int windowStart(
        qreal viewTop, qreal viewHeight, qreal cellHeight, int columns, int count);
    // The height of a grid of `count` entries in `columns`, rows of
    // `tileHeight` with `rowSpacing` between them (not after the last: what
    // follows the grid sets its own gap).
    Q_INVOKABLE static qreal gridHeight(int count, int columns, qreal tileHeight, qreal rowSpacing);
    // The entry that slot `slot` of `slotTotal` shows, or -1 for none.
    Q_INVOKABLE static int entryOfSlot(int slot, int slotTotal, int start, int count);
};
