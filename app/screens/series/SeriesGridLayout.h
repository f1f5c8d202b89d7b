#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Adaptive grid columns as the series screens lay them out: as many columns
// of at least `minimum` as fit with `spacing` between them, widened equally
// (up to `maximum` when it is above 0).
class SeriesGridLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static int columns(qreal width, qreal minimum, qreal spacing);
    Q_INVOKABLE static qreal cellWidth(qreal width, qreal minimum, qreal maximum, qreal spacing);
};
