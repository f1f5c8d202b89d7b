#include "ColorRegistry.h"

#include "app/services/HexColor.h"

namespace {

QColor hex(const char *text, double opacity = 1.0)
{
    QColor colour = colorFromHex(QString::fromLatin1(text));
    colour.setAlphaF(float(opacity));
    return colour;
}

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

ColorRegistry::Entry fixed(const char *name, const QColor &colour)
{
    return { QString::fromLatin1(name), colour, colour };
}

QList<ColorRegistry::Entry> makeEntries()
{
    return {
        // Shell and bottom bar.
        fixed("shellAccent", hex("22B8D4")),
        fixed("shellBackground", hex("07080C")),
        fixed("shellBarFill", hex("15161D", 0.78)),
        fixed("shellSurface", hex("181A21")),
        fixed("shellStroke", white(0.14)),
        fixed("shellTextPrimary", white(0.94)),
        fixed("shellTextSecondary", white(0.62)),
        fixed("shellTextTertiary", white(0.4)),
        // Personal lists.
        fixed("listsAccent", hex("22B8D4")),
        fixed("listsDanger", hex("EF4444")),
        fixed("listsBackdropBase", hex("05070B")),
        fixed("listsSheetSurface", hex("151821")),
        fixed("listsTextPrimary", white(0.94)),
        fixed("listsTextSecondary", white(0.62)),
        fixed("listsTextTertiary", white(0.40)),
        fixed("listsCardFill", white(0.045)),
        fixed("listsHairline", white(0.08)),
        // Programme guide.
        fixed("guideAccent", hex("22B8D4")),
        fixed("guideCanvas", hex("05070B")),
        fixed("guideTextPrimary", white(0.94)),
        fixed("guideTextSecondary", white(0.62)),
        fixed("guideTextTertiary", white(0.42)),
        fixed("guideSurface", white(0.045)),
        fixed("guidePanel", hex("12141B", 0.82)),
        fixed("guidePanelAlt", hex("141720", 0.82)),
        fixed("guideRowSurface", white(0.018)),
        fixed("guideHairline", white(0.075)),
        // Live TV: its backdrop is dark in both schemes, so its texts keep
        // the dark scheme's colours.
        fixed("liveTVTextPrimary", hex("F5F5F5")),
        fixed("liveTVTextMuted", hex("707070")),
        // Settings.
        fixed("settingsAccent", hex("22B8D4")),
        fixed("settingsCanvas", hex("05070B")),
        fixed("settingsCardFill", white(0.03)),
        fixed("settingsCardStroke", white(0.06)),
        fixed("settingsHairline", white(0.05)),
        fixed("settingsTextPrimary", white(1.0)),
        fixed("settingsTextSecondary", white(0.5)),
        fixed("settingsTextControl", white(0.65)),
        fixed("settingsDanger", hex("EF4444")),
        // The settings cards are dark in both schemes: the pieces on them
        // that would follow the theme keep the dark scheme's colours, or
        // the light scheme's dark text vanishes on them.
        fixed("settingsCardText", themeColor(ThemeColor::textPrimary, ColorScheme::dark)),
        fixed("settingsCardTextMuted", themeColor(ThemeColor::textMuted, ColorScheme::dark)),
        fixed("settingsCardControl", themeColor(ThemeColor::elevatedSurface, ColorScheme::dark)),
        fixed("settingsCardDivider", themeColor(ThemeColor::divider, ColorScheme::dark)),
        fixed("settingsCardBorder", themeColor(ThemeColor::border, ColorScheme::dark)),
        // The confirmation capsule is dark in both schemes: its message keeps
        // the dark scheme's text colour.
        fixed("settingsToastText", themeColor(ThemeColor::textPrimary, ColorScheme::dark)),
        // The PIN sheet opens over the settings page, which is dark in both
        // schemes, and is laid out in bands of surface colours that differ
        // only in the dark scheme (the light scheme's are all white): it
        // keeps the dark scheme's colours.
        fixed("pinSheetBackground", themeColor(ThemeColor::background, ColorScheme::dark)),
        fixed("pinSheetBand", themeColor(ThemeColor::card, ColorScheme::dark)),
        fixed("pinSheetField", themeColor(ThemeColor::elevatedSurface, ColorScheme::dark)),
        fixed("pinSheetText", themeColor(ThemeColor::textPrimary, ColorScheme::dark)),
        fixed("pinSheetTextMuted", themeColor(ThemeColor::textMuted, ColorScheme::dark)),
        // The frosted layer under the floating back chips of the film and
        // series pages: it keeps what scrolls under a chip from showing
        // through it.
        fixed("floatingChipMaterial", hex("05070B", 0.72)),
        // Search.
        fixed("searchAccent", hex("22B8D4")),
        fixed("searchBase", hex("05070B")),
        // Favourites.
        fixed("favoritesAccent", hex("22B8D4")),
        fixed("favoritesBase", hex("05070B")),
        fixed("favoritesTextPrimary", white(0.94)),
        fixed("favoritesTextSecondary", white(0.62)),
        fixed("favoritesTextTertiary", white(0.40)),
        fixed("favoritesCardFill", white(0.045)),
        fixed("favoritesHairline", white(0.08)),
        // Watch history.
        fixed("historyAccent", hex("22B8D4")),
        fixed("historyDanger", hex("EF4444")),
        fixed("historyBase", hex("05070B")),
        fixed("historyTextPrimary", white(0.94)),
        fixed("historyTextSecondary", white(0.62)),
        fixed("historyTextTertiary", white(0.40)),
        fixed("historyCardFill", white(0.045)),
        fixed("historyHairline", white(0.08)),
        // Film and episode players.
        fixed("playerAccent", QColor::fromRgbF(0.13f, 0.72f, 0.83f)),
        fixed("playerSidePanel", QColor::fromRgbF(0.035f, 0.036f, 0.045f)),
        fixed("playerSlate", QColor::fromRgbF(0.16f, 0.28f, 0.36f)),
        fixed("playerSheet", QColor::fromRgbF(0.15f, 0.15f, 0.15f)),
        fixed("episodeAccent", QColor::fromRgbF(1.0f, 0.72f, 0.16f)),
        // The next-episode countdown lies on black at 85 % over the picture
        // in both schemes: its Cancel fill, ring track and grey texts keep
        // the dark scheme's colours (the light scheme's white fill would
        // carry the button's white label, its dark greys sink into the black).
        fixed("episodeCountdownControl", themeColor(ThemeColor::elevatedSurface, ColorScheme::dark)),
        fixed("episodeCountdownTextMuted", themeColor(ThemeColor::textMuted, ColorScheme::dark)),
        fixed("episodeCountdownTextSecondary", themeColor(ThemeColor::textSecondary, ColorScheme::dark)),
        // Series library and series page.
        fixed("seriesAccent", hex("FBBF24")),
        fixed("seriesBackground", hex("05070B")),
        fixed("seriesGlow", hex("171106")),
        fixed("seriesHeroTint", hex("2A210B")),
        fixed("seriesPosterTop", hex("17212C")),
        fixed("seriesPosterBottom", hex("090B10")),
        fixed("seriesCardFill", hex("111820", 0.76)),
        // Playlist sheets (fixed: dark in every theme).
        fixed("playlistModalPanel", hex("11131A")),
        fixed("playlistModalDeep", hex("101119")),
        fixed("playlistModalCyan", hex("22B8D4")),
        fixed("playlistModalViolet", hex("7C3AED")),
        fixed("playlistModalRose", hex("F43F5E")),
        // Home dashboard.
        fixed("dashboardCyan", hex("22B8D4")),
        fixed("dashboardAmber", hex("F59E0B")),
        fixed("dashboardGold", hex("FBBF24")),
        fixed("dashboardInk", hex("07080C")),
        fixed("dashboardViolet", hex("7C3AED")),
        fixed("dashboardGlassFill", white(0.045)),
        fixed("dashboardRowFill", white(0.035)),
        fixed("dashboardActiveRowFill", hex("22B8D4", 0.1)),
        fixed("dashboardTextPrimary", white(0.96)),
        fixed("dashboardTextSecondary", white(0.56)),
        fixed("dashboardTextMuted", white(0.38)),
        fixed("dashboardHairline", white(0.08)),
        fixed("dashboardCardStroke", white(0.14)),
        // Person page.
        fixed("personAccent", hex("22B8D4")),
        fixed("personBase", hex("08080C")),
        fixed("personGlowCyan", hex("22D3EE")),
        fixed("personGlowViolet", hex("7C3AED")),
        fixed("personPortraitDeep", hex("1F3A52")),
        fixed("personCardFill", white(0.03)),
        fixed("personCardStroke", white(0.06)),
        fixed("personDivider", white(0.05)),
        fixed("personArtworkFill", white(0.05)),
        fixed("personLabelText", white(0.45)),
        fixed("personMutedText", white(0.5)),
    };
}

struct ThemeName
{
    const char *name;
    ThemeColor colour;
};

constexpr ThemeName kThemeNames[] = {
    { "themeBackground", ThemeColor::background },
    { "themeSurface", ThemeColor::surface },
    { "themeCard", ThemeColor::card },
    { "themeElevatedSurface", ThemeColor::elevatedSurface },
    { "themeBorder", ThemeColor::border },
    { "themeDivider", ThemeColor::divider },
    { "themeTextPrimary", ThemeColor::textPrimary },
    { "themeTextSecondary", ThemeColor::textSecondary },
    { "themeTextMuted", ThemeColor::textMuted },
};

constexpr int kShadeNumbers[] = { 50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 950 };

} // namespace

const QList<ColorRegistry::Entry> &ColorRegistry::entries()
{
    static const QList<Entry> all = makeEntries();
    return all;
}

QList<ColorRegistry::Entry> ColorRegistry::themeEntries(ColorPalette palette)
{
    QList<Entry> all;
    for (const ThemeName &theme : kThemeNames) {
        all.append({ QString::fromLatin1(theme.name), themeColor(theme.colour, ColorScheme::dark),
            themeColor(theme.colour, ColorScheme::light) });
    }
    const PaletteColors shades = paletteColors(palette);
    for (const int number : kShadeNumbers) {
        const QColor shade = shades.shade(number).value_or(QColor());
        all.append({ QStringLiteral("accent%1").arg(number), shade, shade });
    }
    return all;
}
