#pragma once

#include "platform/PlatformServices.h"
#include "settings/SettingsFile.h"

// The look of 编辑框1: its font, its text colour and whether long lines wrap. None of it outlives the run.
class Appearance {
public:
    explicit Appearance(PlatformServices& platform);

    void ChooseFont();
    void openColourPicker();
    // Warns first, then offers the two wrap items next to the mouse.
    void ShowWrapMenu();
    void OnAutoWrapItem();
    void OnCancelAutoWrapItem();

private:
    PlatformServices& m_platform;
    SettingsFile m_settings;
};
