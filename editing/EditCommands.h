#pragma once

#include "platform/PlatformServices.h"

// The date and time items of the edit popup, which act on 编辑框1 at once and ask nothing, and going
// to a line; the popup's clipboard and undo items are the edit box's own commands, bound in the command map.
class EditCommands {
public:
    explicit EditCommands(PlatformServices& platform);

    // Replace the selection, or insert at the caret, with the local date ("2026年1月5日") or time ("09:05:03").
    void insertDate();
    void insertTime();
    // Asks for a line of the text, the caret's offered, and shows it at the top with the caret at its start.
    void goToLine();

private:
    PlatformServices& m_platform;
};
