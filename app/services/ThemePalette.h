#pragma once

#include "shared/model/RawValue.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

// How the application picks light or dark: always dark, always light, or
// following the system.
enum class AppThemeMode { dark, light, system };
inline constexpr std::array<AppThemeMode, 3> allAppThemeModes { AppThemeMode::dark, AppThemeMode::light,
    AppThemeMode::system };
QString toRaw(AppThemeMode mode);
template<> std::optional<AppThemeMode> fromRaw<AppThemeMode>(QStringView raw);

// The accent palettes; the raw value is the case name.
enum class ColorPalette { violet, blue, cyan, green, orange, red, pink, yellow };
inline constexpr std::array<ColorPalette, 8> allColorPalettes {
    ColorPalette::violet,
    ColorPalette::blue,
    ColorPalette::cyan,
    ColorPalette::green,
    ColorPalette::orange,
    ColorPalette::red,
    ColorPalette::pink,
    ColorPalette::yellow,
};
QString toRaw(ColorPalette palette);
template<> std::optional<ColorPalette> fromRaw<ColorPalette>(QStringView raw);

// The scheme actually drawn.
enum class ColorScheme { dark, light };

// The eleven shades of a palette, lightest first.
struct PaletteColors
{
    QColor shade50, shade100, shade200, shade300, shade400, shade500, shade600, shade700, shade800, shade900,
        shade950;

    // The shade named by its number (50, 100, …, 900, 950); none for any other.
    std::optional<QColor> shade(int number) const;
};

// A palette's shades, made afresh from their hexadecimal texts.
PaletteColors paletteColors(ColorPalette palette);
// The six-digit hexadecimal text of one shade (index 0 = shade50 … 10 = shade950).
QString paletteHex(ColorPalette palette, int shadeIndex);

// The neutral colours that switch with the effective scheme.
enum class ThemeColor {
    background,
    surface,
    card,
    elevatedSurface,
    border,
    divider,
    textPrimary,
    textSecondary,
    textMuted
};
QString themeColorHex(ThemeColor color, ColorScheme scheme);
QColor themeColor(ThemeColor color, ColorScheme scheme);
