#include "platform/qt/QtSystemServices.h"

#include "platform/SettingsLocation.h"
#include "platform/posix/FileReader.h"
#include "platform/posix/SafeFileWriter.h"
#include "platform/xdg/XdgFileAssociation.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <utility>

QtSystemServices::QtSystemServices()
    : m_settings(settingsFilePath())
{
}

QStringList QtSystemServices::commandLineArgs() const
{
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}

FileReadResult QtSystemServices::readFile(const QString& path, qsizetype maxBytes)
{
    ReadResult result = readWholeFile(path, maxBytes);
    return {std::move(result.bytes), result.error};
}

FileError QtSystemServices::writeFile(const QString& path, QByteArrayView bytes)
{
    return writeFileSafely(path, bytes);
}

QString QtSystemServices::readSettingsItem(const QString& section, const QString& key)
{
    return m_settings.readItem(section, key);
}

bool QtSystemServices::writeSettingsItem(const QString& section, const QString& key, const QString& value)
{
    return m_settings.writeItem(section, key, value);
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
    return QDateTime::currentDateTime();
}

void QtSystemServices::openWebPage(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}
