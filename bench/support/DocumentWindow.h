#pragma once

#include "document/Document.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtGuiRuntime.h"
#include "platform/qt/QtSystemServices.h"
#include "ui/FormLayout.h"

// The program's real window and services with a Document on them, which opens files as the program does.
struct DocumentWindow {
    QtSystemServices system;
    QtGuiRuntime gui{FormLayout::mainWindow()};
    PlatformServices platform{gui, system};
    Document document{platform};
    MainWindow& window = gui.window();
    EditBox& box = *window.editBox();
};
