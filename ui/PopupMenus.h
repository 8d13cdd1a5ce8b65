#pragma once

#include "platform/WindowForm.h"

#include <vector>

// The four popup menus and their items in order.
namespace PopupMenus {
const std::vector<PopupMenu>& all();
} // namespace PopupMenus
