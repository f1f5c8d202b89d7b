#pragma once

#include <QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class ThemeManager;

// The named colours for the views: `Colors.shellAccent`,
// `Colors.themeBackground`, `Colors.accent500` … (see ColorRegistry).
// Follows the theme manager: a change of scheme or accent palette updates
// every value, and bindings that read them follow.
class Colors : public QQmlPropertyMap
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Colors(ThemeManager &theme, QObject *parent = nullptr);

    // The engine's instance, bound to the shared theme manager.
    static Colors *create(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    void refresh();

    ThemeManager &m_theme;
};
