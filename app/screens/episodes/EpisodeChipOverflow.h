#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Which season chips the side panel's chip row draws. The row is not
// clipped (a clip gives every kind of item a first drawing of its own, slow
// on a software renderer the first time the panel opens); instead a strip
// of the panel's ground covers each of its side margins. A chip is drawn
// when part of it is in the row and it does not reach past the leading
// strip onto what lies beside the panel. The trailing side needs no such
// limit: the panel sits at the window's trailing edge.
class EpisodeChipOverflow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Positions in the row's content: the chip's left edge and width, the
    // row's visible start (contentX) and width, the margin the strip covers.
    Q_INVOKABLE static bool drawn(qreal chipX, qreal chipWidth, qreal viewX, qreal viewWidth, qreal margin);
    // Strips of the ground hide the margins only on a ground one cannot see
    // through (a see-through strip would darken its margin); on any other
    // ground the row is clipped.
    Q_INVOKABLE static bool stripsHide(const QColor &ground);
};
