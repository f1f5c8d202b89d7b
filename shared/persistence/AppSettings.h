#pragma once

#include "shared/model/RawValue.h"
#include "shared/services/LocalizedKey.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

// The application settings, stored as one JSON value under "settings" by
// StorageService. A default-constructed record holds every default.
//
// Reading is per field: a key that is missing, of the wrong JSON type or
// holding an unknown raw value gives that field's default and leaves the
// other fields as stored (an old value lacking a newer key keeps the user's
// other choices). Writing leaves out the optional texts that hold none.
struct AppSettings
{
    enum class AutoRefreshInterval { oneHour, threeHours, sixHours, twelveHours, twentyFourHours, manual };
    enum class BufferLevel { off, low, medium, high };
    // Raw values "auto", "vlc", "avplayer", "mpv" ("auto" is a C++ keyword).
    enum class PlayerEngine { automatic, vlc, avplayer, mpv };
    // Raw values "auto", "software", "hardware".
    enum class AudioDecodingMode { automatic, software, hardware };
    // Choices the settings screen offers; the record keeps any integer.
    enum class OSDTimeout { three = 3, five = 5, eight = 8, ten = 10 };
    enum class EPGRetentionDays { one = 1, three = 3, five = 5, seven = 7 };

    struct SubtitleSettings
    {
        enum class SubtitleFontSize { small, medium, large, extraLarge };
        enum class SubtitleColor { white, yellow, green, cyan, black, transparentBlack, transparent };
        enum class SubtitlePosition { top, center, bottom };

        SubtitleFontSize fontSize = SubtitleFontSize::medium;
        QString fontName = QStringLiteral("System");
        SubtitleColor textColor = SubtitleColor::white;
        SubtitleColor backgroundColor = SubtitleColor::transparentBlack;
        double backgroundOpacity = 0.7;
        bool bold = false;
        bool outline = true;
        SubtitleColor outlineColor = SubtitleColor::black;
        SubtitlePosition position = SubtitlePosition::bottom;

        // Per-field reading, like AppSettings::fromJson.
        static SubtitleSettings fromJson(const QJsonObject &object);
        QJsonObject toJson() const;

        // All nine fields; the opacity by exact equality.
        friend bool operator==(const SubtitleSettings &, const SubtitleSettings &) = default;

        static constexpr std::array<SubtitleFontSize, 4> allFontSizes { SubtitleFontSize::small,
            SubtitleFontSize::medium, SubtitleFontSize::large, SubtitleFontSize::extraLarge };
        static constexpr std::array<SubtitleColor, 7> allColors { SubtitleColor::white, SubtitleColor::yellow,
            SubtitleColor::green, SubtitleColor::cyan, SubtitleColor::black, SubtitleColor::transparentBlack,
            SubtitleColor::transparent };
        static constexpr std::array<SubtitlePosition, 3> allPositions { SubtitlePosition::top,
            SubtitlePosition::center, SubtitlePosition::bottom };
    };

    QString theme = QStringLiteral("dark");
    QString language = QStringLiteral("tr");
    bool autoPlay = false;
    bool parentControlEnabled = false;
    bool parentLockOnLaunch = false;
    bool parentLockOnContent = false;
    std::optional<QString> parentControlPin;
    BufferLevel bufferLevel = BufferLevel::medium;
    AutoRefreshInterval autoRefreshInterval = AutoRefreshInterval::sixHours;
    SubtitleSettings subtitleSettings;
    bool epgAutoUpdate = true;
    qint64 epgRetentionDays = 3;
    bool useProviderXMLTV = true;
    std::optional<QString> customXMLTVURL;
    qint64 osdTimeout = 5;
    PlayerEngine playerEngine = PlayerEngine::automatic;
    bool autoFallbackEnabled = true;
    bool showEngineBadge = false;
    AudioDecodingMode audioDecodingMode = AudioDecodingMode::automatic;
    bool pipEnabled = true;
    std::optional<QString> preferredAudioLanguage;
    std::optional<QString> preferredSubtitleLanguage;
    bool onlineSubtitlesEnabled = false;
    bool analyticsEnabled = true;

