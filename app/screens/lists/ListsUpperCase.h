#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Upper-cases the captions of the lists screens by the rules of the
// interface language, as the settings screen does: in Turkish the dotted
// "i" becomes "İ" (the plain mapping would write "Liste" as "LISTE").
class ListsUpperCase : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString upperCased(const QString &text, bool turkish);
};
