#include "platform/SettingsLocation.h"

// The one fixed place the settings file has always had on Windows.
QString settingsFilePath()
{
    return QStringLiteral("C:\\KOVEL.ini");
}
