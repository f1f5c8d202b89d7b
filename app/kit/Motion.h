#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The motion of the screens. Springs are given as the design gives them, a
// response (seconds per oscillation) and a damping fraction (1 = no
// overshoot); Motion turns one into a duration and an easing curve for a
// NumberAnimation (see SpringMotion.qml). The fixed easing durations the
// screens name are here too, in milliseconds.
class Motion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int hover READ hover CONSTANT)
    Q_PROPERTY(int quick READ quick CONSTANT)
    Q_PROPERTY(int standard READ standard CONSTANT)
    Q_PROPERTY(int fade READ fade CONSTANT)
    Q_PROPERTY(int overlay READ overlay CONSTANT)

public:
    using QObject::QObject;

    static int hover() { return 120; } // hover feedback of rows and cells
    static int quick() { return 180; } // small state changes
    static int standard() { return 220; } // panels shown and hidden
    static int fade() { return 200; } // a text replaced by another
    static int overlay() { return 300; } // overlays coming and going

    // Milliseconds until the spring has settled within 1 % of its travel.
    Q_INVOKABLE static int springDuration(double response, double dampingFraction);
    // The largest overshoot past the target, as a fraction of the travel
    // (0 for a damping fraction of 1 or more).
    Q_INVOKABLE static double springOvershoot(double dampingFraction);
    // OutCubic for springs that barely overshoot, else OutBack.
    Q_INVOKABLE static int springEasing(double dampingFraction);
    // The OutBack amount whose overshoot equals the spring's.
    Q_INVOKABLE static double springBackAmount(double dampingFraction);

    // Milliseconds before the `index`-th of a row of staggered pieces starts:
    // the row's delay, then `stepSeconds` more for each piece before it.
    Q_INVOKABLE static int staggeredDelay(double delaySeconds, int index, double stepSeconds);

    // The peak of the OutBack curve with `amount`, minus 1.
    static double outBackOvershoot(double amount);
};
