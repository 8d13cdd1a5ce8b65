#pragma once

#include "platform/GuiRuntime.h"
#include "platform/SystemServices.h"

// The only way the handlers reach the screen, the disk, the clock and the settings.
struct PlatformServices {
    GuiRuntime& gui;
    SystemServices& system;
};
