#pragma once

#include "platform/PlatformServices.h"
#include "settings/SettingsFile.h"

class Document;

// The 文件关联 button: makes this program the opener of ".txt" files, once, and remembers that in
// the settings file.
class FileAssociation {
public:
    FileAssociation(PlatformServices& platform, Document& document);

    void AssociateTxtFiles();

private:
    QString programPath() const;

    GuiRuntime& m_gui;
    SystemServices& m_system;
    Document& m_document;
    SettingsFile m_settings;
};
