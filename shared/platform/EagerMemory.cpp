#include "shared/platform/EagerMemory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;

#if defined(__linux__)
// The part of [data, data + bytes) on `step` boundaries (begin rounded up,
// end rounded down); empty when none.
bool alignedPart(void *data, std::size_t bytes, std::uintptr_t step, std::uintptr_t &begin, std::uintptr_t &end)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    begin = (start + step - 1) & ~(step - 1);
    end = (start + bytes) & ~(step - 1);
    return end > begin;
}
#endif

} // namespace

void EagerMemory::preferHugePages(void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    std::uintptr_t begin = 0, end = 0;
    if (bytes >= threshold && alignedPart(data, bytes, hugePage, begin, end))
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE); // a hint; failure is harmless
#else
    (void)data;
    (void)bytes;
#endif
}

void EagerMemory::backNow(void *data, std::size_t bytes)
{
    if (bytes < threshold)
        return;
    preferHugePages(data, bytes);
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    std::uintptr_t begin = 0, end = 0;
    if (alignedPart(data, bytes, page, begin, end))
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE); // a hint as well
#endif
}
