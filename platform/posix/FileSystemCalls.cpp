/*
 * Binds the replaceable file calls to the real POSIX functions and sorts errno values into the
 * errors callers tell apart.
 */
#include "platform/posix/FileSystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

const FileSystemCalls& FileSystemCalls::real()
{
    // Built once, on the first call, and then shared, so references to it stay valid until the
    // program exits.
    static const FileSystemCalls calls{
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .close = ::close,
        .pread = ::pread,
        .pwrite = ::pwrite,
        .fsync = ::fsync,
        .ftruncate = ::ftruncate,
        .fchmod = ::fchmod,
        .fchown = ::fchown,
        .stat = [](const char* path, struct stat* status) { return ::stat(path, status); },
        .access = [](const char* path, int mode) { return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS); },
        .rename = ::rename,
        .unlink = ::unlink,
    };
    return calls;
}

// Callers pass errno straight after the failure, before another call can change it.
FileError fileErrorFromErrno(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return FileError::DiskFull;
    case ENOENT:
    // A part of the path before the last is not a folder.
    case ENOTDIR:
        return FileError::NotFound;
    case EISDIR:
        return FileError::IsDirectory;
    default:
        return FileError::Io;
    }
}
