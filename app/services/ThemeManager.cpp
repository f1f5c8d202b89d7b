/*
 * Keeps the theme mode and accent palette in the preferences and derives the effective scheme from
 * them. The constructor loads both stored values, then computes the scheme. Every setter saves
 * immediately and emits its own signal plus changed(). When observation is on, system appearance
 * changes reach updateEffectiveColorScheme through a queued call; the system's darkness only
 * matters while the mode is system.
 */
#include "ThemeManager.h"

#include "HexColor.h"
#include "app/platform/SystemAppearance.h"
#include "shared/platform/Preferences.h"

namespace {

QFont systemFont(int pointSize, QFont::Weight weight)
{
    QFont font;
    font.setPointSize(pointSize);
    font.setWeight(weight);
    return font;
}

} // namespace

ThemeManager &ThemeManager::shared()
{
    // Built once on first call. Only this shared instance is connected to SystemAppearance; any
    // other instance follows the system only if observeSystemAppearance is called on it.
    static ThemeManager *instance = [] {
        auto *manager
            = new ThemeManager(Preferences::shared(), [] { return SystemAppearance::shared().isDark(); });
        manager->observeSystemAppearance(SystemAppearance::shared());
        return manager;
    }();
    return *instance;
}

ThemeManager::ThemeManager(Preferences &preferences, AppearanceSource systemIsDark, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_systemIsDark(std::move(systemIsDark))
{
    loadPalette();
    loadThemeMode();
    updateEffectiveColorScheme();
}

void ThemeManager::setCurrentPalette(ColorPalette palette)
{
    // There is no equality check: assigning the current palette again still saves and emits both
    // signals.
    m_palette = palette;
    emit currentPaletteChanged();
    savePalette();
    emit changed();
}

void ThemeManager::setThemeMode(AppThemeMode mode)
{
    m_themeMode = mode;
    emit themeModeChanged();
    emit changed();
    // changed() is emitted twice per call: once here and once more inside
    // updateEffectiveColorScheme.
    saveThemeMode();
    updateEffectiveColorScheme();
}

void ThemeManager::loadPalette()
{
    const auto stored = m_preferences.string(QString::fromLatin1(paletteKey));
    // A missing key or an unrecognised text leaves the default in place (violet palette, dark
    // mode).
    if (!stored)
        return;
    if (const auto palette = fromRaw<ColorPalette>(*stored))
        setCurrentPalette(*palette);
}

void ThemeManager::savePalette()
{
    m_preferences.setString(QString::fromLatin1(paletteKey), toRaw(m_palette));
}

void ThemeManager::loadThemeMode()
{
    const auto stored = m_preferences.string(QString::fromLatin1(themeModeKey));
    if (!stored)
        return;
    if (const auto mode = fromRaw<AppThemeMode>(*stored))
        setThemeMode(*mode);
}

void ThemeManager::saveThemeMode()
{
    m_preferences.setString(QString::fromLatin1(themeModeKey), toRaw(m_themeMode));
}

void ThemeManager::updateEffectiveColorScheme()
{
    switch (m_themeMode) {
    case AppThemeMode::dark:
        m_scheme = ColorScheme::dark;
        break;
    case AppThemeMode::light:
        m_scheme = ColorScheme::light;
        break;
    case AppThemeMode::system:
        // An empty AppearanceSource counts as light.
        m_scheme = (m_systemIsDark && m_systemIsDark()) ? ColorScheme::dark : ColorScheme::light;
        break;
    }
    // These signals fire even when the scheme did not change.
    emit effectiveColorSchemeChanged();
    emit changed();
}

void ThemeManager::observeSystemAppearance(SystemAppearance &appearance)
{
    // The flag prevents a second connection, which would otherwise queue two recomputations per
    // system change.
    if (m_observing)
        return;
    m_observing = true;
    connect(&appearance, &SystemAppearance::isDarkChanged, this, &ThemeManager::systemAppearanceChanged);
}

void ThemeManager::systemAppearanceChanged()
{
    QMetaObject::invokeMethod(this, &ThemeManager::updateEffectiveColorScheme, Qt::QueuedConnection);
}

void ThemeManager::setPaletteName(const QString &name)
{
    // An unrecognised name is ignored, so the property keeps its old value and emits nothing.
    if (const auto palette = fromRaw<ColorPalette>(name))
        setCurrentPalette(*palette);
}

void ThemeManager::setThemeModeName(const QString &name)
{
    if (const auto mode = fromRaw<AppThemeMode>(name))
        setThemeMode(*mode);
}

QColor ThemeManager::shade(int number) const
{
    // paletteColors builds all eleven shades on each call. Example: shade(300) returns the fourth
    // column of the palette, and shade(250) returns transparent.
    return paletteColors(m_palette).shade(number).value_or(QColor(Qt::transparent));
}

QColor ThemeManager::hexColor(const QString &hex) const
{
    return colorFromHex(hex);
}

QFont ThemeManager::titleFont()
{
    // Each font is built once on first call, using the default family with the given point size
    // and weight.
    static const QFont font = systemFont(24, QFont::DemiBold);
    return font;
}

QFont ThemeManager::bodyFont()
{
    static const QFont font = systemFont(14, QFont::Normal);
    return font;
}

QFont ThemeManager::captionFont()
{
    static const QFont font = systemFont(12, QFont::Normal);
    return font;
}

QFont ThemeManager::smallFont()
{
    static const QFont font = systemFont(10, QFont::Medium);
    return font;
}
