#pragma once

#include "SettingsEngines.h"

#include <functional>

class MPVPlaybackService;
class VLCPlaybackService;

// The libvlc and libmpv engines the settings apply to, by default the
// program's shared ones. An engine that has not been made yet is left
// alone: it reads the stored settings when it is made.
class SharedSettingsEngines : public SettingsEngines
{
public:
    using VLCSource = std::function<VLCPlaybackService *()>;
    using MPVSource = std::function<MPVPlaybackService *()>;

    // Without sources, the shared engines when they have been made.
    explicit SharedSettingsEngines(VLCSource vlc = {}, MPVSource mpv = {});

    void reloadSettings() override;
    bool vlcHasStream() const override;
    void restartVlc() override;
    void applyBufferLevel(AppSettings::BufferLevel level, const AppSettings &stored) override;

private:
    VLCSource m_vlc;
    MPVSource m_mpv;
};
