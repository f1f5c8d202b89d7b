#include "SettingsSection.h"

#include "shared/services/CaptionCase.h"

namespace {

struct SectionText
{
    SettingsSection section;
    const char *raw;
    const char *turkish;
    const char *english;
    const char *icon;
};

constexpr SectionText kSections[] = {
    { SettingsSection::appearance, "appearance", "Görünüm", "Appearance", "circle.righthalf.filled" },
    { SettingsSection::playback, "playback", "Oynatma", "Playback", "play.fill" },
    { SettingsSection::playlists, "playlists", "Playlistler", "Playlists", "list.bullet.rectangle" },
    { SettingsSection::account, "account", "Hesap", "Account", "person.circle" },
    { SettingsSection::privacy, "privacy", "Gizlilik", "Privacy", "shield.lefthalf.filled" },
    { SettingsSection::advanced, "advanced", "Gelişmiş", "Advanced", "wrench.and.screwdriver.fill" },
    { SettingsSection::about, "about", "Hakkında", "About", "info.circle.fill" },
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
    for (const SectionText &text : kSections) {
        if (raw == QLatin1String(text.raw))
            return text.section;
    }
    return std::nullopt;
}

QString title(SettingsSection section, bool turkish)
{
    return QString::fromUtf8(turkish ? entry(section).turkish : entry(section).english);
}

QString upperTitle(SettingsSection section, bool turkish)
{
    return CaptionCase::upper(title(section, turkish));
}

QString icon(SettingsSection section)
{
    return QString::fromLatin1(entry(section).icon);
}

} // namespace SettingsSections
