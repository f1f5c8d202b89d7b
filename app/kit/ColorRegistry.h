#pragma once

#include "app/services/ThemePalette.h"

#include <QColor>
#include <QList>
#include <QString>

// The named colours of the screens, one registry for all of them: the fixed
// palettes of the shell, lists, guide, settings, search, favourites and
// history screens (the same in light and dark) and the theme's neutral
// colours (which differ). Views read them through the `Palette` singleton.
class ColorRegistry
{
public:
    struct Entry
    {
        QString name;
        QColor dark;
        QColor light;
    };

    // Every fixed entry, in palette order.
    static const QList<Entry> &entries();
    // The theme-dependent names ("themeBackground" …), with the accent shades
    // of `palette` ("accent50" … "accent950").
    static QList<Entry> themeEntries(ColorPalette palette);
};
