#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class PlaybackEngine;

// The volume and mute state of a player screen, and what the engine hears:
// 0 while muted, else the volume. Every change reaches the engine that
// `engine` names at that moment (none: only the state changes); apply()
// hands the state to a newly active engine.
//
// Main thread only.
class PlayerVolume : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a player controller")
    Q_PROPERTY(float volume READ volume NOTIFY changed)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY changed)
    // The symbol of the control panel's mute button.
    Q_PROPERTY(QString iconName READ iconName NOTIFY changed)
    // The two-state symbol of the mini player's mute button.
    Q_PROPERTY(QString compactIconName READ compactIconName NOTIFY changed)
    // What a volume slider shows: 0 while muted, else the volume.
    Q_PROPERTY(float sliderValue READ sliderValue NOTIFY changed)

public:
    using EngineSource = std::function<PlaybackEngine *()>;

    explicit PlayerVolume(EngineSource engine, QObject *parent = nullptr);

    float volume() const { return m_volume; }
    bool isMuted() const { return m_muted; }
    QString iconName() const;
    QString compactIconName() const;
    float sliderValue() const { return m_muted ? 0.0f : m_volume; }

    // The volume by `step` within 0 … 1; muted exactly when it reaches 0.
    Q_INVOKABLE void stepVolume(double step);
    // Mutes or unmutes; unmuting at volume 0 brings back the unmute volume.
    Q_INVOKABLE void toggleMute();
    // The control panel's slider: a volume above 0 also clears the mute.
    Q_INVOKABLE void setVolumeFromSlider(double value);
    // The mini player's slider: muted exactly when the new volume is 0.
    Q_INVOKABLE void setVolumeFromCompactSlider(double value);
    // Hands the state to the current engine.
    Q_INVOKABLE void apply();

signals:
    void changed();

private:
    void update(float volume, bool muted);

    EngineSource m_engine;
    float m_volume = 1.0f;
    bool m_muted = false;
};
