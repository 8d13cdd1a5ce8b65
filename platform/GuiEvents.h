#pragma once

#include <QString>

// What the window reports to the program. The runtime calls these one at a time on the GUI thread.
class GuiEvents {
public:
    virtual ~GuiEvents() = default;
    virtual void onMainWindowCreated() = 0;
    // True when the window may close.
    virtual bool onCloseQuery() = 0;
    virtual void onMainWindowResized() = 0;
    virtual void onMainWindowDeactivated() = 0;
    virtual void onEditKeyDown(int virtualKey) = 0;
    virtual void onEditTextChanged() = 0;
    virtual void onButtonClicked(const QString& button) = 0;
    virtual void onMenuItemChosen(const QString& caption) = 0;
    virtual void onTimerTick(const QString& timer) = 0;
};
