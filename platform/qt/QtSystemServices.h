#pragma once

#include "platform/SystemServices.h"
#include "platform/posix/BackgroundWriter.h"

#include <memory>

class QFileSystemWatcher;

// The real system on Linux: POSIX files, the XDG settings file and file association, the local clock.
class QtSystemServices : public SystemServices {
public:
    QtSystemServices();
    ~QtSystemServices() override;

    QStringList commandLineArgs() const override;
    QString stateFolder(const QString& name) override;
    QStringList fileNamesIn(const QString& folder) override;
    std::unique_ptr<FileLock> tryLockFile(const QString& path) override;
    void removeFile(const QString& path) override;
    void writePrivateFileInBackground(const QString& path, QByteArray bytes,
                                      std::function<void(FileError)> done) override;
    void prepareBufferInBackground(qsizetype capacity, std::function<void(QByteArray)> ready) override;
    void removeFileInBackground(const QString& path) override;
    void finishBackgroundWork() override;
    FileReadResult readFile(const QString& path, qsizetype maxBytes) override;
    FileError writeFile(const QString& path, const ByteSource& source) override;
    std::optional<FileIdentity> fileIdentity(const QString& path) override;
    void watchFile(const QString& path, std::function<void()> changed) override;
    std::optional<QByteArray> readSettingsFile(qsizetype maxBytes) override;
    bool writeSettingsFile(QByteArrayView bytes) override;
    bool writeFileTypeKeys(const QString& commandPath, const QString& ext, const QString& iconPath) override;
    QString programDirectory() const override;
    QString executableFileName() const override;
    QChar pathSeparator() const override;
    QDateTime currentDateTime() const override;
    void openWebPage(const QString& address) override;

private:
    QString m_settingsPath;
    BackgroundWriter m_backgroundWriter;
    // inotify, made when a file is first watched.
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    std::function<void()> m_watchedFileChanged;
    // The local time's offset from UTC, and when it was last read from the time zone.
    mutable int m_utcOffsetSeconds = 0;
    mutable QDateTime m_utcOffsetTakenAt;
};
