/*
 * Serves file requests from the real disk and keeps the rest, such as settings, file type keys,
 * web pages and the time, in members a test can set and read. Background work runs at once inside
 * the call that asks for it, or, while holdBackgroundWork is set, waits in m_heldWork until
 * runHeldBackgroundWork or finishBackgroundWork runs it in the order it came. Failures are
 * arranged beforehand through members, and the write counters include attempts that fail.
 */
#include "platform/fake/FakeSystemServices.h"

#include "platform/posix/FileIdentityOf.h"
#include "platform/posix/FileLocking.h"
#include "platform/posix/FileReader.h"
#include "platform/posix/LargeBuffer.h"
#include "platform/posix/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <utility>

FakeSystemServices::FakeSystemServices() = default;

QString FakeSystemServices::pathOf(const QString& fileName) const
{
    return m_folder.filePath(fileName);
}

void FakeSystemServices::putFile(const QString& path, const QByteArray& bytes) const
{
    QFile file(path);
    // Opening for writing empties an existing file. A short write stops the run, since a test on a
    // half-written file would mislead.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("test fixture could not write %s", qPrintable(path));
}

QByteArray FakeSystemServices::fileBytes(const QString& path) const
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void FakeSystemServices::runHeldBackgroundWork()
{
    // The list is taken out first, so work that queues more adds to a fresh list instead of the
    // one being walked. The new work waits for the next run.
    for (const std::function<void()>& work : std::exchange(m_heldWork, {}))
        work();
}

void FakeSystemServices::reportWatchedFileChange()
{
    if (!watchedPath.isEmpty() && m_watchedFileChanged)
        m_watchedFileChanged();
}

QString FakeSystemServices::stateFolder(const QString& name)
{
    const QString folder = pathOf(QStringLiteral("state/vantello/") + name);
    // mkpath also succeeds when the folder is already there. An empty result tells the caller
    // there is no folder to use.
    if (!stateFolderUsable || !QDir().mkpath(folder))
        return {};
    return folder;
}

QStringList FakeSystemServices::fileNamesIn(const QString& folder)
{
    // Hidden is needed for names that begin with a dot, which would otherwise be left out.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

std::unique_ptr<FileLock> FakeSystemServices::tryLockFile(const QString& path)
{
    // The leading :: picks the free function; without it this method would call itself.
    return ::tryLockFile(path);
}

void FakeSystemServices::removeFile(const QString& path)
{
    QFile::remove(path);
}

void FakeSystemServices::writePrivateFileInBackground(const QString& path, QByteArray bytes,
                                                      std::function<void(FileError)> done)
{
    // The work owns its path, bytes and callback, since it may run long after this call has
    // returned.
    auto work = [this, path, bytes = std::move(bytes), done = std::move(done)] {
        ++backgroundWrites;
        // Decided when the work runs, not when it is queued. The exchange clears the failure, so
        // just one write fails, and it never touches the file.
        const FileError error = failNextBackgroundWrite
                                    ? std::exchange(failNextBackgroundWrite, std::nullopt).value()
                                    : writeFileSafely(path, bytes, NewFileMode::OwnerOnly);
        done(error);
    };
    // When nothing is held, done has already been called by the time this method returns.
    if (holdBackgroundWork)
        m_heldWork.push_back(std::move(work));
    else
        work();
}

void FakeSystemServices::prepareBufferInBackground(qsizetype capacity, std::function<void(QByteArray)> ready)
{
    auto work = [capacity, ready = std::move(ready)] { ready(reserveLargeBuffer(capacity)); };
    if (holdBackgroundWork)
        m_heldWork.push_back(std::move(work));
    else
        work();
}

void FakeSystemServices::removeFileInBackground(const QString& path)
{
    auto work = [path] { QFile::remove(path); };
    if (holdBackgroundWork)
        m_heldWork.push_back(std::move(work));
    else
        work();
}

void FakeSystemServices::finishBackgroundWork()
{
    runHeldBackgroundWork();
}

QStringList FakeSystemServices::commandLineArgs() const
{
    return arguments;
}

FileReadResult FakeSystemServices::readFile(const QString& path, qsizetype maxBytes)
{
    return readWholeFile(path, maxBytes);
}

FileError FakeSystemServices::writeFile(const QString& path, const ByteSource& source)
{
    ++writes;
    // Used up by this one write, which returns before the file is touched; the next write goes
    // through.
    if (failNextWrite)
        return std::exchange(failNextWrite, std::nullopt).value();
    return writeFileSafely(path, source);
}

std::optional<FileIdentity> FakeSystemServices::fileIdentity(const QString& path)
{
    return fileIdentityOf(path);
}

void FakeSystemServices::watchFile(const QString& path, std::function<void()> changed)
{
    // There is one watch at a time: a new path and callback replace the old pair.
    watchedPath = path;
    m_watchedFileChanged = std::move(changed);
}

std::optional<QByteArray> FakeSystemServices::readSettingsFile(qsizetype maxBytes)
{
    // Settings larger than the limit read as unreadable rather than cut short; exactly maxBytes
    // still passes.
    if (!settingsReadable || settingsFile.size() > maxBytes)
        return std::nullopt;
    return settingsFile;
}

bool FakeSystemServices::writeSettingsFile(QByteArrayView bytes)
{
    ++settingsFileWrites;
    if (!settingsWritable)
        return false;
    // Copied, because the view only borrows the caller's bytes.
    settingsFile = bytes.toByteArray();
    return true;
}

bool FakeSystemServices::writeFileTypeKeys(const QString& commandPath, const QString& ext, const QString& iconPath)
{
    // Recorded even when the answer is failure, so a test can see what was tried.
    fileTypeWrites.push_back({commandPath, ext, iconPath});
    return fileTypeWriteSucceeds;
}

QString FakeSystemServices::programDirectory() const
{
    return programDir;
}

QString FakeSystemServices::executableFileName() const
{
    return programFile;
}

QChar FakeSystemServices::pathSeparator() const
{
    return QLatin1Char('/');
}

QDateTime FakeSystemServices::currentDateTime() const
{
    return now;
}

void FakeSystemServices::openWebPage(const QString& address)
{
    openedWebPages.push_back(address);
}
