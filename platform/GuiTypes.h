#pragma once

// With a horizontal scroll bar long lines run on; with the vertical one only they wrap at the right edge.
enum class ScrollBarMode { VerticalOnly, Both };

enum class EditCommand { SelectAll, Undo, Copy, Cut, Paste };

enum class FileDialogKind { Open, Save };

enum class Popup { File, Edit, Help, Wrap };
