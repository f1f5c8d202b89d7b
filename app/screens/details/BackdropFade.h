#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How the lower part of a detail page's backdrop fades into the page: not
// at all above `start` (a fraction of the backdrop's height), wholly at its
// bottom edge. BackdropShade draws the fade; a page whose own background is
// more than a flat colour lays that background over the fading part with
// the same opacity, so the backdrop ends without a seam.
class BackdropFade : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double start READ start CONSTANT)

public:
    using QObject::QObject;

    static double start() { return 0.70; }
    // The opacity of the fade at `y` (a fraction of the height), along the
    // stops BackdropShade draws it with.
    Q_INVOKABLE static double opacityAt(double y);
    // The top of band `index` of `count` equal bands cut from the fading part
    // of a backdrop `height` high, in whole points; band `count` is the
    // bottom edge.
    Q_INVOKABLE static int bandTop(double height, int index, int count);
};
