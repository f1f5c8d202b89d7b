#pragma once

#include "shared/persistence/AppSettings.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The settings screen's working copy of the settings record, as the
// controls read and write it. Enumerations travel as their raw values.
//
// A write runs the edit handler given at construction, the way each kind
// of control reports: a switch (and the engine picker) only when its value
// changed; a button, a menu entry, the interval menu and the opacity slider
// on every write, also of the value already set. A raw value that names no
// case changes nothing and reports nothing.
class SettingsValues : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings controller")
    Q_PROPERTY(QString playerEngine READ playerEngine WRITE setPlayerEngine NOTIFY changed)
    Q_PROPERTY(bool autoFallbackEnabled READ autoFallbackEnabled WRITE setAutoFallbackEnabled NOTIFY changed)
    Q_PROPERTY(bool showEngineBadge READ showEngineBadge WRITE setShowEngineBadge NOTIFY changed)
    Q_PROPERTY(QString bufferLevel READ bufferLevel WRITE setBufferLevel NOTIFY changed)
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay NOTIFY changed)
    Q_PROPERTY(QString fontSize READ fontSize WRITE setFontSize NOTIFY changed)
    Q_PROPERTY(QString textColor READ textColor WRITE setTextColor NOTIFY changed)
    Q_PROPERTY(QString backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY changed)
    Q_PROPERTY(double backgroundOpacity READ backgroundOpacity WRITE setBackgroundOpacity NOTIFY changed)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY changed)
    Q_PROPERTY(bool outline READ outline WRITE setOutline NOTIFY changed)
    Q_PROPERTY(QString outlineColor READ outlineColor WRITE setOutlineColor NOTIFY changed)
    Q_PROPERTY(QString position READ position NOTIFY changed)
    Q_PROPERTY(bool onlineSubtitlesEnabled READ onlineSubtitlesEnabled WRITE setOnlineSubtitlesEnabled NOTIFY
            changed)
    Q_PROPERTY(
        bool parentControlEnabled READ parentControlEnabled WRITE setParentControlEnabled NOTIFY changed)
    Q_PROPERTY(bool hasPin READ hasPin NOTIFY changed)
    Q_PROPERTY(bool analyticsEnabled READ analyticsEnabled WRITE setAnalyticsEnabled NOTIFY changed)
    Q_PROPERTY(
        QString autoRefreshInterval READ autoRefreshInterval WRITE setAutoRefreshInterval NOTIFY changed)

public:
    enum class Field {
        playerEngine,
        autoFallbackEnabled,
        showEngineBadge,
        bufferLevel,
        autoPlay,
        subtitleAppearance,
        onlineSubtitlesEnabled,
        parentControlEnabled,
        analyticsEnabled,
        autoRefreshInterval,
    };

    using EditHandler = std::function<void(Field)>;

    explicit SettingsValues(EditHandler onEdit, QObject *parent = nullptr);

    const AppSettings &record() const { return m_record; }
    // Replaces the whole copy (load, reset, a sheet's write); reports no edit.
    void replace(const AppSettings &record);

    QString playerEngine() const { return toRaw(m_record.playerEngine); }
    void setPlayerEngine(const QString &raw);
    bool autoFallbackEnabled() const { return m_record.autoFallbackEnabled; }
    void setAutoFallbackEnabled(bool on);
    bool showEngineBadge() const { return m_record.showEngineBadge; }
    void setShowEngineBadge(bool on);
    QString bufferLevel() const { return toRaw(m_record.bufferLevel); }
    void setBufferLevel(const QString &raw);
    bool autoPlay() const { return m_record.autoPlay; }
    void setAutoPlay(bool on);

    QString fontSize() const { return toRaw(m_record.subtitleSettings.fontSize); }
    void setFontSize(const QString &raw);
    QString textColor() const { return toRaw(m_record.subtitleSettings.textColor); }
    void setTextColor(const QString &raw);
    QString backgroundColor() const { return toRaw(m_record.subtitleSettings.backgroundColor); }
    void setBackgroundColor(const QString &raw);
    double backgroundOpacity() const { return m_record.subtitleSettings.backgroundOpacity; }
    void setBackgroundOpacity(double opacity);
    bool bold() const { return m_record.subtitleSettings.bold; }
    void setBold(bool on);
    bool outline() const { return m_record.subtitleSettings.outline; }
    void setOutline(bool on);
    QString outlineColor() const { return toRaw(m_record.subtitleSettings.outlineColor); }
    void setOutlineColor(const QString &raw);
    QString position() const { return toRaw(m_record.subtitleSettings.position); }

    bool onlineSubtitlesEnabled() const { return m_record.onlineSubtitlesEnabled; }
    void setOnlineSubtitlesEnabled(bool on);
    bool parentControlEnabled() const { return m_record.parentControlEnabled; }
    void setParentControlEnabled(bool on);
    bool hasPin() const { return m_record.parentControlPin && !m_record.parentControlPin->isEmpty(); }
    bool analyticsEnabled() const { return m_record.analyticsEnabled; }
    void setAnalyticsEnabled(bool on);
    QString autoRefreshInterval() const { return toRaw(m_record.autoRefreshInterval); }
    void setAutoRefreshInterval(const QString &raw);

    // Direct writes for the screen's own steps; they report no edit.
    void setPin(const std::optional<QString> &pin);
    void setParentControlFlag(bool on);
    void setTheme(const QString &theme);
    void setLanguage(const QString &language);

signals:
    void changed();

private:
    // A switch: writes and reports only a change.
    void toggle(bool AppSettings::*field, bool on, Field reported);
    void toggleSubtitle(bool SubtitleSettings::*field, bool on);
    // A choice: writes and reports every time, unless the raw value names
    // no case.
    template<typename Enum> void choose(Enum &field, const QString &raw, Field reported);

    EditHandler m_onEdit;
    AppSettings m_record;
};
