#pragma once

#include "shared/model/Playlist.h"

#include <functional>

// Downloads a playlist's catalogue again for the settings screen.
class PlaylistRefresher
{
public:
    virtual ~PlaylistRefresher() = default;

    // Starts the download and calls `done` once, on the calling thread, with
    // true when new data was stored. What fails to download leaves the
    // cached catalogue as it was.
    virtual void refresh(const Playlist &playlist, std::function<void(bool stored)> done) = 0;
};
