#pragma once

#include "app/AppState.h"
#include "platform/PlatformServices.h"
#include "settings/SettingsFile.h"

class TextFiles;

// The 文件关联 button: makes this program the opener of ".txt" files, once, and remembers that in
// the settings file.
class FileAssociation {
public:
    FileAssociation(PlatformServices& platform, AppState& state, TextFiles& files);

    void AssociateTxtFiles();

private:
    QString programPath() const;

    GuiRuntime& m_gui;
    SystemServices& m_system;
    AppState& m_state;
    TextFiles& m_files;
    SettingsFile m_settings;
};
