#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Adaptive grid columns: as many columns of at least `minimum` as fit in
// `width` with `spacing` between them (at least one), each as wide as the
// share of the width allows but at most `maximum`.
class AdaptiveColumns : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static int count(qreal width, qreal minimum, qreal spacing);
    Q_INVOKABLE static qreal width(qreal width, qreal minimum, qreal maximum, qreal spacing);
};
