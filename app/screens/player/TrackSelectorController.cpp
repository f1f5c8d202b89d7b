/*
 * Adapts the libvlc playback service and the stored settings for the track selector sheet in QML.
 * Each track property is computed on read from whatever engine the engine source returns at that
 * moment. Subtitle settings are cached in m_settings and change only through refresh or
 * selectSubtitleSize. The controller attaches to an engine lazily: refresh and the select methods
 * call follow, which forwards that engine's track signals into tracksChanged and drops the
 * previous engine's connections. Track rows go through TrackDisplayName, so their text also
 * depends on the language source.
 */
#include "TrackSelectorController.h"

#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/services/HexColor.h"
#include "app/screens/player/TrackDisplayName.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/LocalizedKey.h"

#include <QVariantMap>

#include <algorithm>

namespace {

using FontSize = SubtitleSettings::SubtitleFontSize;
using SubtitleColor = SubtitleSettings::SubtitleColor;

// Preview colour for the sample text and its box. The three dark choices all give black, and the
// box gets its transparency only from the opacity setting in sampleBackground.
QColor sampleColor(SubtitleColor color)
{
    switch (color) {
    case SubtitleColor::white:
        return colorFromHex(QStringLiteral("FFFFFF"));
    case SubtitleColor::yellow:
        return colorFromHex(QStringLiteral("FFFF00"));
    case SubtitleColor::green:
        return colorFromHex(QStringLiteral("00FF00"));
    case SubtitleColor::cyan:
        return colorFromHex(QStringLiteral("00FFFF"));
    case SubtitleColor::black:
    case SubtitleColor::transparentBlack:
    case SubtitleColor::transparent:
        return colorFromHex(QStringLiteral("000000"));
    }
    // Reached only for a value outside the enum's cases.
    return Qt::black;
}

// The rows of a track list. The engine's own "off" entry (no track, index
// -1: libvlc's "Disable", our "Kapalı" for subtitles) is shown by the
// localised word, named by "textKey"; its index stays the engine's. The
// other rows' names and languages are in the interface language.
QVariantList trackList(const QList<VLCPlaybackService::TrackInfo> &tracks, AppLanguage language)
{
    QVariantList list;
    for (const auto &track : tracks) {
        // Starts from the engine's own map, so the fields it provides pass through; only name and
        // language are replaced below.
        QVariantMap row = track.toVariantMap();
        if (track.id < 0) {
            row.insert(QStringLiteral("textKey"), toRaw(LocalizedKey::subtitleOff));
        } else {
            row.insert(QStringLiteral("name"), TrackDisplayName::name(track.name, language));
            const std::optional<QString> spoken = TrackDisplayName::language(track.language, language);
            // An unknown language becomes a null QVariant rather than an empty string, which is
            // how QML tells it is unknown.
            row.insert(QStringLiteral("language"), spoken ? QVariant(*spoken) : QVariant());
        }
        list.append(row);
    }
    return list;
}

// One row of the video information panel; QML reads these three keys.
QVariantMap infoRow(const QString &symbol, const QString &label, const QString &value)
{
    return { { QStringLiteral("symbol"), symbol }, { QStringLiteral("label"), label },
        { QStringLiteral("value"), value } };
}

} // namespace

// The engine may not exist yet, so every read asks sharedIfMade again instead of keeping a pointer
// taken once.
TrackSelectorController::TrackSelectorController(QObject *parent)
    : TrackSelectorController([] { return VLCPlaybackService::sharedIfMade(); },
        [] { return StorageService::shared().loadSettings(); },
        [](const AppSettings &settings) { StorageService::shared().saveSettings(settings); }, {}, parent)
{ }

