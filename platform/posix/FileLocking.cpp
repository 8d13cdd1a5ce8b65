/*
 * Ties an exclusive flock() to an object that owns the open descriptor.
 */
#include "platform/posix/FileLocking.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
class FlockLock : public FileLock {
public:
    explicit FlockLock(int fd)
        : m_fd(fd)
    {
    }
    // A copy would close the same descriptor twice.
    FlockLock(const FlockLock&) = delete;
    FlockLock& operator=(const FlockLock&) = delete;
    // Closing the only descriptor of the open file releases its lock.
    ~FlockLock() override { ::close(m_fd); }

private:
    int m_fd;
};
} // namespace

std::unique_ptr<FileLock> tryLockFile(const QString& path)
{
    // Without O_CLOEXEC a program started later would inherit the descriptor and could keep the
    // lock held.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    // LOCK_NB makes a held lock fail at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FlockLock>(fd);
}
