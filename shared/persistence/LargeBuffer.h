#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

// Memory for the large working arrays of an index build (tens of megabytes
// that live for one build): a request of at least `threshold` bytes gets a
// mapping of its own with transparent huge pages asked for, so filling it
// costs a fault per 2 MiB instead of one per 4 KiB page (on some machines
// the faults cost more than the work done in the memory); smaller requests
// go to the usual heap. Where the system has no huge pages the mapping is
// filled page by page as before.
namespace LargeBuffer {

inline constexpr size_t threshold = 512 * 1024;

// `bytes` (at least `threshold`) of zeroed memory on 2 MiB boundaries;
// throws std::bad_alloc.
void *map(size_t bytes);
void unmap(void *data, size_t bytes);

template<typename T> struct Allocator
{
    using value_type = T;

    Allocator() = default;
    template<typename U> Allocator(const Allocator<U> &) noexcept { }

    T *allocate(size_t count)
    {
        const size_t bytes = count * sizeof(T);
        if (bytes >= threshold)
            return static_cast<T *>(map(bytes));
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T *data, size_t count) noexcept
    {
        const size_t bytes = count * sizeof(T);
        if (bytes >= threshold)
            unmap(data, bytes);
        else
            std::allocator<T>().deallocate(data, count);
    }
    template<typename U> bool operator==(const Allocator<U> &) const noexcept { return true; }
};

template<typename T> using Vector = std::vector<T, Allocator<T>>;

} // namespace LargeBuffer
