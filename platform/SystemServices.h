#pragma once

#include "platform/ByteSource.h"
#include "platform/FileError.h"
#include "platform/FileIdentity.h"
#include "platform/FileLock.h"
#include "platform/FileReadResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Files, the settings file's bytes, the file-type association, the clock and the program's own whereabouts.
class SystemServices {
public:
    virtual ~SystemServices() = default;

    // The arguments in order, the program's own name excluded.
    virtual QStringList commandLineArgs() const = 0;

    // The whole file, after symlinks, when it is a regular file of at most maxBytes.
    virtual FileReadResult readFile(const QString& path, qsizetype maxBytes) = 0;
    // Replaces the file whole with the bytes that source makes, or leaves it as it was and says why.
    // The source runs at most once, and not at all when the file is refused before it is written.
    virtual FileError writeFile(const QString& path, const ByteSource& source) = 0;
    // The file at path as it is now, after symlinks; nothing when there is none.
    virtual std::optional<FileIdentity> fileIdentity(const QString& path) = 0;
    // Watches one file, with no cost while nothing happens to it. changed runs on the GUI thread soon
    // after the file may have been written, replaced, renamed or removed, and sometimes when nothing
    // changed. A new call replaces the watch and watches the file now at path, which after a save by
    // rename is another file than before; an empty path ends the watch.
    virtual void watchFile(const QString& path, std::function<void()> changed) = 0;

    // The program's own folder for state that outlives a run, private to the user and made when
    // missing; "" when it cannot be made. Its files and the locks on them belong to the program.
    virtual QString stateFolder(const QString& name) = 0;
    // The names of the plain files in a folder.
    virtual QStringList fileNamesIn(const QString& folder) = 0;
    // The lock on the file at path, or null while another holder has it. It is dropped when the
    // object goes, and by the system when the process ends, however it ends.
    virtual std::unique_ptr<FileLock> tryLockFile(const QString& path) = 0;
    virtual void removeFile(const QString& path) = 0;
    // Work off the GUI thread, one job after another in the order asked: a file replaced whole (a
    // new one readable by its owner only), reported afterwards through done on the GUI thread; a
    // file removed. finishBackgroundWork returns once every job asked for has run.
    virtual void writePrivateFileInBackground(const QString& path, QByteArray bytes,
                                              std::function<void(FileError)> done) = 0;
    // An empty byte array with room for capacity bytes, handed to ready on the GUI thread. It is made
    // in the background with its memory already mapped, because filling new memory the first time is
    // slow: for copies of a whole text, made while the user waits.
    virtual void prepareBufferInBackground(qsizetype capacity, std::function<void(QByteArray)> ready) = 0;
    virtual void removeFileInBackground(const QString& path) = 0;
    virtual void finishBackgroundWork() = 0;

    // The settings file's bytes: empty while there is no file, nothing when it cannot be used: it
    // cannot be read, it is not a regular file, or it holds more than maxBytes.
    virtual std::optional<QByteArray> readSettingsFile(qsizetype maxBytes) = 0;
    // Replaces the settings file whole, making its folder when missing. True when written.
    virtual bool writeSettingsFile(QByteArrayView bytes) = 0;

    // Makes the program at commandPath the opener of files with the extension ext, showing the icon
    // of iconPath. True when every entry was written.
    virtual bool writeFileTypeKeys(const QString& commandPath, const QString& ext, const QString& iconPath) = 0;

    // The folder without a trailing separator, and the program's file name.
    virtual QString programDirectory() const = 0;
    virtual QString executableFileName() const = 0;
    virtual QChar pathSeparator() const = 0;

    virtual QDateTime currentDateTime() const = 0;
    virtual void openWebPage(const QString& address) = 0;
};
