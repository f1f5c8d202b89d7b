#pragma once

#include <cstddef>

// Large working memory that is filled at once (a downloaded answer, a decoded
// catalogue). On some machines a page fault costs more than the work done in
// the page, so such memory is asked for in transparent huge pages (one fault
// per 2 MiB instead of one per 4 KiB page) and, where wanted, backed in one
// call before it is written. Both are hints: where the system has neither,
// the memory is filled page by page as before.
namespace EagerMemory {

// Below this many bytes neither hint is given.
inline constexpr std::size_t threshold = std::size_t(1) << 20;

// Asks for huge pages for the part of [data, data + bytes) that lies on
// 2 MiB boundaries.
void preferHugePages(void *data, std::size_t bytes);

// preferHugePages, then backs the whole pages of the range with memory now.
void backNow(void *data, std::size_t bytes);

} // namespace EagerMemory
