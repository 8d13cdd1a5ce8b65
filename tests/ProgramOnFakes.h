#pragma once

#include "app/Program.h"
#include "platform/fake/FakeGuiRuntime.h"
#include "platform/fake/FakeSystemServices.h"
#include "ui/FormLayout.h"

// The real program on the scripted platform, so a test reaches the handlers the way the user does:
// through the window's events.
struct ProgramOnFakes {
    FakeGuiRuntime gui{FormLayout::mainWindow()};
    FakeSystemServices system;
    PlatformServices platform{gui, system};
    Program program{platform};
};
