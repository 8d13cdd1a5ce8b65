#include "platform/posix/FileReader.h"

#include "platform/posix/FileSystemCalls.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

// Files whose size stat() does not know, such as those under /proc, are read in steps of this.
constexpr qsizetype minimumGrowth = 64 * 1024;

// Asks for huge pages under a large buffer before the read first touches it. Faults on fresh memory in
// pages of 4 KiB made reading 50 MB from the page cache take a quarter of a second; in huge pages, 25 ms.
// Only advice: where the kernel cannot follow it, the memory is the same, in smaller pages.
void adviseHugePages(QByteArray& bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr qsizetype hugePage = qsizetype(2) << 20;
    if (bytes.size() < hugePage)
        return;
    // madvise takes whole pages; the buffer's first and last pages may hold other allocations.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(bytes.data()) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(bytes.data()) + std::uintptr_t(bytes.size())) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    Q_UNUSED(bytes);
#endif
}

} // namespace

FileReadResult readWholeFile(const QString& path, qsizetype maxBytes)
{
    // Opening a pipe that has no writer waits for one, forever, unless the open does not block. A
    // regular file reads the same either way.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {{}, fileErrorFromErrno(errno)};

    FileReadResult result;
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        result.error = fileErrorFromErrno(errno);
    } else if (S_ISDIR(status.st_mode)) {
        result.error = FileError::IsDirectory;
    } else if (!S_ISREG(status.st_mode)) {
        // Pipes, sockets and devices such as /dev/zero may never end.
        result.error = FileError::NotRegularFile;
    } else if (status.st_size > maxBytes) {
        result.error = FileError::TooLarge;
    } else {
        // One byte more than the size lets a single read see the end of the file.
        QByteArray bytes(status.st_size + 1, Qt::Uninitialized);
        adviseHugePages(bytes);
        qsizetype filled = 0;
        for (;;) {
            if (filled > maxBytes) {
                result.error = FileError::TooLarge;
                break;
            }
            if (filled == bytes.size())
                bytes.resize(filled + std::max(filled, minimumGrowth));
            const ssize_t count = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                result.error = fileErrorFromErrno(errno);
                break;
            }
            if (count == 0) {
                bytes.truncate(filled);
                result.bytes = std::move(bytes);
                break;
            }
            filled += count;
        }
    }
    ::close(fd);
    return result;
}
