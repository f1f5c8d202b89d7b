#pragma once

// libmpv, opened when the libmpv engine is first used rather than when the
// program starts: libmpv brings some two hundred libraries (FFmpeg and the
// rest) whose loading and relocation would otherwise come before the first
// frame and stay resident in every session that never plays through mpv.
//
// MPVLibrary.cpp defines the libmpv functions this program calls; each one
// forwards to the library, opened on the first call. Where libmpv cannot be
// opened, mpv_create() answers nullptr (the engine reports it cannot start)
// and the rest do nothing.
class MPVLibrary
{
public:
    // Opens libmpv once; false when it cannot be opened (said once).
    static bool open();
    // The address of a libmpv function, or nullptr.
    static void *symbol(const char *name);
    // Whether libmpv has been opened in this process.
    static bool isOpen();
};
