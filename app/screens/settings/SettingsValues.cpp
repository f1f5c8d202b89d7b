/*
 * Holds the editable settings record and sends each control write down one of three paths.
 * Switches write and report only a real change, choices write and report every valid raw value,
 * and the screen's direct setters write without reporting. Each write emits changed before the
 * edit handler runs, so the handler already sees the new value.
 */
#include "SettingsValues.h"

#include <algorithm>
#include <cmath>

SettingsValues::SettingsValues(EditHandler onEdit, QObject *parent)
    : QObject(parent)
    , m_onEdit(std::move(onEdit))
{ }

void SettingsValues::replace(const AppSettings &record)
{
    // Emits changed once for the whole record, so every bound control reads its value again.
    m_record = record;
    emit changed();
}

void SettingsValues::toggle(bool AppSettings::*field, bool on, Field reported)
{
    // Returning early keeps a switch set to its current value from emitting or calling the edit
    // handler.
    if (m_record.*field == on)
        return;
    m_record.*field = on;
    emit changed();
    m_onEdit(reported);
}

void SettingsValues::toggleSubtitle(bool SubtitleSettings::*field, bool on)
{
    if (m_record.subtitleSettings.*field == on)
        return;
    m_record.subtitleSettings.*field = on;
    emit changed();
    // Every subtitle switch reports the single subtitleAppearance field.
    m_onEdit(Field::subtitleAppearance);
}

template<typename Enum> void SettingsValues::choose(Enum &field, const QString &raw, Field reported)
{
    // An unknown raw value leaves the field untouched; a known one is written and reported even
    // when it equals the current value.
    const std::optional<Enum> value = fromRaw<Enum>(raw);
    if (!value)
        return;
    field = *value;
    emit changed();
    m_onEdit(reported);
}

void SettingsValues::setPlayerEngine(const QString &raw)
{
    // A picker reports a change of its value only.
    const std::optional<AppSettings::PlayerEngine> engine = fromRaw<AppSettings::PlayerEngine>(raw);
    // Parsed here only for the comparison; choose parses the raw value again and writes it.
    if (!engine || *engine == m_record.playerEngine)
        return;
    choose(m_record.playerEngine, raw, Field::playerEngine);
}

void SettingsValues::setAutoFallbackEnabled(bool on)
{
    toggle(&AppSettings::autoFallbackEnabled, on, Field::autoFallbackEnabled);
}

void SettingsValues::setShowEngineBadge(bool on)
{
    toggle(&AppSettings::showEngineBadge, on, Field::showEngineBadge);
}

void SettingsValues::setBufferLevel(const QString &raw)
{
    choose(m_record.bufferLevel, raw, Field::bufferLevel);
}

void SettingsValues::setAutoPlay(bool on)
{
    toggle(&AppSettings::autoPlay, on, Field::autoPlay);
}

void SettingsValues::setFontSize(const QString &raw)
{
    choose(m_record.subtitleSettings.fontSize, raw, Field::subtitleAppearance);
}

void SettingsValues::setTextColor(const QString &raw)
{
    choose(m_record.subtitleSettings.textColor, raw, Field::subtitleAppearance);
}

void SettingsValues::setBackgroundColor(const QString &raw)
{
    choose(m_record.subtitleSettings.backgroundColor, raw, Field::subtitleAppearance);
}

void SettingsValues::setBackgroundOpacity(double opacity)
{
    // The slider's range and step: 0.1 to 1.0 in tenths.
    const double stepped = std::clamp(std::round(opacity * 10.0) / 10.0, 0.1, 1.0);
    m_record.subtitleSettings.backgroundOpacity = stepped;
    emit changed();
    m_onEdit(Field::subtitleAppearance);
}

void SettingsValues::setBold(bool on)
{
    toggleSubtitle(&SubtitleSettings::bold, on);
}

void SettingsValues::setOutline(bool on)
{
    toggleSubtitle(&SubtitleSettings::outline, on);
}

void SettingsValues::setOutlineColor(const QString &raw)
{
    choose(m_record.subtitleSettings.outlineColor, raw, Field::subtitleAppearance);
}

void SettingsValues::setOnlineSubtitlesEnabled(bool on)
{
    toggle(&AppSettings::onlineSubtitlesEnabled, on, Field::onlineSubtitlesEnabled);
}

void SettingsValues::setParentControlEnabled(bool on)
{
    toggle(&AppSettings::parentControlEnabled, on, Field::parentControlEnabled);
}

void SettingsValues::setAnalyticsEnabled(bool on)
{
    toggle(&AppSettings::analyticsEnabled, on, Field::analyticsEnabled);
}

void SettingsValues::setAutoRefreshInterval(const QString &raw)
{
    choose(m_record.autoRefreshInterval, raw, Field::autoRefreshInterval);
}

void SettingsValues::setPin(const std::optional<QString> &pin)
{
    // An empty optional and an empty string both leave hasPin false.
    m_record.parentControlPin = pin;
    emit changed();
}

void SettingsValues::setParentControlFlag(bool on)
{
    // Writes even an unchanged value and emits changed, but never calls the edit handler.
    m_record.parentControlEnabled = on;
    emit changed();
}

void SettingsValues::setTheme(const QString &theme)
{
    m_record.theme = theme;
    emit changed();
}

void SettingsValues::setLanguage(const QString &language)
{
    m_record.language = language;
    emit changed();
}
