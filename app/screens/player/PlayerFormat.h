#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The time texts of the player screens ("1:02:05"), for C++ and for QML
// (`PlayerFormat.formatTime(seconds)`).
class PlayerFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "m:ss" below an hour (minutes not limited to 59), "h:mm:ss" from an
    // hour on; seconds are truncated toward zero. A value that is not finite
    // reads "0:00", and so does a negative one or one beyond a 64-bit count.
    static QString formatTime(double seconds);

    Q_INVOKABLE QString format(double seconds) const { return formatTime(seconds); }
};
