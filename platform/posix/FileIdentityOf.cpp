/*
 * Looks a path up with stat() and turns the result into fixed-width numbers.
 */
#include "platform/posix/FileIdentityOf.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FileIdentity> fileIdentityOf(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
    // The time becomes whole nanoseconds: 2 s and 5 ns give 2'000'000'005.
    return FileIdentity{
        static_cast<std::uint64_t>(status.st_dev),
        static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * nanosecondsPerSecond + status.st_mtim.tv_nsec,
    };
}
