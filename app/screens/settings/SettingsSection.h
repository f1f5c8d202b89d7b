#pragma once

#include <QString>

#include <array>
#include <optional>

// The sections of the settings screen, in sidebar order. The raw value is
// the case name.
enum class SettingsSection { appearance, playback, playlists, account, privacy, advanced, about };

namespace SettingsSections {

inline constexpr std::array<SettingsSection, 7> all { SettingsSection::appearance, SettingsSection::playback,
    SettingsSection::playlists, SettingsSection::account, SettingsSection::privacy, SettingsSection::advanced,
    SettingsSection::about };

QString toRaw(SettingsSection section);
// Exactly the seven raw values; none for any other text.
std::optional<SettingsSection> fromRaw(const QString &raw);
// The sidebar and page-header title in the interface language.
QString title(SettingsSection section, bool turkish);
// The title as the sidebar row writes it: in capitals by the one caption
// rule (CaptionCase), in both languages.
QString upperTitle(SettingsSection section, bool turkish);
// The symbol name of the sidebar row.
QString icon(SettingsSection section);

} // namespace SettingsSections
