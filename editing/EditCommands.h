#pragma once

#include "platform/PlatformServices.h"

// The date and time items of the edit popup. Each acts on 编辑框1 at once and asks nothing; the
// popup's clipboard and undo items are the edit box's own commands, bound in the command map.
class EditCommands {
public:
    explicit EditCommands(PlatformServices& platform);

    // Replace the selection, or insert at the caret, with the local date ("2026年1月5日") or time ("09:05:03").
    void insertDate();
    void insertTime();

private:
    PlatformServices& m_platform;
};
