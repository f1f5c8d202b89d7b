/*
 * Hands out large zeroed blocks: on Linux as anonymous mappings aligned to 2 MiB with huge pages
 * requested, elsewhere from calloc; unmap must be given the same byte count that map was given.
 */
#include "shared/persistence/LargeBuffer.h"

#include "shared/platform/EagerMemory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr size_t hugePage = 2 * 1024 * 1024;

size_t roundedUp(size_t bytes)
{
    // Works because hugePage is a power of two: 3 MiB becomes 4 MiB.
    return (bytes + hugePage - 1) & ~(hugePage - 1);
}

} // namespace

void *LargeBuffer::map(size_t bytes)
{
#if defined(__linux__)
    // One huge page more than needed, so that the part kept can start on a
    // huge-page boundary; the ends are given back at once.
    const size_t size = roundedUp(bytes);
    void *mapped = mmap(nullptr, size + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + hugePage - 1) & ~(hugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    // A mapping that starts 1 MiB past a boundary loses 1 MiB before and 1 MiB after; an aligned
    // one loses a whole huge page after.
    if (const uintptr_t tail = start + size + hugePage - (aligned + size); tail > 0)
        munmap(reinterpret_cast<void *>(aligned + size), tail);
    EagerMemory::preferHugePages(reinterpret_cast<void *>(aligned), size);
    return reinterpret_cast<void *>(aligned);
#else
    void *data = std::calloc(1, bytes);
    if (!data)
        throw std::bad_alloc();
    return data;
#endif
}

void LargeBuffer::unmap(void *data, size_t bytes)
{
#if defined(__linux__)
    // Rounds the same way as map, so the whole kept range is released.
    munmap(data, roundedUp(bytes));
#else
    (void)bytes;
    std::free(data);
#endif
}
