#include "platform/qt/QtSystemServices.h"

#include "platform/posix/FileIdentityOf.h"
#include "platform/posix/FileLocking.h"
#include "platform/posix/FileReader.h"
#include "platform/posix/SafeFileWriter.h"
#include "platform/posix/SettingsLocation.h"
#include "platform/posix/StateFolder.h"
#include "platform/xdg/XdgFileAssociation.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QUrl>
#include <utility>

QtSystemServices::QtSystemServices()
    : m_settingsPath(settingsFilePath())
{
}

QtSystemServices::~QtSystemServices() = default;

QStringList QtSystemServices::commandLineArgs() const
{
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}

QString QtSystemServices::stateFolder(const QString& name)
{
    return makeStateFolder(name);
}

QStringList QtSystemServices::fileNamesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

std::unique_ptr<FileLock> QtSystemServices::tryLockFile(const QString& path)
{
    return ::tryLockFile(path);
}

void QtSystemServices::removeFile(const QString& path)
{
    QFile::remove(path);
}

void QtSystemServices::writePrivateFileInBackground(const QString& path, QByteArray bytes,
                                                    std::function<void(FileError)> done)
{
    m_backgroundWriter.writePrivateFile(path, std::move(bytes), std::move(done));
}

void QtSystemServices::prepareBufferInBackground(qsizetype capacity, std::function<void(QByteArray)> ready)
{
    m_backgroundWriter.prepareBuffer(capacity, std::move(ready));
}

void QtSystemServices::removeFileInBackground(const QString& path)
{
    m_backgroundWriter.removeFile(path);
}

void QtSystemServices::finishBackgroundWork()
{
    m_backgroundWriter.finish();
}

FileReadResult QtSystemServices::readFile(const QString& path, qsizetype maxBytes)
{
    return readWholeFile(path, maxBytes);
}

FileError QtSystemServices::writeFile(const QString& path, const ByteSource& source)
{
    return writeFileSafely(path, source);
}

std::optional<FileIdentity> QtSystemServices::fileIdentity(const QString& path)
{
    return fileIdentityOf(path);
}

void QtSystemServices::watchFile(const QString& path, std::function<void()> changed)
{
    if (!m_watcher) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(), [this] {
            if (m_watchedFileChanged)
                m_watchedFileChanged();
        });
    }
    // The watch is dropped and made again even for the same path: inotify watches a file, not its
    // name, and after a save by rename the name belongs to a new file. Reports still queued for the
    // old watch are dropped with it.
    if (const QStringList watched = m_watcher->files(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    m_watchedFileChanged = std::move(changed);
    // A missing file cannot be watched; whoever makes it again is seen by the next look instead.
    if (!path.isEmpty() && fileIdentityOf(path))
        m_watcher->addPath(path);
}

std::optional<QByteArray> QtSystemServices::readSettingsFile(qsizetype maxBytes)
{
    FileReadResult file = readWholeFile(m_settingsPath, maxBytes);
    if (file.error == FileError::NotFound)
        return QByteArray();
    if (file.error != FileError::None)
        return std::nullopt;
    return std::move(file.bytes);
}

bool QtSystemServices::writeSettingsFile(QByteArrayView bytes)
{
    QDir().mkpath(QFileInfo(m_settingsPath).absolutePath());
    return writeFileSafely(m_settingsPath, bytes) == FileError::None;
}

bool QtSystemServices::writeFileTypeKeys(const QString& commandPath, const QString& ext, const QString& iconPath)
{
    return writeXdgFileTypeAssociation(commandPath, ext, iconPath);
}

QString QtSystemServices::programDirectory() const
{
    return QCoreApplication::applicationDirPath();
}

QString QtSystemServices::executableFileName() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QChar QtSystemServices::pathSeparator() const
{
    return QLatin1Char('/');
}

QDateTime QtSystemServices::currentDateTime() const
{
    // Every change of the text asks the time, and Qt's local time reads the time zone again each time,
    // a stat of /etc/localtime: undoing 100,000 replacements spent most of its two seconds there. The
    // offset is read at most once a second, so a change of zone or summer time still shows at once.
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    if (!m_utcOffsetTakenAt.isValid() || qAbs(m_utcOffsetTakenAt.msecsTo(utc)) >= 1000) {
        m_utcOffsetSeconds = utc.toLocalTime().offsetFromUtc();
        m_utcOffsetTakenAt = utc;
    }
    return utc.toOffsetFromUtc(m_utcOffsetSeconds);
}

void QtSystemServices::openWebPage(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}
