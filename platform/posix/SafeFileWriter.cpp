#include "platform/posix/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

// Linux gives up on symlink chains after 40 hops as well.
constexpr int maxSymlinkHops = 40;
constexpr int maxNameAttempts = 100;
// Leaves room for the prefix and suffix within the 255-byte name limit.
constexpr qsizetype maxEmbeddedNameLength = 200;
constexpr qsizetype copyChunkSize = 1 << 20;

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Follows symlinks by hand rather than with realpath(), so that a link to a file that does not
// exist yet still resolves to the path the file will be created at.
bool resolveSymlinks(QByteArray& path, int& error)
{
    for (int hop = 0; hop < maxSymlinkHops; ++hop) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length < 0) {
            error = errno;
            return error == EINVAL || error == ENOENT;
        }
        if (length == static_cast<ssize_t>(sizeof target)) {
            error = ENAMETOOLONG;
            return false;
        }
        const QByteArray link(target, length);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    error = ELOOP;
    return false;
}

// Closes quietly when dropped on an error path. Where the result of close() matters, because
// some file systems only report a failed write there, call close() and check it.
class Descriptor {
public:
    Descriptor(const FileSystemCalls& calls, int fd) : m_calls(calls), m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            m_calls.close(m_fd);
    }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    bool close() { return m_calls.close(std::exchange(m_fd, -1)) == 0; }

private:
    const FileSystemCalls& m_calls;
    int m_fd;
};

// A file this save created. Unless kept, it is closed and removed when dropped.
class ScratchFile {
public:
    ScratchFile(const FileSystemCalls& calls, int fd, QByteArray path)
        : m_calls(calls), m_descriptor(calls, fd), m_path(std::move(path))
    {
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile()
    {
        if (!m_kept)
            m_calls.unlink(m_path.constData());
    }

    Descriptor& descriptor() { return m_descriptor; }
    const QByteArray& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    const FileSystemCalls& m_calls;
    Descriptor m_descriptor;
    QByteArray m_path;
    bool m_kept = false;
};

class SafeSave {
public:
    SafeSave(const FileSystemCalls& calls, QByteArray target, const ByteSource& source, NewFileMode newFileMode)
        : m_calls(calls), m_target(std::move(target)), m_source(source), m_newFileMode(newFileMode)
    {
    }

