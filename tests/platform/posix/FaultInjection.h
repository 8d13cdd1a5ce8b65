#pragma once

#include "platform/posix/FileSystemCalls.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

// Helpers that make one of the real file system calls fail, or write less, at a chosen stage.

using DescriptorFilter = std::function<bool(int fd)>;

inline bool anyFile(int)
{
    return true;
}

inline ino_t inodeOf(int fd)
{
    struct stat status = {};
    return ::fstat(fd, &status) == 0 ? status.st_ino : 0;
}

// Which of the calls that pass the filter fail, counted from 1.
struct CallRange {
    int first = 1;
    int last = INT_MAX;
};

inline CallRange onlyCall(int n)
{
    return {n, n};
}

inline CallRange fromCall(int n)
{
    return {n, INT_MAX};
}

// Makes the chosen calls on descriptors that pass the filter fail with error; the others go
// through to the call that was there before.
template <typename R, typename... Rest>
void failCalls(std::function<R(int, Rest...)>& call, int error, CallRange range = {},
               DescriptorFilter filter = anyFile)
{
    call = [real = call, error, range, filter, count = 0](int fd, Rest... rest) mutable -> R {
        if (filter(fd)) {
            ++count;
            if (count >= range.first && count <= range.last) {
                errno = error;
                return R(-1);
            }
        }
        return real(fd, rest...);
    };
}

// The nth write on a descriptor that passes the filter writes nothing, as on a full disk.
inline void writeNothingOnCall(FileSystemCalls& calls, int nth, DescriptorFilter filter = anyFile)
{
    calls.pwrite = [real = calls.pwrite, nth, filter, count = 0](
                       int fd, const void* data, size_t size, off_t offset) mutable -> ssize_t {
        if (filter(fd) && ++count == nth)
            return 0;
        return real(fd, data, size, offset);
    };
}

// Every write on a descriptor that passes the filter writes at most limit bytes.
inline void limitWrites(FileSystemCalls& calls, size_t limit, DescriptorFilter filter = anyFile)
{
    calls.pwrite = [real = calls.pwrite, limit, filter](int fd, const void* data, size_t size,
                                                        off_t offset) -> ssize_t {
        return real(fd, data, filter(fd) ? std::min(size, limit) : size, offset);
    };
}

using OpenFilter = std::function<bool(const QByteArray& path, int flags)>;

inline bool creating(const QByteArray&, int flags)
{
    return (flags & O_CREAT) != 0;
}

inline bool openingToWrite(const QByteArray&, int flags)
{
    return (flags & O_ACCMODE) != O_RDONLY;
}

inline bool openingFolder(const QByteArray&, int flags)
{
    return (flags & O_DIRECTORY) != 0;
}

// Makes every open that passes the filter fail with error.
inline void failOpens(FileSystemCalls& calls, int error, OpenFilter filter)
{
    calls.open = [real = calls.open, error, filter](const char* path, int flags, mode_t mode) {
        if (filter(path, flags)) {
            errno = error;
            return -1;
        }
        return real(path, flags, mode);
    };
}

// Stands in for any call and fails it with error.
inline auto failing(int error)
{
    return [error](auto...) {
        errno = error;
        return -1;
    };
}
