#pragma once

#include "tests/support/LibraryCaches.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtQuickTest>

// The body of a Qt Quick Test executable's main: off screen unless a display
// is asked for explicitly, with the views' caches, preferences and stored
// files in folders of this run only (and the libraries' caches as
// LibraryCaches sets them up). `setup` receives Qt Quick Test's
// set-up calls (applicationAvailable, qmlEngineAvailable, ...).
inline int runQuickTests(int argc, char **argv, const char *name, QObject *setup)
{
    LibraryCaches::prepare();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char *variable : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" }) {
        const QString path = home.path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower();
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
    return quick_test_main_with_setup(argc, argv, name, nullptr, setup);
}
