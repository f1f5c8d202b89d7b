/*
 * Hands out memory by bumping a cursor through the current block, taking a new block whenever a
 * request does not fit, and releasing all blocks only in the destructor. Block sizes start at the
 * first size (at least 4096, in whole 4096-byte pages), double per block up to the block size,
 * which is rounded up to whole 2 MiB, and a request larger than the next size gets a block of its
 * own size. One mutex guards the cursor and block list.
 */
#include "shared/providers/M3UHugeArena.h"

#include "shared/persistence/LargeBuffer.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#else
#include <cstdlib>
#endif

namespace {

constexpr size_t kHugePage = 2 * 1024 * 1024;

size_t roundUp(size_t value, size_t step)
{
    return (value + step - 1) / step * step;
}

} // namespace

M3UHugeArena::M3UHugeArena(size_t blockSize, size_t firstBlock)
    : m_blockSize(roundUp(blockSize, kHugePage))
    , m_nextBlock(std::min(roundUp(std::max<size_t>(firstBlock, 4096), 4096), m_blockSize))
{ }

M3UHugeArena::~M3UHugeArena()
{
    for (const Block &block : m_blocks) {
#if defined(__linux__)
        munmap(block.data, block.size);
#else
        std::free(block.data);
#endif
    }
}

M3UHugeArena::Block M3UHugeArena::newBlock(size_t atLeast)
{
    size_t size = roundUp(std::max(atLeast, m_nextBlock), 4096);
    const bool huge = size >= kHugePage;
    if (huge)
        size = roundUp(size, kHugePage);
    m_nextBlock = std::min(m_nextBlock * 2, m_blockSize);
#if defined(__linux__)
    // A large block starts on a huge page boundary, so that all of it can
    // lie in huge pages.
    void *data = huge ? LargeBuffer::map(size)
                      : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
#else
    void *data = std::malloc(size);
    if (!data)
        throw std::bad_alloc();
#endif
    return Block { static_cast<char *>(data), size };
}

void *M3UHugeArena::do_allocate(size_t bytes, size_t alignment)
{
    QMutexLocker lock(&m_mutex);
    auto aligned = [&](char *p) {
        return reinterpret_cast<char *>(roundUp(reinterpret_cast<uintptr_t>(p), alignment));
    };
    // The unused tail of the old block is abandoned; asking for bytes + alignment ensures the
    // aligned result fits in the new block whatever address the block starts at.
    if (!m_cursor || aligned(m_cursor) + bytes > m_end) {
        const Block block = newBlock(bytes + alignment);
        m_blocks.push_back(block);
        m_cursor = block.data;
        m_end = block.data + block.size;
    }
    char *result = aligned(m_cursor);
    m_cursor = result + bytes;
    return result;
}
