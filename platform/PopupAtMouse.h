#pragma once

#include "platform/GuiRuntime.h"

// Shows a popup just below and to the right of the mouse: addToX pixels across, 10 down.
inline void PopupAtMouse(GuiRuntime& gui, Popup popup, int addToX)
{
    const QPoint mouse = gui.mousePosition();
    gui.popupMenu(popup, QPoint(mouse.x() + addToX, mouse.y() + 10));
}
