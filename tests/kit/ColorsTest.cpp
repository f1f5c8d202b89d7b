#include "app/kit/Colors.h"
#include "app/kit/ColorRegistry.h"
#include "app/kit/Texts.h"
#include "app/services/ThemeManager.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/LocalizationManager.h"

#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QString argb(const QVariant &value)
{
    return value.value<QColor>().name(QColor::HexArgb).toUpper();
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

    theme.setThemeMode(AppThemeMode::light);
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
