#include "platform/qt/RangeReplacer.h"

#include <Qsci/qsciscintillabase.h>
#include <QElapsedTimer>

#include <algorithm>

namespace {

// Well under the tenth of a second after which a window feels stuck, with room for the search before it.
constexpr qint64 shareMilliseconds = 25;
// Edits between looks at the clock; each takes about a microsecond.
constexpr std::size_t editsBetweenLooks = 32;

unsigned long toWParam(qsizetype value)
{
    return static_cast<unsigned long>(value);
}

} // namespace

RangeReplacer::RangeReplacer(QsciScintillaBase& editor, std::function<void()> allIn)
    : m_editor(editor)
    , m_allIn(std::move(allIn))
{
}

bool RangeReplacer::begin(std::vector<TextEdit> edits)
{
    settle();
    if (edits.empty())
        return true;
    m_edits = std::move(edits);
    m_next = 0;
    m_shift = 0;
    m_caretLine = m_editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                         toWParam(m_editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    m_topLine = m_editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    // Each replacement would be reported to the program, the screen reader and QScintilla's signals; the
    // program is told once, when all are in.
    m_eventMask = m_editor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    m_editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_busy = true;
    return putIn(Share::OfTime);
}

bool RangeReplacer::putInShare()
{
    return !m_busy || putIn(Share::OfTime);
}

void RangeReplacer::settle()
{
    if (m_busy)
        putIn(Share::All);
}

bool RangeReplacer::putIn(Share share)
{
    QElapsedTimer clock;
    clock.start();
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0UL);
    while (m_next < m_edits.size()) {
        const TextEdit& edit = m_edits[m_next++];
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, toWParam(edit.range.start + m_shift),
                               static_cast<long>(edit.range.end + m_shift));
        m_editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, toWParam(edit.text.size()),
                               edit.text.constData());
        m_shift += edit.text.size() - (edit.range.end - edit.range.start);
        if (share == Share::OfTime && m_next % editsBetweenLooks == 0 && clock.elapsed() >= shareMilliseconds)
            break;
    }
    if (m_next < m_edits.size()) {
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1UL);
        return false;
    }
    end();
    m_allIn();
    return true;
}

void RangeReplacer::end()
{
    m_editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0UL);
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(m_eventMask));
    restoreCaretLineAndView();
    m_edits.clear();
    m_busy = false;
}

void RangeReplacer::restoreCaretLineAndView()
{
    restoreCaretLineAndView(m_editor, m_caretLine, m_topLine);
}

void RangeReplacer::restoreCaretLineAndView(QsciScintillaBase& editor, long caretLine, long topLine)
{
    const long lastLine = editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    editor.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                         toWParam(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                       toWParam(std::min(caretLine, lastLine)))));
    editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, toWParam(topLine));
}

void RangeReplacer::abandon()
{
    if (!m_busy)
        return;
    const bool anyIn = m_next > 0;
    m_next = m_edits.size();
    end();
    // The edits so far are one undo step of their own; undone, the text is as it was. It may be redone,
    // which puts back only those: a text as consistent as any other the user could have made.
    if (anyIn) {
        const long eventMask = m_editor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
        m_editor.SendScintilla(QsciScintillaBase::SCI_UNDO);
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
        restoreCaretLineAndView();
    }
}
