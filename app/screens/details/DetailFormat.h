#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The detail pages' texts for views: `DetailFormat.formatTime(754.9)`
// (PlayerFormat), `DetailFormat.initials("Jane Doe")` (DetailText).
class DetailFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString formatTime(double seconds) const;
    Q_INVOKABLE QString initials(const QString &name) const;
};
