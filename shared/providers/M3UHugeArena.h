#pragma once

#include <QMutex>

#include <cstring>
#include <memory_resource>
#include <type_traits>
#include <vector>

// Memory for the compact records of one parse: handed out from blocks that
// grow from small (a short playlist keeps little) to large ones that are
// asked for huge pages where the system offers them, and given back all at
// once when the arena goes. Filling many megabytes page by page costs more
// than the parsing itself on many machines. Thread-safe; deallocation is a
// no-op.
class M3UHugeArena : public std::pmr::memory_resource
{
public:
    // Blocks double from `firstBlock` up to `blockSize`.
    explicit M3UHugeArena(size_t blockSize = 16 * 1024 * 1024, size_t firstBlock = 64 * 1024);
    ~M3UHugeArena() override;
    M3UHugeArena(const M3UHugeArena &) = delete;
    M3UHugeArena &operator=(const M3UHugeArena &) = delete;

private:
    void *do_allocate(size_t bytes, size_t alignment) override;
    void do_deallocate(void *, size_t, size_t) override { }
    bool do_is_equal(const std::pmr::memory_resource &other) const noexcept override
    {
        return this == &other;
    }

    struct Block
    {
        char *data;
        size_t size;
    };
    Block newBlock(size_t atLeast);

    QMutex m_mutex;
    size_t m_blockSize;
    size_t m_nextBlock;
    std::vector<Block> m_blocks;
    char *m_cursor = nullptr;
    char *m_end = nullptr;
};

// A copy of `count` values (plain data) in `memory`; none for no values.
template<typename T> const T *m3uPlacedCopy(std::pmr::memory_resource *memory, const T *data, size_t count)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (count == 0)
        return nullptr;
    void *target = memory->allocate(count * sizeof(T), alignof(T));
    std::memcpy(target, data, count * sizeof(T));
    return static_cast<const T *>(target);
}
