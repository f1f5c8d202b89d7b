/*
 * Covers the theme layer: hex colour parsing, the raw names of palettes and theme modes, the shade
 * tables and scheme colours, and ThemeManager's loading, saving and signalling over a
 * MemoryPreferences store. It also covers the manager's delayed answer to a system appearance
 * change, its fonts, and date formatting in the local time zone. The manager takes the store and a
 * function that tells whether the system appearance is dark; the tests pass lambdas, so the
 * appearance can be flipped between calls. Colours are compared as Rgba quadruples, so a failing
 * check prints all four channels.
 */
#include "app/services/ThemeManager.h"
#include "app/services/DateFormatting.h"
#include "app/services/HexColor.h"
#include "shared/platform/MemoryPreferences.h"
#include "tests/support/AsyncTest.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Four channels with equality and printing, so EXPECT_EQ can compare colours and show both sides.
struct Rgba
{
    int r, g, b, a;
    friend bool operator==(const Rgba &x, const Rgba &y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend std::ostream &operator<<(std::ostream &os, const Rgba &c)
    {
        return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

// Channels as integers from 0 to 255.
Rgba rgba(const QColor &color)
{
    return { color.red(), color.green(), color.blue(), color.alpha() };
}

} // namespace

TEST(ThemeHexColor, ParsesLikeTheScanner)
{
    struct Case
    {
        const char *text;
        Rgba expected;
    };
    // Three digits double each one: "#f80" gives f→255, 8→0x88 = 136, 0→0. Eight digits put alpha
    // first: in "80FF0000", 0x80 = 128 is alpha and FF is red.
    const Case cases[] = {
        { "#0a0a0a", { 10, 10, 10, 255 } }, { "0A0A0A", { 10, 10, 10, 255 } },
        { "FFF", { 255, 255, 255, 255 } }, { "#f80", { 255, 136, 0, 255 } },
        { "80FF0000", { 255, 0, 0, 128 } }, { "12345", { 0, 0, 0, 255 } }, { "", { 0, 0, 0, 255 } },
        { "GG0000", { 0, 0, 0, 255 } }, // six characters, nothing readable
        { "0xFFFFFF", { 255, 255, 255, 0 } }, // eight characters: alpha 0
        { "#ff 00 00#", { 0, 0, 255, 0 } }, // inner blanks stay; reads 0xFF only
        { "  #7B35B1  ", { 0x7B, 0x35, 0xB1, 255 } }, // blanks and signs cut from the ends
        { "##", { 0, 0, 0, 255 } }, { "1234567890ABCDEF0", { 0, 0, 0, 255 } }, // any other length is black
    };
    for (const Case &c : cases)
        EXPECT_EQ(rgba(colorFromHex(QString::fromUtf8(c.text))), c.expected) << c.text;
}

TEST(ThemePalette, RawValuesAndShades)
{
    // Raw names match exactly: "Violet" and "Dark" differ only in case and are still refused, and
    // "auto" is no mode.
    EXPECT_EQ(fromRaw<ColorPalette>(u"pink"), ColorPalette::pink);
    EXPECT_FALSE(fromRaw<ColorPalette>(u"Violet").has_value());
    EXPECT_EQ(toRaw(ColorPalette::yellow), QStringLiteral("yellow"));
    EXPECT_EQ(fromRaw<AppThemeMode>(u"system"), AppThemeMode::system);
    EXPECT_FALSE(fromRaw<AppThemeMode>(u"auto").has_value());
    EXPECT_FALSE(fromRaw<AppThemeMode>(u"Dark").has_value());

    const PaletteColors violet = paletteColors(ColorPalette::violet);
    EXPECT_EQ(rgba(violet.shade50), (Rgba { 0xF4, 0xEE, 0xFC, 255 }));
    EXPECT_EQ(rgba(violet.shade500), (Rgba { 0x98, 0x43, 0xDA, 255 }));
    EXPECT_EQ(rgba(violet.shade950), (Rgba { 0x1B, 0x07, 0x2B, 255 }));
    EXPECT_EQ(rgba(paletteColors(ColorPalette::cyan).shade600), (Rgba { 0x08, 0x91, 0xB2, 255 }));
    EXPECT_EQ(rgba(paletteColors(ColorPalette::yellow).shade950), (Rgba { 0x42, 0x20, 0x06, 255 }));
    // shade() returns an optional: 500 is a step of the table, 550 is not.
    EXPECT_EQ(rgba(*paletteColors(ColorPalette::red).shade(500)), (Rgba { 0xEF, 0x44, 0x44, 255 }));
    EXPECT_FALSE(paletteColors(ColorPalette::red).shade(550).has_value());

    EXPECT_EQ(rgba(themeColor(ThemeColor::background, ColorScheme::dark)), (Rgba { 10, 10, 10, 255 }));
    // In the dark scheme, card and surface are the same colour.
    EXPECT_EQ(rgba(themeColor(ThemeColor::card, ColorScheme::dark)),
        rgba(themeColor(ThemeColor::surface, ColorScheme::dark)));
    EXPECT_EQ(rgba(themeColor(ThemeColor::divider, ColorScheme::light)), (Rgba { 0xe0, 0xe0, 0xe0, 255 }));
    EXPECT_EQ(
        rgba(themeColor(ThemeColor::textPrimary, ColorScheme::light)), (Rgba { 0x17, 0x17, 0x17, 255 }));
    EXPECT_EQ(rgba(themeColor(ThemeColor::textMuted, ColorScheme::dark)), (Rgba { 0x70, 0x70, 0x70, 255 }));
}

// Stored text that is not a raw name falls back to violet and dark. Loading writes nothing back:
// bad text stays as it was, and an absent key stays absent.
TEST(ThemeManager, StoredChoicesLoadAndInvalidOnesAreLeftAlone)
{
    struct Case
    {
        std::optional<QString> palette, mode;
        ColorPalette expectedPalette;
        AppThemeMode expectedMode;
        std::optional<QString> paletteAfter, modeAfter;
    };
    // Turns Latin-1 text into a present optional string.
    const auto s = [](const char *t) { return std::optional<QString>(QString::fromLatin1(t)); };
    const Case cases[] = {
        { std::nullopt, std::nullopt, ColorPalette::violet, AppThemeMode::dark, std::nullopt, std::nullopt },
        { s("pink"), s("light"), ColorPalette::pink, AppThemeMode::light, s("pink"), s("light") },
        { s("Violet"), s("auto"), ColorPalette::violet, AppThemeMode::dark, s("Violet"), s("auto") },
        { s("teal"), s("Dark"), ColorPalette::violet, AppThemeMode::dark, s("teal"), s("Dark") },
        { s("yellow"), s("system"), ColorPalette::yellow, AppThemeMode::system, s("yellow"), s("system") },
    };
    for (const Case &c : cases) {
        MemoryPreferences preferences;
        if (c.palette)
            preferences.setString(QStringLiteral("app_color_palette"), *c.palette);
        if (c.mode)
            preferences.setString(QStringLiteral("app_theme_mode"), *c.mode);
        // The appearance function says dark, but no case stores "system", so it never decides the
        // mode here.
        ThemeManager manager(preferences, [] { return true; });
        EXPECT_EQ(manager.currentPalette(), c.expectedPalette) << c.palette.value_or(QString()).toStdString();
        EXPECT_EQ(manager.themeMode(), c.expectedMode) << c.mode.value_or(QString()).toStdString();
        // The store after loading must equal what was put in, not the values the manager chose.
        EXPECT_EQ(preferences.string(QStringLiteral("app_color_palette")), c.paletteAfter);
        EXPECT_EQ(preferences.string(QStringLiteral("app_theme_mode")), c.modeAfter);
    }
}

// The default palette is already violet, yet assigning it saves the name and fires both signals
// once.
TEST(ThemeManager, AssignmentsSaveAndAnnounceEvenWithoutChange)
{
    MemoryPreferences preferences;
    ThemeManager manager(preferences, [] { return false; });
    int paletteSignals = 0, changes = 0;
    QObject::connect(&manager, &ThemeManager::currentPaletteChanged, [&] { ++paletteSignals; });
    QObject::connect(&manager, &ThemeManager::changed, [&] { ++changes; });

    manager.setCurrentPalette(ColorPalette::violet);
    EXPECT_EQ(preferences.string(QStringLiteral("app_color_palette")), QStringLiteral("violet"));
    EXPECT_EQ(paletteSignals, 1);
    EXPECT_EQ(changes, 1);

    // Palette by raw name; shade(500) then follows the new palette.
    manager.setPaletteName(QStringLiteral("green"));
    EXPECT_EQ(manager.currentPalette(), ColorPalette::green);
    EXPECT_EQ(preferences.string(QStringLiteral("app_color_palette")), QStringLiteral("green"));
    EXPECT_EQ(rgba(manager.shade(500)), (Rgba { 0x22, 0xC5, 0x5E, 255 }));
    // The name lookup is case-sensitive, so this leaves green in place.
    manager.setPaletteName(QStringLiteral("Green")); // not a palette: ignored
    EXPECT_EQ(manager.currentPalette(), ColorPalette::green);

    manager.setThemeMode(AppThemeMode::light);
    EXPECT_EQ(preferences.string(QStringLiteral("app_theme_mode")), QStringLiteral("light"));
    // Light mode ignores the appearance function, which returns false anyway here.
    EXPECT_EQ(manager.effectiveColorScheme(), ColorScheme::light);
    EXPECT_EQ(rgba(manager.background()), (Rgba { 255, 255, 255, 255 }));
    manager.setThemeModeName(QStringLiteral("dark"));
    EXPECT_TRUE(manager.isDark());
    EXPECT_EQ(rgba(manager.textPrimary()), (Rgba { 0xf5, 0xf5, 0xf5, 255 }));
}

TEST(ThemeManager, SystemModeFollowsTheAppearanceAfterTheNotification)
{
    MemoryPreferences preferences;
    preferences.setString(QStringLiteral("app_theme_mode"), QStringLiteral("system"));
    bool systemDark = true;
    ThemeManager manager(preferences, [&] { return systemDark; });
    EXPECT_EQ(manager.effectiveColorScheme(), ColorScheme::dark);

    systemDark = false;
    // The manager is told, but the scheme still reads dark until the event loop runs; waitUntil
    // allows up to 1000 ms.
    manager.systemAppearanceChanged();
    // The scheme is recomputed on a later turn of the event loop.
    EXPECT_EQ(manager.effectiveColorScheme(), ColorScheme::dark);
    ASSERT_TRUE(waitUntil([&] { return manager.effectiveColorScheme() == ColorScheme::light; }, 1000));

    manager.setThemeMode(AppThemeMode::light);
    systemDark = true;
    manager.systemAppearanceChanged();
    // In light mode the notice must change nothing; pumping events lets any queued recompute run
    // before the check.
    pumpEvents(20);
    EXPECT_EQ(manager.effectiveColorScheme(), ColorScheme::light);

    // Back to system mode, the appearance is read at once: dark, with no wait.
    manager.setThemeMode(AppThemeMode::system);
    EXPECT_EQ(manager.effectiveColorScheme(), ColorScheme::dark);
}

TEST(ThemeManager, FontsHaveTheirSizesAndWeights)
{
    // Static fonts; only size and weight are checked.
    EXPECT_EQ(ThemeManager::titleFont().pointSize(), 24);
    EXPECT_EQ(ThemeManager::titleFont().weight(), QFont::DemiBold);
    EXPECT_EQ(ThemeManager::bodyFont().pointSize(), 14);
    EXPECT_EQ(ThemeManager::captionFont().pointSize(), 12);
    EXPECT_EQ(ThemeManager::smallFont().pointSize(), 10);
    EXPECT_EQ(ThemeManager::smallFont().weight(), QFont::Medium);
}

TEST(ThemeDateFormatting, UsesTheSystemTimeZoneAndThePattern)
{
    // 18:07 UTC on 5 January stays in 2025 in every time zone, so the year check holds anywhere.
    const QDateTime instant(QDate(2025, 1, 5), QTime(18, 7, 9), QTimeZone::utc());
    const QDateTime local = instant.toLocalTime();
    // Expected values come from the same instant converted to local time, so the test passes in
    // any zone.
    EXPECT_EQ(formattedString(instant, QStringLiteral("HH:mm")), local.toString(QStringLiteral("HH:mm")));
    // The month name goes through the default QLocale, as the formatter's result must.
    EXPECT_EQ(formattedString(instant, QStringLiteral("dd MMM")),
        QLocale().toString(local, QStringLiteral("dd MMM")));
    EXPECT_EQ(formattedString(instant, QStringLiteral("yyyy")), QStringLiteral("2025"));
}
