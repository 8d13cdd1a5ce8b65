#pragma once

#include "platform/SystemServices.h"

#include <QTemporaryDir>
#include <optional>
#include <vector>

// Real files in a private temporary folder, with failures the test can inject, and an in-memory settings file.
class FakeSystemServices : public SystemServices {
public:
    FakeSystemServices();

    // A path inside the private folder.
    QString pathOf(const QString& fileName) const;
    void putFile(const QString& path, const QByteArray& bytes) const;
    QByteArray fileBytes(const QString& path) const;

    QStringList arguments;
    QDateTime now{QDate(2026, 12, 15), QTime(17, 5, 3)};
    // The next write fails with this error and leaves the file as it was.
    std::optional<FileError> failNextWrite;
    int writes = 0;

    // The settings file's bytes, as GBK. While it is unreadable it reads as unusable; while it is not
    // writable a write fails and leaves it as it was.
    QByteArray settingsFile;
    bool settingsReadable = true;
    bool settingsWritable = true;
    // How many times the program wrote the settings file, whether or not the write succeeded.
    int settingsFileWrites = 0;

    struct FileTypeKeys {
        QString commandPath;
        QString ext;
        QString iconPath;
    };
    std::vector<FileTypeKeys> fileTypeWrites;
    bool fileTypeWriteSucceeds = true;
    QString programDir = QStringLiteral("/opt/vantello");
    QString programFile = QStringLiteral("vantello");
    std::vector<QString> openedWebPages;

    // Background jobs run at once unless held; held ones run when released, or at finishBackgroundWork.
    bool holdBackgroundWork = false;
    void runHeldBackgroundWork();
    // The next background write fails with this error, and leaves the file as it was.
    std::optional<FileError> failNextBackgroundWrite;
    int backgroundWrites = 0;
    // Whether stateFolder() can make its folder.
    bool stateFolderUsable = true;

    // The file being watched, "" when none; the test reports a change to it as inotify would, after
    // changing the file itself.
    QString watchedPath;
    void reportWatchedFileChange();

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
    QTemporaryDir m_folder;
    std::vector<std::function<void()>> m_heldWork;
    std::function<void()> m_watchedFileChanged;
};
