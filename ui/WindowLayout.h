#pragma once

class GuiRuntime;

// Whenever the window's size changes, the edit box fills the client area below its top edge.
namespace WindowLayout {
void fitEditBox(GuiRuntime& gui);
} // namespace WindowLayout