    static AppSettings fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    static constexpr std::array<AutoRefreshInterval, 6> allAutoRefreshIntervals {
        AutoRefreshInterval::oneHour, AutoRefreshInterval::threeHours, AutoRefreshInterval::sixHours,
        AutoRefreshInterval::twelveHours, AutoRefreshInterval::twentyFourHours, AutoRefreshInterval::manual
    };
    static constexpr std::array<BufferLevel, 4> allBufferLevels { BufferLevel::off, BufferLevel::low,
        BufferLevel::medium, BufferLevel::high };
    static constexpr std::array<PlayerEngine, 4> allPlayerEngines { PlayerEngine::automatic,
        PlayerEngine::vlc, PlayerEngine::avplayer, PlayerEngine::mpv };
    static constexpr std::array<AudioDecodingMode, 3> allAudioDecodingModes { AudioDecodingMode::automatic,
        AudioDecodingMode::software, AudioDecodingMode::hardware };
    static constexpr std::array<OSDTimeout, 4> allOSDTimeouts { OSDTimeout::three, OSDTimeout::five,
        OSDTimeout::eight, OSDTimeout::ten };
    static constexpr std::array<EPGRetentionDays, 4> allEPGRetentionDays { EPGRetentionDays::one,
        EPGRetentionDays::three, EPGRetentionDays::five, EPGRetentionDays::seven };

    // The whole-number choices from their raw values (none for any other number).
    static std::optional<OSDTimeout> osdTimeoutFromRaw(qint64 seconds);
    static std::optional<EPGRetentionDays> epgRetentionDaysFromRaw(qint64 days);
};

using SubtitleSettings = AppSettings::SubtitleSettings;

QString toRaw(AppSettings::AutoRefreshInterval value);
QString toRaw(AppSettings::BufferLevel value);
QString toRaw(AppSettings::PlayerEngine value);
QString toRaw(AppSettings::AudioDecodingMode value);
QString toRaw(SubtitleSettings::SubtitleFontSize value);
QString toRaw(SubtitleSettings::SubtitleColor value);
QString toRaw(SubtitleSettings::SubtitlePosition value);
qint64 toRaw(AppSettings::OSDTimeout value);
qint64 toRaw(AppSettings::EPGRetentionDays value);

template<>
std::optional<AppSettings::AutoRefreshInterval> fromRaw<AppSettings::AutoRefreshInterval>(QStringView raw);
template<> std::optional<AppSettings::BufferLevel> fromRaw<AppSettings::BufferLevel>(QStringView raw);
template<> std::optional<AppSettings::PlayerEngine> fromRaw<AppSettings::PlayerEngine>(QStringView raw);
template<>
std::optional<AppSettings::AudioDecodingMode> fromRaw<AppSettings::AudioDecodingMode>(QStringView raw);
template<>
std::optional<SubtitleSettings::SubtitleFontSize> fromRaw<SubtitleSettings::SubtitleFontSize>(
    QStringView raw);
template<>
std::optional<SubtitleSettings::SubtitleColor> fromRaw<SubtitleSettings::SubtitleColor>(QStringView raw);
template<>
std::optional<SubtitleSettings::SubtitlePosition> fromRaw<SubtitleSettings::SubtitlePosition>(
    QStringView raw);

// Seconds between automatic refreshes; none for `manual` (never due).
std::optional<qint64> intervalSeconds(AppSettings::AutoRefreshInterval value);
// The buffering time a level stands for: 0, 1500, 3000, 6000.
int milliseconds(AppSettings::BufferLevel value);
// 18, 24, 32, 42.
int pointSize(SubtitleSettings::SubtitleFontSize value);
// Six upper-case hexadecimal digits without "#".
QString hexValue(SubtitleSettings::SubtitleColor value);

// The interface-text keys of the display names, and the names themselves in
// the current interface language.
LocalizedKey displayKey(AppSettings::AutoRefreshInterval value);
LocalizedKey displayKey(AppSettings::BufferLevel value);
LocalizedKey displayKey(SubtitleSettings::SubtitleFontSize value);
LocalizedKey displayKey(SubtitleSettings::SubtitleColor value);
LocalizedKey displayKey(SubtitleSettings::SubtitlePosition value);
QString displayName(AppSettings::AutoRefreshInterval value);
QString displayName(AppSettings::BufferLevel value);
QString displayName(SubtitleSettings::SubtitleFontSize value);
QString displayName(SubtitleSettings::SubtitleColor value);
QString displayName(SubtitleSettings::SubtitlePosition value);
