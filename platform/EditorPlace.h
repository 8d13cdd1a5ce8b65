#pragma once

#include <QtGlobal>

// Where the user is in the edit box, in lines and columns rather than bytes, so that the place can be
// found again in a text that changed around it.
struct EditorPlace {
    qsizetype caretLine = 0;
    qsizetype caretColumn = 0;
    // The first line on screen, and how far the view is scrolled to the right, in pixels.
    qsizetype topLine = 0;
    int horizontalOffset = 0;
    // A caret at the very end stays there, so a text that grows at the end (a log) is followed.
    bool caretAtEnd = false;
};
