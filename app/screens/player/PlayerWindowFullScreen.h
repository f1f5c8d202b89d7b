#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QWindow;

// The players' full-screen toggle of the application window: the focused
// window when it is an application window, else the first application
// window, else the focused or first window of any kind (nothing without
// any). The window's full-screen helper, when it has one
// (the "fullScreen" property of the main window), does the change and
// announces it; the players follow the announcements.
class PlayerWindowFullScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The window the toggle acts on.
    static QWindow *targetWindow();
    static void toggleWindow(QWindow *window);

    Q_INVOKABLE void toggle() const { toggleWindow(targetWindow()); }
};
