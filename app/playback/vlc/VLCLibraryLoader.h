#pragma once

class LazyLibrary;

// libvlc, opened when the libvlc engine is first used rather than when the
// program starts: libvlc, libvlccore and the libraries they bring would
// otherwise be loaded and relocated before the first frame, and stay
// resident in every session that never plays through libvlc.
//
// VLCLibraryLoader.cpp defines the libvlc functions this program calls;
// each one forwards to the library, opened on the first call. Where libvlc
// cannot be opened, libvlc_new() answers nullptr (the engine reports that
// libvlc did not start, and playback falls back to the next engine) and the
// rest, which need an instance to be reached, do nothing.
class VLCLibraryLoader
{
public:
    VLCLibraryLoader() = delete;

    // libvlc of this process.
    static LazyLibrary &library();
};
