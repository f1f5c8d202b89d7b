#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The characters of a number shown with rolling digits, counted from the
// right: the units stay in the same place whatever the number's length, so
// when the number changes each place rolls from its old digit to its new
// one and only places at the left come or go (RollingNumber.qml).
class RollingDigits : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The most places a rolling number shows.
    static constexpr int places = 20;
    Q_PROPERTY(int placeCount READ placeCount CONSTANT)
    static int placeCount() { return places; }

    // The character `fromRight` places from the right end of `text` (0: the
    // last one); empty beyond the text.
    Q_INVOKABLE static QString characterAt(const QString &text, int fromRight);
    // The digit (0–9) at that place, or -1 when it holds no ASCII digit.
    Q_INVOKABLE static int digitAt(const QString &text, int fromRight);
};
