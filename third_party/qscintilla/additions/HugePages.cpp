#include "HugePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void adviseHugePages(void* data, std::size_t bytes)
{
#if defined(__linux__)
    // The smallest huge page on x86-64 and arm64; the kernel uses huge pages only for aligned stretches.
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    if (bytes < hugePage)
        return;
    // madvise takes whole pages; the block's first and last pages may hold other allocations, which the
    // advice leaves as they are.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    // Only advice: where the kernel cannot follow it, the memory is the same, in smaller pages.
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
