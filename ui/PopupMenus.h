#pragma once

#include "platform/GuiTypes.h"

#include <QString>
#include <vector>

// The four popup menus and their items in order; an empty caption is a divider line.
// "&" marks an access key; two items of the file menu share L, as they always have.
namespace PopupMenus {
const std::vector<Popup>& all();
const std::vector<QString>& items(Popup popup);
QString caption(Popup popup);
} // namespace PopupMenus
