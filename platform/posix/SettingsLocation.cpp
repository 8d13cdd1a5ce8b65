#include "platform/posix/SettingsLocation.h"

#include <QDir>

// Per user, in the XDG configuration folder, as desktop programs on Linux keep their settings.
QString settingsFilePath()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG Base Directory specification says a relative path here is invalid and must be ignored.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/KOVEL.ini");
}
