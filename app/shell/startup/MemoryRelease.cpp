#include "MemoryRelease.h"

#include <malloc.h>

namespace MemoryRelease {

namespace {

// The main thread's heap and one shared by every other thread: the threads
// that allocate much (image decoding, index building) do it in large blocks
// that glibc maps apart anyway.
constexpr int kArenas = 2;

} // namespace

void limitArenas()
{
    mallopt(M_ARENA_MAX, kArenas);
}

void releaseFreePages()
{
    malloc_trim(0);
}

} // namespace MemoryRelease
