#pragma once

// Registers the C++ types the application's views use.
namespace ApplicationQmlTypes {

// The shared library's view types: the cached image loader and its cache
// ("ZumliTV.Metadata") and screen tracking ("ZumliTV.Services").
void registerSharedTypes();

// The playback engines, the coordinator, the video surfaces and the
// mini-player ("ZumliTV.Playback" and the engines' own modules). The
// coordinator learns here how to make each engine; none is made before a
// play request needs it.
void registerPlaybackTypes();

} // namespace ApplicationQmlTypes
