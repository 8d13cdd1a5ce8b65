#pragma once

#include "platform/WindowForm.h"

// The main window as the form lays it out: its caption and outer size, its controls, its timers and its
// popup menus. The back end is built from it.
namespace FormLayout {
const WindowForm& mainWindow();
} // namespace FormLayout
