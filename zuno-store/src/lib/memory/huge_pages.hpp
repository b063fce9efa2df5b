#pragma once
// A hint that a large block the program is about to fill may be backed by huge pages: one fault
// then brings in 2 MiB instead of 4 KiB. A block of fresh memory tens of megabytes long (a whole
// library's records) otherwise costs one fault per 4 KiB page on its first touch, and that, not
// the writing, is most of its cost. Only whole pages inside the block are named; the hint changes
// no content and its failure (an old kernel, huge pages switched off) is ignored.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace zuno::store::memory {

// Below this a block gains nothing from the hint.
inline constexpr std::size_t kHugePageHintMinBytes = std::size_t{4} << 20;

inline void advise_huge_pages(const void* data, std::size_t bytes) {
    if (data == nullptr || bytes < kHugePageHintMinBytes)
        return;
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kPage - 1);
    if (last > first)
        (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace zuno::store::memory
