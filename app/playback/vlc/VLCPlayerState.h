#pragma once

// The states a libvlc media player reports, by role. `esAdded` (a stream
// was added) is reported by some players between other states; the engine
// treats it like any state it does not know.
enum class VLCPlayerState { stopped, opening, buffering, ended, error, playing, paused, esAdded };
