#pragma once

#include "ThemePalette.h"

#include <QColor>
#include <QFont>
#include <QObject>

#include <functional>

class Preferences;
class SystemAppearance;

// Owns the theme mode and the accent palette: keeps them under
// "app_theme_mode" and "app_color_palette" in the preferences, works out the
// effective scheme (dark or light) and follows the system's appearance while
// the mode is `system`. Main thread only.
class ThemeManager : public QObject
{
    Q_OBJECT
    // Raw values for QML ("violet" …, "dark"/"light"/"system").
    Q_PROPERTY(QString palette READ paletteName WRITE setPaletteName NOTIFY currentPaletteChanged)
    Q_PROPERTY(QString themeMode READ themeModeName WRITE setThemeModeName NOTIFY themeModeChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QColor background READ background NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QColor card READ card NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QColor elevatedSurface READ elevatedSurface NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QColor border READ border NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QColor textMuted READ textMuted NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QFont titleFont READ titleFont CONSTANT)
    Q_PROPERTY(QFont bodyFont READ bodyFont CONSTANT)
    Q_PROPERTY(QFont captionFont READ captionFont CONSTANT)
    Q_PROPERTY(QFont smallFont READ smallFont CONSTANT)

public:
    using AppearanceSource = std::function<bool()>; // true while the system is dark

    // The shared manager follows SystemAppearance::shared().
    static ThemeManager &shared();

    // Loads the stored palette and mode and works out the scheme at once.
    ThemeManager(Preferences &preferences, AppearanceSource systemIsDark, QObject *parent = nullptr);

    ColorPalette currentPalette() const { return m_palette; }
    // Every assignment saves and is announced, also one that keeps the value.
    void setCurrentPalette(ColorPalette palette);
    AppThemeMode themeMode() const { return m_themeMode; }
    // Every assignment saves and recomputes the effective scheme.
    void setThemeMode(AppThemeMode mode);
    ColorScheme effectiveColorScheme() const { return m_scheme; }

    void loadPalette();
    void savePalette();
    void loadThemeMode();
    void saveThemeMode();
    void updateEffectiveColorScheme();
    // Follows `appearance` from now on (once; later calls do nothing).
    void observeSystemAppearance(SystemAppearance &appearance);

    QString paletteName() const { return toRaw(m_palette); }
    void setPaletteName(const QString &name);
    QString themeModeName() const { return toRaw(m_themeMode); }
    void setThemeModeName(const QString &name);
    bool isDark() const { return m_scheme == ColorScheme::dark; }

    // A theme colour for the current scheme, made afresh on each read.
    QColor color(ThemeColor which) const { return themeColor(which, m_scheme); }
    QColor background() const { return color(ThemeColor::background); }
    QColor surface() const { return color(ThemeColor::surface); }
    QColor card() const { return color(ThemeColor::card); }
    QColor elevatedSurface() const { return color(ThemeColor::elevatedSurface); }
    QColor border() const { return color(ThemeColor::border); }
    QColor divider() const { return color(ThemeColor::divider); }
    QColor textPrimary() const { return color(ThemeColor::textPrimary); }
    QColor textSecondary() const { return color(ThemeColor::textSecondary); }
    QColor textMuted() const { return color(ThemeColor::textMuted); }

    // A shade (50 … 950) of the current palette; transparent for any other
    // number.
    Q_INVOKABLE QColor shade(int number) const;
    // A colour from a hexadecimal text (see colorFromHex).
    Q_INVOKABLE QColor hexColor(const QString &hex) const;

    static QFont titleFont();
    static QFont bodyFont();
    static QFont captionFont();
    static QFont smallFont();

    static constexpr const char *paletteKey = "app_color_palette";
    static constexpr const char *themeModeKey = "app_theme_mode";

public slots:
    // The system's appearance changed: recompute on a later turn of the
    // event loop.
    void systemAppearanceChanged();

signals:
    void currentPaletteChanged();
    void themeModeChanged();
    void effectiveColorSchemeChanged();
    // Any change of what the screens draw with.
    void changed();

private:
    Preferences &m_preferences;
    AppearanceSource m_systemIsDark;
    ColorPalette m_palette = ColorPalette::violet;
    AppThemeMode m_themeMode = AppThemeMode::dark;
    ColorScheme m_scheme = ColorScheme::dark;
    bool m_observing = false;
};
