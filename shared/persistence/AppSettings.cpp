/*
 * Gives the settings enumerations their stored raw texts or numbers, their derived quantities
 * (seconds, milliseconds, point sizes, colour digits) and their interface-text keys, and reads and
 * writes the two settings records as JSON. fromRaw scans each enumeration's all-values array
 * through lookup and compares with toRaw, so the raw texts are spelled only in the toRaw switches,
 * and a new enumerator needs both a toRaw case and a place in its array. fromJson starts from a
 * default-constructed record and passes every key through readField, so a key whose read throws
 * JsonDecodeError keeps its default. displayName resolves a displayKey through LocalizationManager
 * on every call.
 */
#include "shared/persistence/AppSettings.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/services/LocalizationManager.h"

using namespace Qt::StringLiterals;

namespace {

// Replaces `field` with what `read` gives; keeps the default already in
// `field` when the stored value is missing or not usable.
template<typename T, typename Read> void readField(T &field, Read read)
{
    // The assignment runs only after read() returns, so a throwing read leaves the field
    // untouched; only JsonDecodeError is caught, and any other exception still leaves fromJson.
    try {
        field = read();
    } catch (const JsonDecodeError &) { }
}

// Linear scan in the order of `all`, with an exact, case-sensitive comparison: for the refresh
// intervals "6h" gives sixHours, while "6H" or "" gives none. Only values listed in `all` can ever
// be returned.
template<typename E, size_t N> std::optional<E> lookup(QStringView raw, const std::array<E, N> &all)
{
    for (E value : all) {
        if (toRaw(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace

// ---- enumerations ----

QString toRaw(AppSettings::AutoRefreshInterval value)
{
    using I = AppSettings::AutoRefreshInterval;
    // These texts are both what the settings JSON stores and what lookup matches against; changing
    // one stops lookup from recognising the text stored before.
    switch (value) {
    case I::oneHour:
        return u"1h"_s;
    case I::threeHours:
        return u"3h"_s;
    case I::sixHours:
        return u"6h"_s;
    case I::twelveHours:
        return u"12h"_s;
    case I::twentyFourHours:
        return u"24h"_s;
    case I::manual:
        return u"manual"_s;
    }
    // Reached only by a value outside the listed enumerators, as with the fallbacks after the
    // switches below; the empty text matches no array entry in lookup.
    return {};
}

QString toRaw(AppSettings::BufferLevel value)
{
    using B = AppSettings::BufferLevel;
    switch (value) {
    case B::off:
        return u"off"_s;
    case B::low:
        return u"low"_s;
    case B::medium:
        return u"medium"_s;
    case B::high:
        return u"high"_s;
    }
    return {};
}

QString toRaw(AppSettings::PlayerEngine value)
{
    using P = AppSettings::PlayerEngine;
    switch (value) {
    case P::automatic:
        // AudioDecodingMode::automatic uses the same text; there is no clash, because each fromRaw
        // scans only its own enumeration's array.
        return u"auto"_s;
    case P::vlc:
        return u"vlc"_s;
    case P::avplayer:
        return u"avplayer"_s;
    case P::mpv:
        return u"mpv"_s;
    }
    return {};
}

QString toRaw(AppSettings::AudioDecodingMode value)
{
    using A = AppSettings::AudioDecodingMode;
    switch (value) {
    case A::automatic:
        return u"auto"_s;
    case A::software:
        return u"software"_s;
    case A::hardware:
        return u"hardware"_s;
    }
    return {};
}

QString toRaw(SubtitleSettings::SubtitleFontSize value)
{
    using F = SubtitleSettings::SubtitleFontSize;
    switch (value) {
    case F::small:
        return u"small"_s;
    case F::medium:
        return u"medium"_s;
    case F::large:
        return u"large"_s;
    case F::extraLarge:
        return u"extraLarge"_s;
    }
    return {};
}

QString toRaw(SubtitleSettings::SubtitleColor value)
{
    using C = SubtitleSettings::SubtitleColor;
    switch (value) {
    case C::white:
        return u"white"_s;
    case C::yellow:
        return u"yellow"_s;
    case C::green:
        return u"green"_s;
    case C::cyan:
        return u"cyan"_s;
    case C::black:
        return u"black"_s;
    case C::transparentBlack:
        return u"transparentBlack"_s;
    case C::transparent:
        return u"transparent"_s;
    }
    return {};
}

QString toRaw(SubtitleSettings::SubtitlePosition value)
{
    using P = SubtitleSettings::SubtitlePosition;
    switch (value) {
    case P::top:
        return u"top"_s;
    case P::center:
        return u"center"_s;
    case P::bottom:
        return u"bottom"_s;
    }
    return {};
}

// The enumerators' values are the seconds themselves, so five gives 5 and ten gives 10.
qint64 toRaw(AppSettings::OSDTimeout value)
{
    return static_cast<qint64>(value);
}

// The enumerators' values are the days, so seven gives 7.
qint64 toRaw(AppSettings::EPGRetentionDays value)
{
    return static_cast<qint64>(value);
}

// Each specialisation must pass the array of its own enumeration, since lookup accepts only what
// that array lists.
template<>
std::optional<AppSettings::AutoRefreshInterval> fromRaw<AppSettings::AutoRefreshInterval>(QStringView raw)
{
    return lookup(raw, AppSettings::allAutoRefreshIntervals);
}

template<> std::optional<AppSettings::BufferLevel> fromRaw<AppSettings::BufferLevel>(QStringView raw)
{
    return lookup(raw, AppSettings::allBufferLevels);
}

template<> std::optional<AppSettings::PlayerEngine> fromRaw<AppSettings::PlayerEngine>(QStringView raw)
{
    return lookup(raw, AppSettings::allPlayerEngines);
}

template<>
std::optional<AppSettings::AudioDecodingMode> fromRaw<AppSettings::AudioDecodingMode>(QStringView raw)
{
    return lookup(raw, AppSettings::allAudioDecodingModes);
}

template<>
std::optional<SubtitleSettings::SubtitleFontSize> fromRaw<SubtitleSettings::SubtitleFontSize>(QStringView raw)
{
    return lookup(raw, SubtitleSettings::allFontSizes);
}

template<>
std::optional<SubtitleSettings::SubtitleColor> fromRaw<SubtitleSettings::SubtitleColor>(QStringView raw)
{
    return lookup(raw, SubtitleSettings::allColors);
}

template<>
std::optional<SubtitleSettings::SubtitlePosition> fromRaw<SubtitleSettings::SubtitlePosition>(QStringView raw)
{
    return lookup(raw, SubtitleSettings::allPositions);
}

// Compares numerically with the same toRaw: 8 gives eight, 7 gives none. fromJson does not call
// this, so a stored 7 stays 7 in the record.
std::optional<AppSettings::OSDTimeout> AppSettings::osdTimeoutFromRaw(qint64 seconds)
{
    for (OSDTimeout value : allOSDTimeouts) {
        if (toRaw(value) == seconds)
            return value;
    }
    return std::nullopt;
}

// The same scan over the day choices: 3 gives three, 2 gives none.
std::optional<AppSettings::EPGRetentionDays> AppSettings::epgRetentionDaysFromRaw(qint64 days)
{
    for (EPGRetentionDays value : allEPGRetentionDays) {
        if (toRaw(value) == days)
            return value;
    }
    return std::nullopt;
}

// Hours times 3600: three hours is 3 × 3600 = 10800, and twenty-four hours is 24 × 3600 = 86400.
std::optional<qint64> intervalSeconds(AppSettings::AutoRefreshInterval value)
{
    using I = AppSettings::AutoRefreshInterval;
    switch (value) {
    case I::oneHour:
        return 3600;
    case I::threeHours:
        return 10800;
    case I::sixHours:
        return 21600;
    case I::twelveHours:
        return 43200;
    case I::twentyFourHours:
        return 86400;
    case I::manual:
        return std::nullopt;
    }
    // A value outside the enumerators is treated like manual.
    return std::nullopt;
}

int milliseconds(AppSettings::BufferLevel value)
{
    using B = AppSettings::BufferLevel;
    switch (value) {
    case B::off:
        return 0;
    case B::low:
        return 1500;
    case B::medium:
        return 3000;
    case B::high:
        return 6000;
    }
    // An unknown level falls back to 0, the same as off.
    return 0;
}

int pointSize(SubtitleSettings::SubtitleFontSize value)
{
    using F = SubtitleSettings::SubtitleFontSize;
    switch (value) {
    case F::small:
        return 18;
    case F::medium:
        return 24;
    case F::large:
        return 32;
    case F::extraLarge:
        return 42;
    }
    // An unknown size gets 24, the same as medium.
    return 24;
}

QString hexValue(SubtitleSettings::SubtitleColor value)
{
    using C = SubtitleSettings::SubtitleColor;
    switch (value) {
    case C::white:
        return u"FFFFFF"_s;
    case C::yellow:
        return u"FFFF00"_s;
    case C::green:
        return u"00FF00"_s;
    case C::cyan:
        return u"00FFFF"_s;
    // These three share the digits 000000, so the hex text alone does not tell black,
    // transparentBlack and transparent apart.
    case C::black:
    case C::transparentBlack:
    case C::transparent:
        return u"000000"_s;
    }
    return u"000000"_s;
}

// Each switch maps one enumerator to one key; the keys returned after the switches for values
// outside the enumerators are chosen per enumeration (intervalManual here, then bufferMediumLabel,
// fontMedium, colorWhite, positionBottom) and follow no single rule.
LocalizedKey displayKey(AppSettings::AutoRefreshInterval value)
{
    using I = AppSettings::AutoRefreshInterval;
    switch (value) {
    case I::oneHour:
        return LocalizedKey::interval1Hour;
    case I::threeHours:
        return LocalizedKey::interval3Hours;
    case I::sixHours:
        return LocalizedKey::interval6Hours;
    case I::twelveHours:
        return LocalizedKey::interval12Hours;
    case I::twentyFourHours:
        return LocalizedKey::interval24Hours;
    case I::manual:
        return LocalizedKey::intervalManual;
    }
    return LocalizedKey::intervalManual;
}

LocalizedKey displayKey(AppSettings::BufferLevel value)
{
    using B = AppSettings::BufferLevel;
    switch (value) {
    case B::off:
        return LocalizedKey::bufferOffLabel;
    case B::low:
        return LocalizedKey::bufferLowLabel;
    case B::medium:
        return LocalizedKey::bufferMediumLabel;
    case B::high:
        return LocalizedKey::bufferHighLabel;
    }
    return LocalizedKey::bufferMediumLabel;
}

LocalizedKey displayKey(SubtitleSettings::SubtitleFontSize value)
{
    using F = SubtitleSettings::SubtitleFontSize;
    switch (value) {
    case F::small:
        return LocalizedKey::fontSmall;
    case F::medium:
        return LocalizedKey::fontMedium;
    case F::large:
        return LocalizedKey::fontLarge;
    case F::extraLarge:
        return LocalizedKey::fontExtraLarge;
    }
    return LocalizedKey::fontMedium;
}

LocalizedKey displayKey(SubtitleSettings::SubtitleColor value)
{
    using C = SubtitleSettings::SubtitleColor;
    switch (value) {
    case C::white:
        return LocalizedKey::colorWhite;
    case C::yellow:
        return LocalizedKey::colorYellow;
    case C::green:
        return LocalizedKey::colorGreen;
    case C::cyan:
        return LocalizedKey::colorCyan;
    case C::black:
        return LocalizedKey::colorBlack;
    case C::transparentBlack:
        return LocalizedKey::colorTransparentBlack;
    case C::transparent:
        return LocalizedKey::colorTransparent;
    }
    return LocalizedKey::colorWhite;
}

LocalizedKey displayKey(SubtitleSettings::SubtitlePosition value)
{
    using P = SubtitleSettings::SubtitlePosition;
    switch (value) {
    case P::top:
        return LocalizedKey::positionTop;
    case P::center:
        return LocalizedKey::positionCenter;
    case P::bottom:
        return LocalizedKey::positionBottom;
    }
    return LocalizedKey::positionBottom;
}

QString displayName(AppSettings::AutoRefreshInterval value)
{
    // The text is looked up anew on each call and not kept here, so it follows whatever language
    // the manager holds at that moment.
    return LocalizationManager::shared().string(displayKey(value));
}

QString displayName(AppSettings::BufferLevel value)
{
    return LocalizationManager::shared().string(displayKey(value));
}

QString displayName(SubtitleSettings::SubtitleFontSize value)
{
    return LocalizationManager::shared().string(displayKey(value));
}

QString displayName(SubtitleSettings::SubtitleColor value)
{
    return LocalizationManager::shared().string(displayKey(value));
}

QString displayName(SubtitleSettings::SubtitlePosition value)
{
    return LocalizationManager::shared().string(displayKey(value));
}

// ---- records ----

SubtitleSettings SubtitleSettings::fromJson(const QJsonObject &object)
{
    // Each readField wraps one key, so an unusable fontSize does not reset the colours or the
    // position.
    const JsonReader r(object);
    SubtitleSettings s;
    readField(s.fontSize, [&] { return r.requiredEnum<SubtitleFontSize>("fontSize"_L1); });
    readField(s.fontName, [&] { return r.requiredString("fontName"_L1); });
    readField(s.textColor, [&] { return r.requiredEnum<SubtitleColor>("textColor"_L1); });
    readField(s.backgroundColor, [&] { return r.requiredEnum<SubtitleColor>("backgroundColor"_L1); });
    // Any double is taken as stored; no range is applied here.
    readField(s.backgroundOpacity, [&] { return r.requiredDouble("backgroundOpacity"_L1); });
    readField(s.bold, [&] { return r.requiredBool("bold"_L1); });
    readField(s.outline, [&] { return r.requiredBool("outline"_L1); });
    readField(s.outlineColor, [&] { return r.requiredEnum<SubtitleColor>("outlineColor"_L1); });
    readField(s.position, [&] { return r.requiredEnum<SubtitlePosition>("position"_L1); });
    return s;
}

QJsonObject SubtitleSettings::toJson() const
{
    JsonWriter w;
    // Every field is written and none is optional, so an object from here carries each key
    // fromJson asks for.
    w.put("fontSize"_L1, fontSize)
        .put("fontName"_L1, fontName)
        .put("textColor"_L1, textColor)
        .put("backgroundColor"_L1, backgroundColor)
        .put("backgroundOpacity"_L1, backgroundOpacity)
        .put("bold"_L1, bold)
        .put("outline"_L1, outline)
        .put("outlineColor"_L1, outlineColor)
        .put("position"_L1, position);
    return w.take();
}

AppSettings AppSettings::fromJson(const QJsonObject &object)
{
    // Starting from the default record is what lets readField fall back: a key that fails keeps
    // its member initialiser, for example language stays "tr" and bufferLevel medium.
    const JsonReader r(object);
    AppSettings s;
    readField(s.theme, [&] { return r.requiredString("theme"_L1); });
    readField(s.language, [&] { return r.requiredString("language"_L1); });
    readField(s.autoPlay, [&] { return r.requiredBool("autoPlay"_L1); });
    readField(s.parentControlEnabled, [&] { return r.requiredBool("parentControlEnabled"_L1); });
    readField(s.parentLockOnLaunch, [&] { return r.requiredBool("parentLockOnLaunch"_L1); });
    readField(s.parentLockOnContent, [&] { return r.requiredBool("parentLockOnContent"_L1); });
    // The default here is already none, so a thrown JsonDecodeError and an absent text end the
    // same way.
    readField(s.parentControlPin, [&] { return r.optionalString("parentControlPin"_L1); });
    readField(s.bufferLevel, [&] { return r.requiredEnum<BufferLevel>("bufferLevel"_L1); });
    readField(
        s.autoRefreshInterval, [&] { return r.requiredEnum<AutoRefreshInterval>("autoRefreshInterval"_L1); });
    // If requiredObject throws JsonDecodeError, all nine subtitle fields keep their defaults;
    // otherwise SubtitleSettings::fromJson reads them with its own wrapped reads, so one unusable
    // subtitle key costs only that key.
    readField(s.subtitleSettings,
        [&] { return SubtitleSettings::fromJson(r.requiredObject("subtitleSettings"_L1)); });
    readField(s.epgAutoUpdate, [&] { return r.requiredBool("epgAutoUpdate"_L1); });
    // Read as a plain integer and not checked against allEPGRetentionDays, so a stored 2 stays 2;
    // osdTimeout below is read the same way.
    readField(s.epgRetentionDays, [&] { return r.requiredInt("epgRetentionDays"_L1); });
    readField(s.useProviderXMLTV, [&] { return r.requiredBool("useProviderXMLTV"_L1); });
    readField(s.customXMLTVURL, [&] { return r.optionalString("customXMLTVURL"_L1); });
    readField(s.osdTimeout, [&] { return r.requiredInt("osdTimeout"_L1); });
    readField(s.playerEngine, [&] { return r.requiredEnum<PlayerEngine>("playerEngine"_L1); });
    readField(s.autoFallbackEnabled, [&] { return r.requiredBool("autoFallbackEnabled"_L1); });
    readField(s.showEngineBadge, [&] { return r.requiredBool("showEngineBadge"_L1); });
    readField(s.audioDecodingMode, [&] { return r.requiredEnum<AudioDecodingMode>("audioDecodingMode"_L1); });
    readField(s.pipEnabled, [&] { return r.requiredBool("pipEnabled"_L1); });
    readField(s.preferredAudioLanguage, [&] { return r.optionalString("preferredAudioLanguage"_L1); });
    readField(s.preferredSubtitleLanguage, [&] { return r.optionalString("preferredSubtitleLanguage"_L1); });
    readField(s.onlineSubtitlesEnabled, [&] { return r.requiredBool("onlineSubtitlesEnabled"_L1); });
    readField(s.analyticsEnabled, [&] { return r.requiredBool("analyticsEnabled"_L1); });
    return s;
}

QJsonObject AppSettings::toJson() const
{
    JsonWriter w;
    // The key names match those fromJson reads one for one; renaming a key on one side only leaves
    // the reader without the value and that field at its default.
    w.put("theme"_L1, theme)
        .put("language"_L1, language)
        .put("autoPlay"_L1, autoPlay)
        .put("parentControlEnabled"_L1, parentControlEnabled)
        .put("parentLockOnLaunch"_L1, parentLockOnLaunch)
        .put("parentLockOnContent"_L1, parentLockOnContent)
        .putOptional("parentControlPin"_L1, parentControlPin)
        .put("bufferLevel"_L1, bufferLevel)
        .put("autoRefreshInterval"_L1, autoRefreshInterval)
        .put("subtitleSettings"_L1, subtitleSettings)
        .put("epgAutoUpdate"_L1, epgAutoUpdate)
        .put("epgRetentionDays"_L1, epgRetentionDays)
        .put("useProviderXMLTV"_L1, useProviderXMLTV)
        .putOptional("customXMLTVURL"_L1, customXMLTVURL)
        .put("osdTimeout"_L1, osdTimeout)
        .put("playerEngine"_L1, playerEngine)
        .put("autoFallbackEnabled"_L1, autoFallbackEnabled)
        .put("showEngineBadge"_L1, showEngineBadge)
        .put("audioDecodingMode"_L1, audioDecodingMode)
        .put("pipEnabled"_L1, pipEnabled)
        .putOptional("preferredAudioLanguage"_L1, preferredAudioLanguage)
        .putOptional("preferredSubtitleLanguage"_L1, preferredSubtitleLanguage)
        .put("onlineSubtitlesEnabled"_L1, onlineSubtitlesEnabled)
        .put("analyticsEnabled"_L1, analyticsEnabled);
    return w.take();
}