    FileError run()
    {
        if (m_calls.stat(m_target.constData(), &m_old) == 0) {
            if (S_ISDIR(m_old.st_mode))
                return FileError::IsDirectory;
            // A pipe or a device is not a document, and the rename would replace it with one.
            if (!S_ISREG(m_old.st_mode))
                return FileError::NotRegularFile;
            m_exists = true;
            // The rename below needs only the folder's permission, so without this a read-only file
            // would be replaced. Root passes access() whatever the mode, hence the bits as well.
            if ((m_old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
                return FileError::PermissionDenied;
            if (m_calls.access(m_target.constData(), W_OK) != 0)
                return fileErrorFromErrno(errno);
        } else if (errno != ENOENT) {
            return fileErrorFromErrno(errno);
        }
        const QByteArray folder = folderOf(m_target);
        const QByteArray tempFolder = QFile::encodeName(QDir::tempPath());
        // Replacing one name would cut the file off from its other links.
        if (m_exists && m_old.st_nlink > 1)
            return writeInPlace({folder, tempFolder});

        // Permission bits are set once the temporary file is written; a new file gets the
        // same bits as any other program's new file, unless it is to be private.
        const bool shared = !m_exists && m_newFileMode == NewFileMode::AsUmaskAllows;
        const mode_t createMode = shared ? 0666 : S_IRUSR | S_IWUSR;
        std::unique_ptr<ScratchFile> temp;
        if (const int error = createScratchFile(folder, createMode, temp); error != 0) {
            // The folder refuses new files, but the file itself may still be writable.
            const bool folderRefused = error == EACCES || error == EROFS || error == EPERM;
            if (m_exists && folderRefused)
                return writeInPlace({tempFolder});
            return fileErrorFromErrno(error);
        }
        return replaceWith(*temp, folder);
    }

private:
    FileError replaceWith(ScratchFile& temp, const QByteArray& folder)
    {
        Descriptor& descriptor = temp.descriptor();
        if (const FileError error = writeSource(descriptor.get()).error; error != FileError::None)
            return error;
        if (m_exists && !copyOwnerAndMode(descriptor.get()))
            return fileErrorFromErrno(errno);
        if (m_calls.fsync(descriptor.get()) != 0 || !descriptor.close())
            return fileErrorFromErrno(errno);

        // The folder is opened before the rename so that failing to open it still leaves the
        // old file in place.
        Descriptor folderDescriptor(m_calls, m_calls.open(folder.constData(),
                                                         O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
        if (!folderDescriptor.isOpen())
            return fileErrorFromErrno(errno);
        if (m_calls.rename(temp.path().constData(), m_target.constData()) != 0)
            return fileErrorFromErrno(errno);
        temp.keep();

        // Some file systems cannot sync a folder and say so with EINVAL; the rename is as
        // durable there as it can be made.
        if (m_calls.fsync(folderDescriptor.get()) != 0 && errno != EINVAL)
            return fileErrorFromErrno(errno);
        return FileError::None;
    }

    bool copyOwnerAndMode(int fd)
    {
        // Only root may give a file away; an ordinary user may still keep the group if they
        // belong to it. Either way the save goes on.
        if (m_calls.fchown(fd, m_old.st_uid, m_old.st_gid) != 0) {
            if (errno != EPERM)
                return false;
            if (m_calls.fchown(fd, static_cast<uid_t>(-1), m_old.st_gid) != 0 && errno != EPERM)
                return false;
        }
        // After fchown, which clears the set-user-ID and set-group-ID bits.
        return m_calls.fchmod(fd, m_old.st_mode & 07777) == 0;
    }

    // Returns 0 or the errno of the failure.
    int createScratchFile(const QByteArray& folder, mode_t mode, std::unique_ptr<ScratchFile>& file)
    {
        static constexpr char alphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        const QByteArray prefix =
            folder + "/." + nameOf(m_target).left(maxEmbeddedNameLength) + ".vantello-";
        for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
            QByteArray path = prefix;
            for (int i = 0; i < 6; ++i)
                path += alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)];
            const int fd = m_calls.open(path.constData(),
                                        O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0) {
                file = std::make_unique<ScratchFile>(m_calls, fd, std::move(path));
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    FileError writeAll(int fd, QByteArrayView bytes, qsizetype offset = 0)
    {
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t count = m_calls.pwrite(fd, bytes.data() + written,
                                                 size_t(bytes.size() - written), offset + written);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return fileErrorFromErrno(errno);
            // A full disk ends a write short; the next write then writes nothing.
            if (count == 0)
                return FileError::DiskFull;
            written += count;
        }
        return FileError::None;
    }

    struct Written {
        FileError error = FileError::None;
        qsizetype size = 0;
    };

    // Writes the source's bytes from the start of the file. A piece that fails ends the writing;
    // the source still runs to its end, but nothing more is written.
    Written writeSource(int fd)
    {
        Written written;
        m_source([this, fd, &written](QByteArrayView piece) {
            if (written.error != FileError::None)
                return;
            written.error = writeAll(fd, piece, written.size);
            written.size += piece.size();
        });
        return written;
    }

    // Copies everything from one open file to the start of another and cuts the other to
    // that length.
    FileError copyFile(int from, int to)
    {
        QByteArray chunk(copyChunkSize, Qt::Uninitialized);
        qsizetype copied = 0;
        for (;;) {
            const ssize_t count = m_calls.pread(from, chunk.data(), size_t(chunk.size()), copied);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return fileErrorFromErrno(errno);
            if (count == 0)
                break;
            const FileError error = writeAll(to, QByteArrayView(chunk.constData(), count), copied);
            if (error != FileError::None)
                return error;
            copied += count;
        }
        if (m_calls.ftruncate(to, copied) != 0 || m_calls.fsync(to) != 0)
            return fileErrorFromErrno(errno);
        return FileError::None;
    }

    FileError makeBackup(int file, const QByteArray& folder, std::unique_ptr<ScratchFile>& backup)
    {
        if (const int error = createScratchFile(folder, S_IRUSR | S_IWUSR, backup); error != 0)
            return fileErrorFromErrno(error);
        const FileError error = copyFile(file, backup->descriptor().get());
        if (error != FileError::None)
            backup.reset();
        return error;
    }

    // Without a backup the write is never started: the file may be the only copy.
    FileError writeInPlace(const QList<QByteArray>& backupFolders)
    {
        Descriptor file(m_calls, m_calls.open(m_target.constData(), O_RDWR | O_CLOEXEC, 0));
        if (!file.isOpen())
            return fileErrorFromErrno(errno);

        std::unique_ptr<ScratchFile> backup;
        FileError firstError = FileError::None;
        for (const QByteArray& folder : backupFolders) {
            const FileError error = makeBackup(file.get(), folder, backup);
            if (error == FileError::None)
                break;
            if (firstError == FileError::None)
                firstError = error;
        }
        if (!backup)
            return firstError;

        // Overwriting before truncating keeps the old blocks allocated, so a restore after a
        // full disk still has room.
        const Written written = writeSource(file.get());
        FileError error = written.error;
        if (error == FileError::None
            && (m_calls.ftruncate(file.get(), written.size) != 0 || m_calls.fsync(file.get()) != 0))
            error = fileErrorFromErrno(errno);
        if (error == FileError::None)
            return FileError::None;

        // If even the restore fails, the backup is the only whole copy left, so it stays.
        if (copyFile(backup->descriptor().get(), file.get()) != FileError::None)
            backup->keep();
        return error;
    }

    const FileSystemCalls& m_calls;
    QByteArray m_target;
    const ByteSource& m_source;
    NewFileMode m_newFileMode;
    struct stat m_old = {};
    bool m_exists = false;
};

FileError saveSafely(const QString& path, const ByteSource& source, NewFileMode newFileMode,
                     const FileSystemCalls& calls)
{
    QByteArray target = QFile::encodeName(path);
    if (int error = 0; !resolveSymlinks(target, error))
        return fileErrorFromErrno(error);
    return SafeSave(calls, std::move(target), source, newFileMode).run();
}

} // namespace

FileError writeFileSafely(const QString& path, const ByteSource& source, const FileSystemCalls& calls)
{
    return saveSafely(path, source, NewFileMode::AsUmaskAllows, calls);
}

FileError writeFileSafely(const QString& path, QByteArrayView bytes, const FileSystemCalls& calls)
{
    return writeFileSafely(path, bytes, NewFileMode::AsUmaskAllows, calls);
}

FileError writeFileSafely(const QString& path, QByteArrayView bytes, NewFileMode newFileMode,
                          const FileSystemCalls& calls)
{
    return saveSafely(path, [bytes](const ByteSink& sink) { sink(bytes); }, newFileMode, calls);
}
