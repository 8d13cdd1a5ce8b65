#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct FileReadResult {
    QByteArray bytes;
    FileError error = FileError::None;
};

// Files, the settings file, the file-type association, the clock and the program's own whereabouts.
class SystemServices {
public:
    virtual ~SystemServices() = default;

    // The arguments in order, the program's own name excluded.
    virtual QStringList commandLineArgs() const = 0;

    // The whole file, after symlinks, when it is a regular file of at most maxBytes.
    virtual FileReadResult readFile(const QString& path, qsizetype maxBytes) = 0;
    // Replaces the file whole, or leaves it as it was and says why.
    virtual FileError writeFile(const QString& path, QByteArrayView bytes) = 0;

    // Items of the settings file; a missing file, section or key reads as "".
    virtual QString readSettingsItem(const QString& section, const QString& key) = 0;
    virtual bool writeSettingsItem(const QString& section, const QString& key, const QString& value) = 0;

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
