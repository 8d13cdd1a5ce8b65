#pragma once

#include "settings/SettingsFile.h"

struct PlatformServices;

// F5 shows the bar of seven buttons above the edit box, F6 hides it again. The field 编辑框4 holds
// "1" while the bar is hidden, and the edit box's height is kept in the settings file meanwhile.
class ButtonBar {
public:
    explicit ButtonBar(PlatformServices& platform);
    void ShowButtonBar();
    void HideButtonBar();

private:
    void setButtonsVisible(bool visible);

    PlatformServices& m_platform;
    SettingsFile m_settings;
};
