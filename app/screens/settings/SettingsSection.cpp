/*
 * Maps each settings section to its raw name, localized title and sidebar symbol through one
 * table. A lookup by section indexes the table by the enum's integer value, and parsing a raw name
 * scans the table row by row. Titles are read in Turkish or English and can be put into capitals
 * by the shared caption rule.
 */
#include "SettingsSection.h"

#include "shared/services/CaptionCase.h"
#include "shared/services/LocalizationManager.h"

namespace {

struct SectionText
{
    SettingsSection section;
    const char *raw;
    LocalizedKey title;
    const char *icon;
};

// The rows must stay in the enum's declaration order with one row per case, because entry()
// indexes by the enum's value; a reordered row hands back another section's text.
constexpr SectionText kSections[] = {
    { SettingsSection::appearance, "appearance", LocalizedKey::settingsAppearance, "circle.righthalf.filled" },
    { SettingsSection::playback, "playback", LocalizedKey::settingsPlayback, "play.fill" },
    { SettingsSection::playlists, "playlists", LocalizedKey::settingsPlaylists, "list.bullet.rectangle" },
    { SettingsSection::account, "account", LocalizedKey::settingsAccount, "person.circle" },
    { SettingsSection::privacy, "privacy", LocalizedKey::settingsPrivacy, "shield.lefthalf.filled" },
    { SettingsSection::advanced, "advanced", LocalizedKey::settingsAdvanced, "wrench.and.screwdriver.fill" },
    { SettingsSection::about, "about", LocalizedKey::settingsAbout, "info.circle.fill" },
};

const SectionText &entry(SettingsSection section)
{
    return kSections[static_cast<int>(section)];
}

} // namespace

namespace SettingsSections {

QString toRaw(SettingsSection section)
{
    return QString::fromLatin1(entry(section).raw);
}

std::optional<SettingsSection> fromRaw(const QString &raw)
{
    // The comparison is exact and case-sensitive, so "Appearance" finds no section.
    for (const SectionText &text : kSections) {
        if (raw == QLatin1String(text.raw))
            return text.section;
    }
    return std::nullopt;
}

QString title(SettingsSection section, bool turkish)
{
    // A false flag always selects English.
    return LocalizationManager::text(entry(section).title, turkish ? AppLanguage::turkish : AppLanguage::english);
}

QString upperTitle(SettingsSection section, bool turkish)
{
    // The capitals follow the chosen language, because the localized title is capitalised and not
    // the raw name.
    return CaptionCase::upper(title(section, turkish));
}

QString icon(SettingsSection section)
{
    return QString::fromLatin1(entry(section).icon);
}

} // namespace SettingsSections
