#pragma once

#include "NavigationItem.h"
#include "shared/services/LocalizedKey.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

// Where the view of a section or page lives: the QML file `file` of the
// module ZumliTV.<module> (qrc:/qt/qml/ZumliTV/<module>/<file>.qml), the
// initial properties it is made with and the screen name it is tracked
// under. Until a screen's module provides the file, the shell shows a titled
// placeholder page in its place.
struct ScreenRoute
{
    QString module;
    QString file;
    QString screenName; // empty for pages, which are not tracked
    LocalizedKey title = LocalizedKey::home; // the placeholder page's title
    QVariantMap properties;
    // What makes two routes to the same file different screens: the record
    // a page shows, the tab a section opens on.
    QString identity;

    // The resource path of the screen's file (":/qt/qml/ZumliTV/…").
    QString resourcePath() const;

    friend bool operator==(const ScreenRoute &a, const ScreenRoute &b)
    {
        return a.module == b.module && a.file == b.file && a.identity == b.identity;
    }

    // The section screen shown inside the app shell for `item`.
    static ScreenRoute section(NavigationItem item);

    static QUrl placeholderUrl();
};