// m_settings is filled by calling m_load, which works only because m_load is declared before
// m_settings in the class.
TrackSelectorController::TrackSelectorController(
    EngineSource engine, SettingsLoad load, SettingsSave save, LanguageSource language, QObject *parent)
    : QObject(parent)
    , m_engine(std::move(engine))
    , m_load(std::move(load))
    , m_save(std::move(save))
    , m_language(std::move(language))
    , m_settings(m_load())
{
    // Only the default language source follows the shared interface language. An injected source
    // is read each time a list is built, but it never emits tracksChanged on its own.
    if (!m_language) {
        m_language = [] { return LocalizationManager::shared().currentLanguage(); };
        connect(&LocalizationManager::shared(), &LocalizationManager::currentLanguageChanged, this,
            &TrackSelectorController::tracksChanged);
    }
}

void TrackSelectorController::setSelectedTab(const QString &tab)
{
    // Unknown tab names are ignored, so selectedTab is always "audio" or "subtitle". Setting the
    // current tab again emits nothing.
    if (tab == m_selectedTab || (tab != QLatin1String("audio") && tab != QLatin1String("subtitle")))
        return;
    m_selectedTab = tab;
    emit selectedTabChanged();
}

QVariantList TrackSelectorController::audioTracks() const
{
    const VLCPlaybackService *vlc = engine();
    // With no engine yet, both lists are empty and both current indexes are -1.
    return vlc ? trackList(vlc->audioTracks(), m_language()) : QVariantList();
}

QVariantList TrackSelectorController::subtitleTracks() const
{
    const VLCPlaybackService *vlc = engine();
    return vlc ? trackList(vlc->subtitleTracks(), m_language()) : QVariantList();
}

int TrackSelectorController::currentAudioTrackIndex() const
{
    const VLCPlaybackService *vlc = engine();
    return vlc ? vlc->currentAudioTrackIndex() : -1;
}

int TrackSelectorController::currentSubtitleTrackIndex() const
{
    const VLCPlaybackService *vlc = engine();
    return vlc ? vlc->currentSubtitleTrackIndex() : -1;
}

QString TrackSelectorController::subtitleSize() const
{
    return toRaw(m_settings.subtitleSettings.fontSize);
}

QVariantList TrackSelectorController::subtitleSizes() const
{
    QVariantList sizes;
    for (FontSize size : SubtitleSettings::allFontSizes) {
        sizes.append(QVariantMap { { QStringLiteral("raw"), toRaw(size) },
            { QStringLiteral("textKey"), toRaw(displayKey(size)) },
            { QStringLiteral("selected"), size == m_settings.subtitleSettings.fontSize } });
    }
    return sizes;
}

int TrackSelectorController::samplePixelSize() const
{
    switch (m_settings.subtitleSettings.fontSize) {
    case FontSize::small:
        return 14;
    case FontSize::medium:
        return 18;
    case FontSize::large:
        return 24;
    case FontSize::extraLarge:
        return 32;
    }
    // Fallback for a value outside the enum, equal to the medium size.
    return 18;
}

QColor TrackSelectorController::sampleTextColor() const
{
    return sampleColor(m_settings.subtitleSettings.textColor);
}

QColor TrackSelectorController::sampleBackground() const
{
    QColor color = sampleColor(m_settings.subtitleSettings.backgroundColor);
    // Opacity outside 0 to 1 is clamped, so a stored 1.4 gives a fully opaque box and -0.2 a fully
    // clear one.
    color.setAlphaF(float(std::clamp(m_settings.subtitleSettings.backgroundOpacity, 0.0, 1.0)));
    return color;
}

void TrackSelectorController::refresh()
{
    VLCPlaybackService *vlc = engine();
    // Attach before refreshTracks so the engine's change signals from this reload already reach
    // tracksChanged.
    follow(vlc);
    if (vlc)
        vlc->refreshTracks();
    // Settings are read again from the store, so the cache matches anything saved since the last
    // load.
    m_settings = m_load();
    // Both signals fire even when nothing changed, so QML rereads every property when the sheet
    // opens.
    emit settingsChanged();
    emit tracksChanged();
}

void TrackSelectorController::selectAudioTrack(int index)
{
    if (VLCPlaybackService *vlc = engine()) {
        // Following here too means a pick made before any refresh still moves the check mark once
        // the engine reports the new index.
        follow(vlc);
        vlc->selectAudioTrack(index);
    }
}

