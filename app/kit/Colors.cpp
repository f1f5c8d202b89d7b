#include "Colors.h"

#include "ColorRegistry.h"
#include "app/services/ThemeManager.h"

Colors::Colors(ThemeManager &theme, QObject *parent)
    : QQmlPropertyMap(this, parent)
    , m_theme(theme)
{
    refresh();
    connect(&theme, &ThemeManager::changed, this, &Colors::refresh);
    connect(&theme, &ThemeManager::effectiveColorSchemeChanged, this, &Colors::refresh);
}

Colors *Colors::create(QQmlEngine *, QJSEngine *)
{
    return new Colors(ThemeManager::shared());
}

void Colors::refresh()
{
    const bool dark = m_theme.effectiveColorScheme() == ColorScheme::dark;
    QVariantHash values;
    for (const auto &entry : ColorRegistry::entries())
        values.insert(entry.name, dark ? entry.dark : entry.light);
    for (const auto &entry : ColorRegistry::themeEntries(m_theme.currentPalette()))
        values.insert(entry.name, dark ? entry.dark : entry.light);
    // Only changed values are announced, so unrelated bindings stay quiet;
    // they go in as one insertion, where one per key would remake the map's
    // type for each of its many keys.
    QVariantHash changed;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!contains(it.key()) || value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    if (!changed.isEmpty())
        insert(changed);
}
