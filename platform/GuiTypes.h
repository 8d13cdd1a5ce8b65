#pragma once

// With a horizontal scroll bar long lines run on; with the vertical one only they wrap at the right edge.
enum class ScrollBarMode { VerticalOnly, Both };

enum class EditCommand { SelectAll, Undo, Redo, Copy, Cut, Paste, Delete };

enum class FileDialogKind { Open, Save };

// A notch of the mouse wheel, turned away from the user (up) or towards them (down).
enum class WheelTurn { Away, Towards };

// The text drawn a step larger or smaller, or at the size of the font chosen.
enum class Zoom { In, Out, Reset };

// Context is the edit box's own right-click menu.
enum class Popup { File, Edit, Help, Wrap, Context };

// How a popup item is offered: greyed out when it cannot act, and with a check mark where it names the
// current choice.
struct PopupItemState {
    bool enabled = true;
    bool checked = false;
};
