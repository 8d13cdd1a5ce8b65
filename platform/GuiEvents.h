#pragma once

#include "platform/FindRequest.h"
#include "platform/GuiTypes.h"

#include <QPoint>
#include <QString>
#include <Qt>

// What the window reports to the program. The runtime calls these one at a time on the GUI thread.
// The events the design gives a handler of its own keep that handler's name.
class GuiEvents {
public:
    virtual ~GuiEvents() = default;
    virtual void OnMainWindowCreated() = 0;
    // True when the window may close.
    virtual bool OnCloseQuery() = 0;
    virtual void OnMainWindowResized() = 0;
    virtual void onMainWindowActivated() = 0;
    virtual void onMainWindowDeactivated() = 0;
    // A key pressed in the edit box; it reaches the edit box afterwards too. Shift, Ctrl and Alt are
    // not passed on, so Shift+F3 is F3.
    virtual void OnEditKeyDown(Qt::Key key) = 0;
    // A key pressed with Ctrl in the edit box, after OnEditKeyDown, with the modifiers held. True when a
    // command is bound to it: the edit box then does not act on the key itself.
    virtual bool onEditKeyChord(Qt::Key key, Qt::KeyboardModifiers modifiers) = 0;
    // A whole notch of the wheel over the edit box with Ctrl held, with the modifiers held. True when a
    // command is bound to it: the edit box then does not scroll or zoom by itself.
    virtual bool onEditWheelNotch(WheelTurn turn, Qt::KeyboardModifiers modifiers) = 0;
    virtual void onEditTextChanged() = 0;
    // The edit box's whole text gives way to another: a file is read or read again, or a new text begins.
    // Nothing measured in the text before holds in the one that follows.
    virtual void onEditTextReplaced() = 0;
    // A file from another program, such as a file manager, dropped on the window; never text dropped.
    virtual void onFileDropped(const QString& path) = 0;
    // The user asked for the edit box's menu, with the right button or the menu key, at a point on screen.
    virtual void onEditContextMenu(QPoint at) = 0;
    // A button of the find dialog, or Enter or Shift+Enter in it.
    virtual void onFindRequested(const FindRequest& request) = 0;
    // Esc in the find dialog. True when it stopped a search under way: the dialog then stays open.
    virtual bool onFindDialogEscape() = 0;
    virtual void onButtonClicked(const QString& button) = 0;
    virtual void onMenuItemChosen(const QString& caption) = 0;
    virtual void onTimerTick(const QString& timer) = 0;
};
