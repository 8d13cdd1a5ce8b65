#pragma once

#include "platform/FileError.h"

#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

// The POSIX calls that file access goes through. Each one reports failure the POSIX way
// (-1 and errno), so a test can swap in one that fails at a chosen stage.
struct FileSystemCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<int(int fd)> close;
    std::function<ssize_t(int fd, void* buffer, size_t size, off_t offset)> pread;
    std::function<ssize_t(int fd, const void* buffer, size_t size, off_t offset)> pwrite;
    std::function<int(int fd)> fsync;
    std::function<int(int fd, off_t size)> ftruncate;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(int fd, uid_t owner, gid_t group)> fchown;
    std::function<int(const char* path, struct stat* status)> stat;
    // Whether this process may use path in the given way (access() with the effective IDs).
    std::function<int(const char* path, int mode)> access;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;

    static const FileSystemCalls& real();
};

FileError fileErrorFromErrno(int errorNumber);
