#pragma once

// What the program frees goes back to glibc's allocator, which keeps it for
// later requests: one arena per thread that allocated (up to eight per
// core), each holding on to the pages freed in the middle of its heap. The
// start-up frees much (the views' compilation, the splash, the shader
// compiler's work) over the arenas of the threads that did the work, and
// little of it would ever return to the system by itself.
namespace MemoryRelease {

// Caps the number of arenas, so that the threads share a few heaps instead
// of each leaving a partly used one behind. Call before any thread starts.
void limitArenas();

// Gives the free pages of every arena back to the system.
void releaseFreePages();

} // namespace MemoryRelease
