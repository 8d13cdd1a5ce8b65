#pragma once

#include "settings/SettingsFile.h"

#include <QString>

struct PlatformServices;

// F5 shows the bar of seven buttons above the edit box, F6 hides it again. The field 编辑框4 holds
// "1" while the bar is hidden, and the edit box's height is kept in the settings file meanwhile.
class ButtonBar {
public:
    // 编辑框4 holds this while the bar is hidden, as it is at start.
    static inline const QString barHidden = QStringLiteral("1");

    explicit ButtonBar(PlatformServices& platform);
    void ShowButtonBar();
    void HideButtonBar();

private:
    void setButtonsVisible(bool visible);

    PlatformServices& m_platform;
    SettingsFile m_settings;
};
