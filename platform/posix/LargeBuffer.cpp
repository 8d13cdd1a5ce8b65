#include "platform/posix/LargeBuffer.h"

#include <sys/mman.h>

#include <cstdint>

QByteArray reserveLargeBuffer(qsizetype capacity)
{
    QByteArray bytes;
    bytes.reserve(capacity);
#ifdef MADV_HUGEPAGE
    // Only whole large pages inside the room can be mapped so. The advice changes no byte, so a
    // system that declines it costs nothing but the time saved.
    constexpr std::uintptr_t largePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (start + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t last = (start + std::uintptr_t(capacity)) & ~(largePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
    return bytes;
}
