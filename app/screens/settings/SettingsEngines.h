#pragma once

#include "shared/persistence/AppSettings.h"

// What the settings screen asks of the libvlc and libmpv engines after it
// stored the settings record.
class SettingsEngines
{
public:
    virtual ~SettingsEngines() = default;

    // Both engines read the stored settings again (libvlc first). A running
    // stream keeps its position, pause and subtitle files.
    virtual void reloadSettings() = 0;
    // Whether libvlc holds a stream that a restart would start again: it has
    // a current address and is playing or holds a media.
    virtual bool vlcHasStream() const = 0;
    // Starts libvlc's stream again under the stored settings, where it was.
    virtual void restartVlc() = 0;
    // After a new buffer level was stored: libvlc's current level becomes
    // `level`; libmpv takes the level and the subtitle style of `stored` and
    // reloads its settings once more.
    virtual void applyBufferLevel(AppSettings::BufferLevel level, const AppSettings &stored) = 0;
};