void TrackSelectorController::selectSubtitleTrack(int index)
{
    if (VLCPlaybackService *vlc = engine()) {
        follow(vlc);
        vlc->selectSubtitleTrack(index);
    }
}

void TrackSelectorController::selectSubtitleSize(const QString &raw)
{
    // An unknown raw name changes nothing and emits nothing.
    const std::optional<FontSize> size = fromRaw<FontSize>(raw);
    if (!size)
        return;
    // The store is loaded afresh instead of copying m_settings, so only the font size changes over
    // whatever is stored now.
    AppSettings settings = m_load();
    settings.subtitleSettings.fontSize = *size;
    m_save(settings);
    // The cache is updated only after saving, so the properties show what was stored.
    m_settings = settings;
    emit settingsChanged();
    VLCPlaybackService *vlc = engine();
    if (!vlc)
        return;
    // The engine rebuilds libvlc at most once, with the film where it was
    // (position, pause, added subtitle files); a second call finds the
    // instance already following the settings and does nothing.
    vlc->reloadSettings();
    // The film is restarted only when there is a stream URL and something is playing or loaded;
    // otherwise only the settings reload above happens.
    if (vlc->currentStreamURL() && (vlc->isPlaying() || vlc->media()))
        vlc->restartWithCurrentSettings();
}

QVariantList TrackSelectorController::videoInfoRows() const
{
    const VLCPlaybackService *vlc = engine();
    const VLCPlaybackService::VideoInfo info
        = vlc ? vlc->refreshVideoInfo() : VLCPlaybackService::VideoInfo();
    // The buffer level needs a live media player; without one it shows "-" even if VideoInfo holds
    // a value.
    const bool hasPlayer = vlc && vlc->mediaPlayer();
    return {
        infoRow(QStringLiteral("display"), toRaw(LocalizedKey::resolution), info.resolutionText()),
        infoRow(QStringLiteral("film"), toRaw(LocalizedKey::videoCodec), info.codec),
        infoRow(QStringLiteral("speaker.wave.2"), toRaw(LocalizedKey::audioCodec), info.audioCodec),
        infoRow(QStringLiteral("speedometer"), QStringLiteral("FPS"), info.fpsText()),
        infoRow(QStringLiteral("arrow.up.arrow.down"), QStringLiteral("Bitrate"), bitrateText(info.bitrate)),
        infoRow(QStringLiteral("aspectratio"), toRaw(LocalizedKey::aspectRatio), info.aspectRatioText()),
        infoRow(QStringLiteral("tray.and.arrow.down"), toRaw(LocalizedKey::bufferLevel),
            hasPlayer ? info.bufferLevel : QStringLiteral("-")),
    };
}

QString TrackSelectorController::bitrateText(qint64 bitsPerSecond)
{
    // Zero and negative rates show "-". For example, 4523456 bits per second gives "4523 Kbps".
    if (bitsPerSecond < 1)
        return QStringLiteral("-");
    return QString::asprintf("%.0f Kbps", double(bitsPerSecond) / 1000.0);
}

VLCPlaybackService *TrackSelectorController::engine() const
{
    // An empty engine source counts as having no engine.
    return m_engine ? m_engine() : nullptr;
}

void TrackSelectorController::follow(VLCPlaybackService *vlc)
{
    // The same engine as before, including null twice, keeps the existing connections so none are
    // doubled.
    if (m_followed == vlc)
        return;
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = vlc;
    if (!vlc)
        return;
    // Any change to either list or either current index reaches QML as one tracksChanged, which
    // rereads all four track properties.
    connect(vlc, &VLCPlaybackService::audioTracksChanged, this, &TrackSelectorController::tracksChanged);
    connect(vlc, &VLCPlaybackService::subtitleTracksChanged, this, &TrackSelectorController::tracksChanged);
    connect(vlc, &VLCPlaybackService::currentAudioTrackIndexChanged, this,
        &TrackSelectorController::tracksChanged);
    connect(vlc, &VLCPlaybackService::currentSubtitleTrackIndexChanged, this,
        &TrackSelectorController::tracksChanged);
}
