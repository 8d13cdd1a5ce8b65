#pragma once

class GuiRuntime;

// The edit box fills the client area below its top edge whenever the window's size changes.
void OnMainWindowResized(GuiRuntime& gui);
