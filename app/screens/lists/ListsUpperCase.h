#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Upper-cases the captions of the lists screens by the one caption rule
// (CaptionCase): "Liste" is "LISTE" in both languages.
class ListsUpperCase : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString upperCased(const QString &text);
};
