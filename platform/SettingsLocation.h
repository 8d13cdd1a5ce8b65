#pragma once

#include <QString>

// Where the settings file lives on this system. Each back end has its own definition.
QString settingsFilePath();
