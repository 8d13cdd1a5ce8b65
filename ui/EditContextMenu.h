#pragma once

#include "platform/GuiRuntime.h"

class Document;

// The edit box's right-click menu: the edit commands, greyed out where they cannot act, and the two
// encoding submenus with the document's encoding checked.
namespace EditContextMenu {
void show(GuiRuntime& gui, const Document& document, QPoint at);
} // namespace EditContextMenu
