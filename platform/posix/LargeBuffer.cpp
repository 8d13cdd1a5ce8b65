#include "platform/posix/LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void adviseLargePages(QByteArray& bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr qsizetype largePage = qsizetype(2) << 20;
    if (bytes.capacity() < largePage)
        return;
    // madvise takes whole pages; the buffer's first and last pages may hold other allocations, which the
    // advice leaves as they are. The kernel maps large pages only where a whole one fits.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto data = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t start = (data + page - 1) & ~(page - 1);
    const std::uintptr_t end = (data + std::uintptr_t(bytes.capacity())) & ~(page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    Q_UNUSED(bytes);
#endif
}

QByteArray reserveLargeBuffer(qsizetype capacity)
{
    QByteArray bytes;
    bytes.reserve(capacity);
    adviseLargePages(bytes);
    return bytes;
}
