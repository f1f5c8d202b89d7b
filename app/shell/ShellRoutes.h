#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the window's root view comes from: the start-up gates of the module
// ZumliTV.Startup (RootContentView.qml) once that module is built into the
// application, else the main navigation directly.
class ShellRoutes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl rootUrl READ rootUrl CONSTANT)

public:
    using QObject::QObject;

    static QUrl rootUrl();
};
