#pragma once

#include "platform/PlatformServices.h"

// The 打印 and 打印预览 items of the file popup.
class PrintCommands {
public:
    explicit PrintCommands(PlatformServices& platform);

    void PrintText();
    // A preview of the printed pages, from which the user may print; no job is left open.
    void PrintPreview();

private:
    GuiRuntime& m_gui;
};
