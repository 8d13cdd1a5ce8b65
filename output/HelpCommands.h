#pragma once

#include "platform/PlatformServices.h"
#include "settings/SettingsFile.h"

// The 帮助 and 关于 items of the help popup.
class HelpCommands {
public:
    explicit HelpCommands(PlatformServices& platform);

    void ShowUsage();
    // Names the product and its authors and offers to open the forum page, whose address the
    // settings file may override with an http: or https: address.
    void ShowAbout();

private:
    QString forumAddress();

    GuiRuntime& m_gui;
    SystemServices& m_system;
    SettingsFile m_settings;
};
