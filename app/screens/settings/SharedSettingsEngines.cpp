/*
 * Forwards settings changes to the libvlc and libmpv engines, asking each source for its engine at
 * every call, so an engine made later is found then. A null engine is skipped. Constructing
 * without sources falls back to the engines' sharedIfMade functions.
 */
#include "SharedSettingsEngines.h"

#include "app/playback/mpv/MPVPlaybackService.h"
#include "app/playback/vlc/VLCPlaybackService.h"

SharedSettingsEngines::SharedSettingsEngines(VLCSource vlc, MPVSource mpv)
    : m_vlc(vlc ? std::move(vlc) : VLCSource(&VLCPlaybackService::sharedIfMade))
    , m_mpv(mpv ? std::move(mpv) : MPVSource(&MPVPlaybackService::sharedIfMade))
{ }

void SharedSettingsEngines::reloadSettings()
{
    if (VLCPlaybackService *vlc = m_vlc())
        vlc->reloadSettings();
    if (MPVPlaybackService *mpv = m_mpv())
        mpv->reloadSettings();
}

bool SharedSettingsEngines::vlcHasStream() const
{
    const VLCPlaybackService *vlc = m_vlc();
    // True only when there is an engine, it has a current stream URL, and it is either playing or
    // still holds its media.
    return vlc && vlc->currentStreamURL() && (vlc->isPlaying() || vlc->media());
}

void SharedSettingsEngines::restartVlc()
{
    if (VLCPlaybackService *vlc = m_vlc())
        vlc->restartWithCurrentSettings();
}

void SharedSettingsEngines::applyBufferLevel(AppSettings::BufferLevel, const AppSettings &stored)
{
    // libvlc read the new level from the stored record when it reloaded.
    if (MPVPlaybackService *mpv = m_mpv()) {
        mpv->setCurrentBufferLevel(stored.bufferLevel);
        mpv->setCurrentSubtitleSettings(stored.subtitleSettings);
        mpv->reloadSettings();
    }
}
