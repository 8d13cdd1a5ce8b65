#pragma once

#include "platform/FindRequest.h"

#include <cstddef>
#include <functional>
#include <vector>

class QsciScintillaBase;

// Puts many replacements into the edit box as one step to undo, a share of time at a time, so that the
// window stays live while a hundred thousand go in. Between shares the text is read-only and tells no one
// of its changes: nothing but these edits changes it until the last is in, and the edits' places, taken
// from the text as it was, stay true. Whatever else wants the text settles first, putting in the rest.
class RangeReplacer {
public:
    // allIn is called each time the last edit of a begun replacement has gone in, however it got there.
    RangeReplacer(QsciScintillaBase& editor, std::function<void()> allIn);

    // Starts on edits whose ranges are in order and apart, after putting in any left from before; true when
    // all went in within the first share, or there were none.
    bool begin(std::vector<TextEdit> edits);
    // Puts in the next share; true once all are in.
    bool putInShare();
    // Puts in all that is left at once.
    void settle();
    // Takes back what went in so far: the text is as it was.
    void abandon();
    // Puts the caret at the start of its line as it was, or of the last line if the text is shorter now,
    // and the view's top line back, after a change spread through the whole text.
    static void restoreCaretLineAndView(QsciScintillaBase& editor, long caretLine, long topLine);

private:
    enum class Share { OfTime, All };

    bool putIn(Share share);
    // Closes the undo step and gives the text back to the user, the caret on its line and the view as it was.
    void end();
    void restoreCaretLineAndView();

    QsciScintillaBase& m_editor;
    std::function<void()> m_allIn;
    std::vector<TextEdit> m_edits;
    std::size_t m_next = 0;
    // How much longer the text is now than where the next edit's range was measured.
    qsizetype m_shift = 0;
    long m_caretLine = 0;
    long m_topLine = 0;
    long m_eventMask = 0;
    bool m_busy = false;
};
