/*
 * Keeps a screen's volume and mute flag and sends the audible level to whichever engine the source
 * returns at each change. Every setter goes through update, which stores both values, applies them
 * and signals only on a real change.
 */
#include "PlayerVolume.h"

#include "PlayerSteps.h"
#include "shared/model/PlaybackEngine.h"

#include <algorithm>
#include <cmath>

namespace {

float clampedVolume(double value)
{
    // A value that is not finite becomes 0 rather than reaching the clamp.
    if (!std::isfinite(value))
        return 0.0f;
    return float(std::clamp(value, 0.0, 1.0));
}

} // namespace

PlayerVolume::PlayerVolume(EngineSource engine, QObject *parent)
    : QObject(parent)
    , m_engine(std::move(engine))
{ }

QString PlayerVolume::iconName() const
{
    // Thresholds: 0.2 shows one wave, 0.5 shows two, and 0.7 or more shows three.
    if (m_muted || m_volume == 0.0f)
        return QStringLiteral("speaker.slash.fill");
    if (m_volume < 0.3f)
        return QStringLiteral("speaker.wave.1.fill");
    if (m_volume < 0.7f)
        return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

QString PlayerVolume::compactIconName() const
{
    return m_muted || m_volume == 0.0f ? QStringLiteral("speaker.slash.fill")
                                       : QStringLiteral("speaker.wave.2.fill");
}

void PlayerVolume::stepVolume(double step)
{
    const float volume = clampedVolume(double(m_volume) + step);
    update(volume, volume == 0.0f);
}

void PlayerVolume::toggleMute()
{
    const bool muted = !m_muted;
    // Unmuting at volume 0 restores 0.6 so that something is heard; muting keeps the volume for
    // later.
    const float volume = !muted && m_volume == 0.0f ? PlayerSteps::unmuteVolume : m_volume;
    update(volume, muted);
}

void PlayerVolume::setVolumeFromSlider(double value)
{
    const float volume = clampedVolume(value);
    // Dragging to 0 leaves the mute flag as it was.
    update(volume, volume > 0.0f ? false : m_muted);
}

void PlayerVolume::setVolumeFromCompactSlider(double value)
{
    const float volume = clampedVolume(value);
    update(volume, volume == 0.0f);
}

void PlayerVolume::apply()
{
    if (PlaybackEngine *engine = m_engine ? m_engine() : nullptr)
        engine->setVolume(m_muted ? 0.0f : m_volume);
}

void PlayerVolume::update(float volume, bool muted)
{
    const bool different = volume != m_volume || muted != m_muted;
    m_volume = volume;
    m_muted = muted;
    // The engine gets the state even when nothing changed, so a repeated call still reaches a
    // newly active engine.
    apply();
    if (different)
        emit changed();
}
