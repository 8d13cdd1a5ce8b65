#pragma once

#include <QString>

// Where the settings file lives: $XDG_CONFIG_HOME/KOVEL.ini, or ~/.config/KOVEL.ini.
QString settingsFilePath();
