/*
 * Converts the theme enums to and from their raw names, and palettes and neutral colours to
 * hexadecimal texts. Every table is indexed directly by an enum's underlying value, so each array
 * must stay in the enum's declaration order. The colour functions parse the hexadecimal text
 * through colorFromHex on every call; nothing is cached.
 */
#include "ThemePalette.h"

#include "HexColor.h"

namespace {

// Position equals enum value: index 0 is dark, 1 is light and 2 is system. Reordering the enum
// without reordering this array would change both toRaw and fromRaw.
constexpr const char16_t *kModeNames[] = { u"dark", u"light", u"system" };
constexpr const char16_t *kPaletteNames[]
    = { u"violet", u"blue", u"cyan", u"green", u"orange", u"red", u"pink", u"yellow" };

// One row per palette (in declaration order), one column per shade.
constexpr const char *kShades[8][11] = {
    { "F4EEFC", "E4D6F7", "CCAFF0", "B98CE9", "A869E2", "9843DA", "7B35B1", "662B93", "491D6C", "2B0E42",
        "1B072B" },
    { "EFF6FF", "DBEAFE", "BFDBFE", "93C5FD", "60A5FA", "3B82F6", "2563EB", "1D4ED8", "1E40AF", "1E3A8A",
        "172554" },
    { "ECFEFF", "CFFAFE", "A5F3FC", "67E8F9", "22D3EE", "06B6D4", "0891B2", "0E7490", "155E75", "164E63",
        "083344" },
    { "F0FDF4", "DCFCE7", "BBF7D0", "86EFAC", "4ADE80", "22C55E", "16A34A", "15803D", "166534", "14532D",
        "052E16" },
    { "FFF7ED", "FFEDD5", "FED7AA", "FDBA74", "FB923C", "F97316", "EA580C", "C2410C", "9A3412", "7C2D12",
        "431407" },
    { "FEF2F2", "FEE2E2", "FECACA", "FCA5A5", "F87171", "EF4444", "DC2626", "B91C1C", "991B1B", "7F1D1D",
        "450A0A" },
    { "FDF2F8", "FCE7F3", "FBCFE8", "F9A8D4", "F472B6", "EC4899", "DB2777", "BE185D", "9D174D", "831843",
        "500724" },
    { "FEFCE8", "FEF9C3", "FEF08A", "FDE047", "FACC15", "EAB308", "CA8A04", "A16207", "854D0E", "713F12",
        "422006" },
};

// kShadeNumbers[i] names column i of kShades; for example, 50 maps to column 0 and 950 maps to
// column 10.
constexpr int kShadeNumbers[11] = { 50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 950 };

// Dark and light texts of each theme colour, in declaration order.
constexpr const char *kThemeColors[9][2] = {
    { "0a0a0a", "ffffff" }, // background
    { "1a1a1a", "ffffff" }, // surface
    { "1a1a1a", "ffffff" }, // card (as surface)
    { "2a2a2a", "ffffff" }, // elevated surface
    { "2a2a2a", "e0e0e0" }, // border
    { "2a2a2a", "e0e0e0" }, // divider (as border)
    { "f5f5f5", "171717" }, // primary text
    { "a0a0a0", "525252" }, // secondary text
    { "707070", "737373" }, // muted text
};

// A linear, case-sensitive exact match that returns the position as E. For example, "light" gives
// AppThemeMode::light, while "Light" and "" give nullopt.
template<typename E, std::size_t N>
std::optional<E> matchName(QStringView raw, const char16_t *const (&names)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (raw == QStringView(names[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace

QString toRaw(AppThemeMode mode)
{
    // Precondition: mode is one of the three declared values, because the value indexes the array
    // unchecked.
    return QString::fromUtf16(kModeNames[static_cast<int>(mode)]);
}

template<> std::optional<AppThemeMode> fromRaw<AppThemeMode>(QStringView raw)
{
    return matchName<AppThemeMode>(raw, kModeNames);
}

QString toRaw(ColorPalette palette)
{
    return QString::fromUtf16(kPaletteNames[static_cast<int>(palette)]);
}

template<> std::optional<ColorPalette> fromRaw<ColorPalette>(QStringView raw)
{
    return matchName<ColorPalette>(raw, kPaletteNames);
}

std::optional<QColor> PaletteColors::shade(int number) const
{
    // The pointers are listed in the same order as kShadeNumbers, so index i pairs a shade number
    // with its field.
    const QColor *shades[] = { &shade50, &shade100, &shade200, &shade300, &shade400, &shade500, &shade600,
        &shade700, &shade800, &shade900, &shade950 };
    // Example: 300 matches at i = 3 and returns shade300; 250 matches nothing and returns nullopt.
    for (int i = 0; i < 11; ++i) {
        if (kShadeNumbers[i] == number)
            return *shades[i];
    }
    return std::nullopt;
}

QString paletteHex(ColorPalette palette, int shadeIndex)
{
    // Only the shade index is range-checked, and an index outside 0…10 gives an empty string. The
    // palette value is used unchecked.
    if (shadeIndex < 0 || shadeIndex > 10)
        return QString();
    return QString::fromLatin1(kShades[static_cast<int>(palette)][shadeIndex]);
}

PaletteColors paletteColors(ColorPalette palette)
{
    const auto shade = [palette](int index) { return colorFromHex(paletteHex(palette, index)); };
    // Calls paletteHex eleven times, once for each index from 0 to 10 in order, and parses each
    // result.
    return PaletteColors { shade(0), shade(1), shade(2), shade(3), shade(4), shade(5), shade(6), shade(7),
        shade(8), shade(9), shade(10) };
}

QString themeColorHex(ThemeColor color, ColorScheme scheme)
{
    // Column 0 holds the dark text and column 1 the light text; for example, textPrimary in the
    // light scheme reads row 6, column 1.
    return QString::fromLatin1(kThemeColors[static_cast<int>(color)][scheme == ColorScheme::dark ? 0 : 1]);
}

QColor themeColor(ThemeColor color, ColorScheme scheme)
{
    return colorFromHex(themeColorHex(color, scheme));
}
