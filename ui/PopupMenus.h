#pragma once

#include "platform/WindowForm.h"

#include <vector>

// The popup menus and their items in order; "submenu/item" names an item of a submenu.
namespace PopupMenus {
const std::vector<PopupMenu>& all();
} // namespace PopupMenus
