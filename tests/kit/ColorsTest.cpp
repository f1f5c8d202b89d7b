#include "app/kit/Colors.h"
#include "app/kit/ColorRegistry.h"
#include "app/kit/Texts.h"
#include "app/services/ThemeManager.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/LocalizationManager.h"

#include <QSet>
#include <cmath>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QString argb(const QVariant &value)
{
    return value.value<QColor>().name(QColor::HexArgb).toUpper();
}

double luminance(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// `over` laid on the opaque `beneath`.
QColor composite(const QColor &over, const QColor &beneath)
{
    const double a = over.alphaF();
    return QColor::fromRgbF(float(over.redF() * a + beneath.redF() * (1 - a)),
        float(over.greenF() * a + beneath.greenF() * (1 - a)), float(over.blueF() * a + beneath.blueF() * (1 - a)));
}

double contrast(const QColor &text, const QColor &background)
{
    const double l1 = luminance(composite(text, background));
    const double l2 = luminance(background);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

} // namespace

TEST(ColorsTest, FixedPalettesHoldTheDesignedColoursInBothSchemes)
{
    struct Case
    {
        const char *name;
        const char *argb;
    };
    const Case cases[] = {
        { "shellAccent", "#FF22B8D4" }, { "shellBackground", "#FF07080C" },
        { "shellBarFill", "#C715161D" }, // opacity 0.78
        { "shellStroke", "#24FFFFFF" }, // white 0.14
        { "shellTextSecondary", "#9EFFFFFF" }, // white 0.62
        { "listsDanger", "#FFEF4444" }, { "listsBackdropBase", "#FF05070B" },
        { "listsCardFill", "#0BFFFFFF" }, // white 0.045
        { "guidePanel", "#D112141B" }, // 0.82
        { "settingsTextPrimary", "#FFFFFFFF" }, { "historyHairline", "#14FFFFFF" }, // white 0.08
    };
    MemoryPreferences preferences;
    bool systemDark = true;
    ThemeManager theme(preferences, [&] { return systemDark; });
    Colors palette(theme);
    for (const Case &c : cases)
        EXPECT_EQ(argb(palette.value(QString::fromLatin1(c.name))), QString::fromLatin1(c.argb)) << c.name;
    theme.setThemeMode(AppThemeMode::light);
    for (const Case &c : cases)
        EXPECT_EQ(argb(palette.value(QString::fromLatin1(c.name))), QString::fromLatin1(c.argb)) << c.name;

    QSet<QString> names;
    for (const auto &entry : ColorRegistry::entries()) {
        EXPECT_FALSE(names.contains(entry.name)) << "named twice: " << entry.name.toStdString();
        names.insert(entry.name);
    }
}

TEST(ColorsTest, ThemeColoursAndAccentShadesFollowTheThemeManager)
{
    MemoryPreferences preferences;
    bool systemDark = true;
    ThemeManager theme(preferences, [&] { return systemDark; });
    Colors palette(theme);
    EXPECT_EQ(palette.value("themeBackground").value<QColor>(), theme.background());
    EXPECT_EQ(palette.value("accent500").value<QColor>(), paletteColors(ColorPalette::violet).shade500);

    // A change is heard through the property's notify signal, and only
    // where the value changed.
    const QMetaObject *type = palette.metaObject();
    const QMetaProperty background = type->property(type->indexOfProperty("themeBackground"));
    const QMetaProperty accent = type->property(type->indexOfProperty("accent500"));
    ASSERT_TRUE(background.hasNotifySignal());
    ASSERT_TRUE(accent.hasNotifySignal());
    QSignalSpy backgroundNotified(&palette, background.notifySignal());
    QSignalSpy accentNotified(&palette, accent.notifySignal());
    const QVariant accentBefore = palette.value("accent500");
    theme.setThemeMode(AppThemeMode::light);
    EXPECT_EQ(backgroundNotified.size(), 1);
    EXPECT_EQ(background.read(&palette).value<QColor>(), theme.background());
    EXPECT_EQ(accentNotified.size(), palette.value("accent500") == accentBefore ? 0 : 1);
    EXPECT_EQ(palette.value("themeBackground").value<QColor>(),
        themeColor(ThemeColor::background, ColorScheme::light));
    EXPECT_NE(
        palette.value("themeBackground"), QVariant(themeColor(ThemeColor::background, ColorScheme::dark)));
    EXPECT_EQ(palette.value("themeTextPrimary").value<QColor>(), theme.textPrimary());

    theme.setCurrentPalette(ColorPalette::green);
    EXPECT_EQ(palette.value("accent500").value<QColor>(), paletteColors(ColorPalette::green).shade500);
    EXPECT_EQ(palette.value("accent950").value<QColor>(), paletteColors(ColorPalette::green).shade950);
    EXPECT_FALSE(palette.contains("accent450"));
}

// The settings cards are dark whatever the theme: what is written on them
// stays readable in the light theme too, where the theme's own text colours
// are dark.
TEST(ColorsTest, SettingsCardPiecesStayReadableInBothSchemes)
{
    MemoryPreferences preferences;
    ThemeManager theme(preferences, [] { return true; });
    Colors palette(theme);
    const auto colour = [&](const char *name) { return palette.value(QString::fromLatin1(name)).value<QColor>(); };
    struct Case
    {
        const char *name;
        double least;
    };
    const Case cases[] = { { "settingsCardText", 7 }, { "settingsCardTextMuted", 3 } };
    for (const AppThemeMode mode : { AppThemeMode::dark, AppThemeMode::light }) {
        theme.setThemeMode(mode);
        const QColor card = composite(colour("settingsCardFill"), colour("settingsCanvas"));
        const QColor control = composite(colour("settingsCardControl"), card);
        for (const Case &c : cases) {
            EXPECT_GE(contrast(colour(c.name), card), c.least) << c.name << " on a card, mode " << int(mode);
            EXPECT_GE(contrast(colour(c.name), control), c.least * 0.8) << c.name << " on a control, mode " << int(mode);
        }
        EXPECT_GE(contrast(colour("settingsCardDivider"), card), 1.2) << "a divider that shows, mode " << int(mode);
        EXPECT_LT(luminance(card), 0.05) << "the card itself stays dark";
    }
    // What the cards' pieces used to take: the light theme's text on the dark card.
    EXPECT_LT(contrast(colour("themeTextPrimary"), composite(colour("settingsCardFill"), colour("settingsCanvas"))), 2);
}

// The PIN sheet is three bands (header, body, footer) with fields and a
// Cancel button on them; the confirmation capsule is dark whatever the
// theme. In both schemes every text reads on what lies under it and every
// surface stands apart from the one it lies on.
TEST(ColorsTest, PinSheetAndSettingsToastStayReadableInBothSchemes)
{
    MemoryPreferences preferences;
    ThemeManager theme(preferences, [] { return true; });
    Colors palette(theme);
    const auto colour = [&](const char *name) { return palette.value(QString::fromLatin1(name)).value<QColor>(); };
    struct Pair
    {
        const char *over;
        const char *under;
        double least;
    };
    const Pair pairs[] = {
        { "pinSheetText", "pinSheetBand", 7 }, // the title
        { "pinSheetTextMuted", "pinSheetBand", 3 }, // the close button
        { "pinSheetTextMuted", "pinSheetBackground", 3 }, // the description
        { "pinSheetText", "pinSheetField", 7 }, // typed PIN dots
        { "pinSheetTextMuted", "pinSheetField", 2.5 }, // placeholders and Cancel
        { "pinSheetBand", "pinSheetBackground", 1.1 }, // header and footer bands
        { "pinSheetField", "pinSheetBackground", 1.3 }, // the fields' boxes
        { "pinSheetField", "pinSheetBand", 1.2 }, // Cancel's fill
    };
    const QColor capsule = QColor(QStringLiteral("#181A21"));
    for (const AppThemeMode mode : { AppThemeMode::dark, AppThemeMode::light }) {
        theme.setThemeMode(mode);
        for (const Pair &p : pairs) {
            EXPECT_GE(contrast(colour(p.over), colour(p.under)), p.least)
                << p.over << " on " << p.under << ", mode " << int(mode);
        }
        EXPECT_GE(contrast(colour("settingsToastText"), capsule), 7) << "the toast's message, mode " << int(mode);
    }
    // What they used to take in the light theme: white bands, fields and
    // Cancel on a white sheet, near-black text on the dark capsule.
    EXPECT_LT(contrast(colour("themeElevatedSurface"), colour("themeBackground")), 1.1);
    EXPECT_LT(contrast(colour("themeCard"), colour("themeBackground")), 1.1);
    EXPECT_LT(contrast(colour("themeTextPrimary"), capsule), 2);
}

// The next-episode countdown lies on black at 85 % over the picture in
// both schemes: Cancel's white label reads on its fill, the grey texts on
// the backdrop, and the amber arc stands out on the ring's track.
TEST(ColorsTest, EpisodeCountdownStaysReadableInBothSchemes)
{
    MemoryPreferences preferences;
    ThemeManager theme(preferences, [] { return true; });
    Colors palette(theme);
    const auto colour
        = [&](const char *name) { return palette.value(QString::fromLatin1(name)).value<QColor>(); };
    const QColor white = Qt::white;
    // The backdrop over a black picture and over a white one.
    const QColor backdrops[] = { composite(QColor::fromRgbF(0, 0, 0, 0.85f), Qt::black),
        composite(QColor::fromRgbF(0, 0, 0, 0.85f), Qt::white) };
    for (const AppThemeMode mode : { AppThemeMode::dark, AppThemeMode::light }) {
        theme.setThemeMode(mode);
        const QColor fill = colour("episodeCountdownControl");
        EXPECT_GE(contrast(white, fill), 4.5) << "Cancel's label on its fill, mode " << int(mode);
        EXPECT_GE(contrast(colour("episodeAccent"), fill), 3)
            << "the arc on the ring's track, mode " << int(mode);
        for (const QColor &backdrop : backdrops) {
            EXPECT_GE(contrast(colour("episodeCountdownTextSecondary"), backdrop), 4.5)
                << "the episode's title on " << backdrop.name().toStdString() << ", mode " << int(mode);
            EXPECT_GE(contrast(colour("episodeCountdownTextMuted"), backdrop), 3)
                << "\"Next Episode\" on " << backdrop.name().toStdString() << ", mode " << int(mode);
        }
        // The dark scheme's look, whatever the scheme.
        EXPECT_EQ(fill, themeColor(ThemeColor::elevatedSurface, ColorScheme::dark));
    }
    // What Cancel used to take in the light theme: white on white.
    theme.setThemeMode(AppThemeMode::light);
    EXPECT_LT(contrast(white, colour("themeElevatedSurface")), 1.1);
}

TEST(TextsTest, TextsFollowTheLanguageAtOnce)
{
    MemoryPreferences preferences;
    NotificationCenter notifications;
    LocalizationManager localization(preferences, notifications, [] { return QStringList { "en-GB" }; });
    Texts texts(localization);
    EXPECT_EQ(texts.value("refreshingTitle").toString(), "Refreshing your library");
    // Bindings hear the change through the property's notify signal.
    const QMetaObject *type = texts.metaObject();
    const QMetaProperty title = type->property(type->indexOfProperty("refreshingTitle"));
    ASSERT_TRUE(title.hasNotifySignal());
    QSignalSpy notified(&texts, title.notifySignal());
    localization.setCurrentLanguage(AppLanguage::turkish);
    EXPECT_EQ(texts.value("refreshingTitle").toString(), "Listeniz yenileniyor");
    EXPECT_EQ(title.read(&texts).toString(), "Listeniz yenileniyor");
    EXPECT_EQ(notified.size(), 1);
    EXPECT_EQ(texts.size(), LocalizedKeyCount);
}
