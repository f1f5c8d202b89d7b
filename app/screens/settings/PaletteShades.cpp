/*
 * Maps a palette's raw name to its shade-500 colour, using transparent when either lookup fails.
 */
#include "PaletteShades.h"

#include "app/services/ThemePalette.h"

QColor PaletteShades::shade500(const QString &palette)
{
    const std::optional<ColorPalette> chosen = fromRaw<ColorPalette>(palette);
    if (!chosen)
        return QColor(Qt::transparent);
    return paletteColors(*chosen).shade(500).value_or(QColor(Qt::transparent));
}
