#pragma once

#include "shared/persistence/AppSettings.h"
#include "shared/services/AppLanguage.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class VLCPlaybackService;
class StorageService;

// The track selector and video information of the player screens, over the
// libvlc engine whichever engine plays: the engine's audio and subtitle
// lists with their current entries, the choice of a track (the check mark
// moves at once, the lists are not reloaded), the subtitle size (stored,
// then applied by the engine, which keeps position, pause and added
// subtitle files), and the rows of the video information panel. The tab
// survives closing the sheet.
//
// Main thread only.
class TrackSelectorController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "audio" or "subtitle".
    Q_PROPERTY(QString selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    // Lists of {id, index, name, language}; language is null when unknown.
    Q_PROPERTY(QVariantList audioTracks READ audioTracks NOTIFY tracksChanged)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTracks NOTIFY tracksChanged)
    Q_PROPERTY(int currentAudioTrackIndex READ currentAudioTrackIndex NOTIFY tracksChanged)
    Q_PROPERTY(int currentSubtitleTrackIndex READ currentSubtitleTrackIndex NOTIFY tracksChanged)
    // The stored settings, read again by refresh().
    Q_PROPERTY(bool onlineSearchEnabled READ onlineSearchEnabled NOTIFY settingsChanged)
    Q_PROPERTY(QString subtitleSize READ subtitleSize NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList subtitleSizes READ subtitleSizes NOTIFY settingsChanged)
    Q_PROPERTY(int samplePixelSize READ samplePixelSize NOTIFY settingsChanged)
    Q_PROPERTY(bool sampleBold READ sampleBold NOTIFY settingsChanged)
    Q_PROPERTY(QColor sampleTextColor READ sampleTextColor NOTIFY settingsChanged)
    Q_PROPERTY(QColor sampleBackground READ sampleBackground NOTIFY settingsChanged)

public:
    using EngineSource = std::function<VLCPlaybackService *()>;
    using SettingsLoad = std::function<AppSettings()>;
    using SettingsSave = std::function<void(const AppSettings &)>;
    using LanguageSource = std::function<AppLanguage()>;

    // Over the shared libvlc engine (when made), the shared store and the
    // interface language (the lists are named anew when it changes).
    explicit TrackSelectorController(QObject *parent = nullptr);
    // Track names in `language`; without one, in the shared interface
    // language, named anew when it changes.
    TrackSelectorController(EngineSource engine, SettingsLoad load, SettingsSave save,
        LanguageSource language = {}, QObject *parent = nullptr);

    QString selectedTab() const { return m_selectedTab; }
    void setSelectedTab(const QString &tab);
    QVariantList audioTracks() const;
    QVariantList subtitleTracks() const;
    int currentAudioTrackIndex() const;
    int currentSubtitleTrackIndex() const;
    bool onlineSearchEnabled() const { return m_settings.onlineSubtitlesEnabled; }
    QString subtitleSize() const;
    QVariantList subtitleSizes() const;
    int samplePixelSize() const;
    bool sampleBold() const { return m_settings.subtitleSettings.bold; }
    QColor sampleTextColor() const;
    QColor sampleBackground() const;

    // The openers: the engine reloads its track lists, the settings are read.
    Q_INVOKABLE void refresh();
    // Nothing without a libvlc player. Subtitle index -1 turns subtitles off.
    Q_INVOKABLE void selectAudioTrack(int index);
    Q_INVOKABLE void selectSubtitleTrack(int index);
    // Stores the size (also when it is the stored one) and has the engine
    // apply it to what it plays.
    Q_INVOKABLE void selectSubtitleSize(const QString &raw);
    // The seven rows of the video information panel: {symbol, label, value};
    // label is a text key's raw name, or the text itself for "FPS" and
    // "Bitrate". Read afresh on every call.
    Q_INVOKABLE QVariantList videoInfoRows() const;

    // "4523 Kbps"; "-" below 1 bit per second.
    static QString bitrateText(qint64 bitsPerSecond);

signals:
    void selectedTabChanged();
    void tracksChanged();
    void settingsChanged();

private:
    VLCPlaybackService *engine() const;
    void follow(VLCPlaybackService *engine);

    EngineSource m_engine;
    SettingsLoad m_load;
    SettingsSave m_save;
    LanguageSource m_language;
    AppSettings m_settings;
    QString m_selectedTab = QStringLiteral("audio");
    QPointer<VLCPlaybackService> m_followed;
};
