#pragma once

#include "platform/PlatformServices.h"

// The items of the edit popup. Each acts on 编辑框1 at once and asks nothing.
class EditCommands {
public:
    explicit EditCommands(PlatformServices& platform);

    void SelectAll();
    void Undo();
    void Copy();
    void Cut();
    void Paste();
    // Replace the selection, or insert at the caret, with the local date ("2026年1月5日") or time ("09:05:03").
    void InsertDate();
    void InsertTime();

private:
    PlatformServices& m_platform;
};
