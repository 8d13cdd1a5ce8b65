#include "platform/posix/FileReader.h"

#include "platform/posix/FileSystemCalls.h"
#include "platform/posix/LargeBuffer.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// Files whose size stat() does not know, such as those under /proc, are read in steps of this.
constexpr qsizetype minimumGrowth = 64 * 1024;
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
        // Read into straight after, so the advice comes before the first touch.
        adviseLargePages(bytes);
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
