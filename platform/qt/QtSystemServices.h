#pragma once

#include "platform/SystemServices.h"
#include "platform/qt/SettingsFile.h"

// The real system on Linux: POSIX files, the XDG settings file and file association, the local clock.
class QtSystemServices : public SystemServices {
public:
    QtSystemServices();

    QStringList commandLineArgs() const override;
    FileReadResult readFile(const QString& path, qsizetype maxBytes) override;
    FileError writeFile(const QString& path, QByteArrayView bytes) override;
    QString readSettingsItem(const QString& section, const QString& key) override;
    bool writeSettingsItem(const QString& section, const QString& key, const QString& value) override;
    bool writeFileTypeKeys(const QString& commandPath, const QString& ext, const QString& iconPath) override;
    QString programDirectory() const override;
    QString executableFileName() const override;
    QChar pathSeparator() const override;
    QDateTime currentDateTime() const override;
    void openWebPage(const QString& address) override;

private:
    SettingsFile m_settings;
};
