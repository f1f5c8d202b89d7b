#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The swatch colour of an accent palette for the appearance section.
class PaletteShades : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Shade 500 of the palette named by its raw value; clear for an unknown name.
    Q_INVOKABLE static QColor shade500(const QString &palette);
};
