/*
 * Holds a whole window's state in plain members and turns a test's calls into the events the
 * program would get. The text is one UTF-8 byte array, so the selection, caret and columns are
 * byte offsets. Typing, pasting, cutting and bulk replacing all pass through replaceRange, which
 * keeps the undo copy, the modified mark and the change event in step. Dialogs never wait: each
 * run is recorded, then its answer is taken from a queue the test filled. Events go to the handler
 * given to setEventHandler; until one is set, the same calls change state but tell nobody.
 */
#include "platform/fake/FakeGuiRuntime.h"

#include "platform/GuiEvents.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

FakeGuiRuntime::FakeGuiRuntime(const WindowForm& form)
{
    for (const ControlLayout& control : form.controls) {
        m_geometry[control.name] = control.geometry;
        m_visible[control.name] = control.visibleAtStart;
    }
    for (const PopupMenu& popup : form.popups) {
        for (const QString& item : popup.items) {
            // An empty caption is a divider, which a user cannot choose, so it stays out of the
            // set that chooseMenuItem checks.
            if (!item.isEmpty())
                m_menuItems.insert(item);
        }
    }
    m_title = form.caption;
}

void FakeGuiRuntime::report(const QString& what) const
{
    // qFatal ends the process. With a callback set, report returns instead, so each caller must go
    // on to a fallback result of its own.
    if (!unexpected)
        qFatal("FakeGuiRuntime: %s", qPrintable(what));
    unexpected(what);
}

template <typename Answer>
bool FakeGuiRuntime::takeAnswer(std::deque<Answer>& answers, Answer& answer, const QString& what)
{
    // With an empty queue, answer keeps the value the caller gave it. That value is the fallback:
    // Cancel for a message box, no choice for a dialog, false for printing.
    if (answers.empty()) {
        report(QStringLiteral("no answer was queued for the ") + what);
        return false;
    }
    answer = std::move(answers.front());
    answers.pop_front();
    return true;
}

void FakeGuiRuntime::showWindow()
{
    if (m_events) {
        m_events->OnMainWindowResized();
        m_events->OnMainWindowCreated();
    }
}

void FakeGuiRuntime::resizeTo(QSize clientSize, int outerWindowHeight)
{
    // Both sizes are stored before the event, because a handler that lays out the controls asks
    // clientSize() and windowOuterHeight() while it runs.
    client = clientSize;
    outerHeight = outerWindowHeight;
    if (m_events)
        m_events->OnMainWindowResized();
}

void FakeGuiRuntime::activateWindow()
{
    // Set before the event, so that isMainWindowActive() already gives the new answer inside the
    // handler.
    windowActive = true;
    if (m_events)
        m_events->onMainWindowActivated();
}

void FakeGuiRuntime::deactivateWindow()
{
    windowActive = false;
    if (m_events)
        m_events->onMainWindowDeactivated();
}

void FakeGuiRuntime::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!m_events)
        return;
    m_events->OnEditKeyDown(key);
    // Shift or Alt alone makes no chord: Ctrl+Shift+S gives both calls, Shift+S only the first.
    if (modifiers.testFlag(Qt::ControlModifier))
        m_events->onEditKeyChord(key, modifiers);
}

void FakeGuiRuntime::turnWheel(WheelTurn turn, Qt::KeyboardModifiers modifiers)
{
    if (m_events)
        m_events->onEditWheelNotch(turn, modifiers);
}

void FakeGuiRuntime::dropFile(const QString& path)
{
    if (m_events)
        m_events->onFileDropped(path);
}

void FakeGuiRuntime::rightClickEditBox(QPoint at)
{
    if (m_events)
        m_events->onEditContextMenu(at);
}

void FakeGuiRuntime::typeText(const QString& text)
{
    replaceSelection(text);
}

void FakeGuiRuntime::select(qsizetype start, qsizetype end)
{
    // The offsets are taken as given, in bytes: "é" takes two. The end is also the caret, and
    // start must not lie beyond it, since lengths are worked out as end minus start.
    m_selectionStart = start;
    m_selectionEnd = end;
}

void FakeGuiRuntime::requestFind(const FindRequest& request)
{
    // One recorded showing counts as an open dialog from then on; Esc does not take it off the
    // list.
    if (findDialogsShown.empty()) {
        report(QStringLiteral("a find request with no find dialog open"));
        return;
    }
    if (m_events)
        m_events->onFindRequested(request);
}

bool FakeGuiRuntime::pressEscapeInFindDialog()
{
    return m_events && m_events->onFindDialogEscape();
}

void FakeGuiRuntime::clickButton(const QString& button)
{
    // A name the form does not hold gives false here, so a misspelt button is reported just as a
    // hidden one is.
    if (!m_visible.value(button)) {
        report(QStringLiteral("click on ") + button + QStringLiteral(", which is not on screen"));
        return;
    }
    if (m_events)
        m_events->onButtonClicked(button);
}

void FakeGuiRuntime::chooseMenuItem(const QString& caption)
{
    // Being on some popup of the form is enough. The popup need not have been shown, and the
    // item's state is not looked at.
    if (!m_menuItems.contains(caption)) {
        report(QStringLiteral("choice of ") + caption + QStringLiteral(", which no popup holds"));
        return;
    }
    if (m_events)
        m_events->onMenuItemChosen(caption);
}

bool FakeGuiRuntime::closeWindow()
{
    // The closed test comes first, so a window already closed does not ask the program again. With
    // no handler set, nothing can refuse the close.
    if (closed || (m_events && !m_events->OnCloseQuery()))
        return false;
    closed = true;
    return true;
}

void FakeGuiRuntime::fireTimer(const QString& timer)
{
    // Removed before the tick, so a handler can start the same timer again; removing it afterwards
    // would drop the new start. The tick is sent whether or not the timer was pending.
    pendingTimers.remove(timer);
    if (m_events)
        m_events->onTimerTick(timer);
}

QString FakeGuiRuntime::selectedText() const
{
    return QString::fromUtf8(m_editor.mid(m_selectionStart, m_selectionEnd - m_selectionStart));
}

QString FakeGuiRuntime::editorString() const
{
    return QString::fromUtf8(m_editor);
}

bool FakeGuiRuntime::isControlVisible(const QString& control) const
{
    return m_visible.value(control);
}

QString FakeGuiRuntime::windowTitle() const
{
    return m_title;
}

bool FakeGuiRuntime::isTimerActive(const QString& timer) const
{
    return pendingTimers.contains(timer);
}

void FakeGuiRuntime::setEventHandler(GuiEvents* handler)
{
    m_events = handler;
}

QRect FakeGuiRuntime::controlGeometry(const QString& control) const
{
    return m_geometry.value(control);
}

void FakeGuiRuntime::setControlGeometry(const QString& control, const QRect& geometry)
{
    m_geometry[control] = geometry;
}

int FakeGuiRuntime::windowOuterHeight() const
{
    return outerHeight;
}

QSize FakeGuiRuntime::clientSize() const
{
    return client;
}

void FakeGuiRuntime::setControlVisible(const QString& control, bool visible)
{
    m_visible[control] = visible;
}

QString FakeGuiRuntime::fieldText(const QString& field) const
{
    return m_fields.value(field);
}

void FakeGuiRuntime::setFieldText(const QString& field, const QString& text)
{
    m_fields[field] = text;
}

void FakeGuiRuntime::setWindowTitle(const QString& title)
{
    m_title = title;
}

void FakeGuiRuntime::closeMainWindow()
{
    // The window's own close check runs on the way out, as Qt's close() runs it.
    closeWindow();
}

void FakeGuiRuntime::beginEditorLoad(qsizetype utf8SizeHint)
{
    // Sent while the old text is still in place, so the handler can read it one last time. The
    // selection keeps its old offsets until endEditorLoad, so a load must run begin, appends, end
    // in that order.
    if (m_events)
        m_events->onEditTextReplaced();
    m_editor.clear();
    m_editor.reserve(utf8SizeHint);
}

void FakeGuiRuntime::appendEditorText(QByteArrayView utf8)
{
    m_editor.append(utf8);
}

qsizetype FakeGuiRuntime::editorCapacity() const
{
    return editorCapacityBytes;
}

void FakeGuiRuntime::endEditorLoad()
{
    // A loaded text starts with no history: without this, Undo would bring back text from before
    // the load.
    m_canUndo = false;
    m_canRedo = false;
    m_modified = false;
    m_selectionStart = m_selectionEnd = 0;
}

QByteArrayView FakeGuiRuntime::editorText()
{
    // The view points into m_editor itself, so it holds only until the next edit or load.
    return m_editor;
}

qsizetype FakeGuiRuntime::editorTextSize() const
{
    return m_editor.size();
}

void FakeGuiRuntime::replaceSelection(const QString& text)
{
    replaceRange(m_selectionStart, m_selectionEnd, text.toUtf8());
}

void FakeGuiRuntime::replaceRange(qsizetype start, qsizetype end, const QByteArray& utf8)
{
    // The whole text is kept as a single undo step, and a new edit gives up any redo. Replacing 1
    // to 3 of "abcd" with "X" gives "aXd" and puts the caret at 1 + 1 = 2. The event comes last,
    // so the handler sees the finished state.
    m_undoText = m_editor;
    m_canUndo = true;
    m_canRedo = false;
    m_editor.replace(start, end - start, utf8);
    m_selectionStart = m_selectionEnd = start + utf8.size();
    m_modified = true;
    if (m_events)
        m_events->onEditTextChanged();
}

TextRange FakeGuiRuntime::editorSelection() const
{
    return {m_selectionStart, m_selectionEnd};
}

void FakeGuiRuntime::selectEditorRange(TextRange range)
{
    m_selectionStart = range.start;
    m_selectionEnd = range.end;
}

// All at once: the fake's text is small.
bool FakeGuiRuntime::replaceEditorRanges(std::vector<TextEdit> edits)
{
    // Read before the text changes, since the caret's line is counted in the old text.
    const EditorPlace place = editorPlace();
    QByteArray replaced;
    qsizetype copied = 0;
    // Copies the untouched stretch before each edit, then the new text. For "a-b-c" with 1 to 2
    // and 3 to 4 each becoming "+", it builds "a+", then "a+b+", and the tail makes "a+b+c". The
    // edits must be in rising order without overlap, or a stretch would get a negative length.
    for (const TextEdit& edit : edits) {
        replaced += QByteArrayView(m_editor).sliced(copied, edit.range.start - copied);
        replaced += edit.text;
        copied = edit.range.end;
    }
    replaced += QByteArrayView(m_editor).sliced(copied);
    m_selectionStart = 0;
    m_selectionEnd = m_editor.size();
    // One call for the whole text makes all the edits a single undo step with a single change
    // event.
    replaceRange(0, m_editor.size(), replaced);
    // The caret returns to the start of its old line, and the view to its old scroll. This follows
    // the change event, during which the caret is at the end of the text.
    showEditorPlace({place.caretLine, 0, topLine, horizontalOffset, false});
    return true;
}

bool FakeGuiRuntime::isEditorModified() const
{
    return m_modified;
}

void FakeGuiRuntime::setEditorUnmodified()
{
    m_modified = false;
}

void FakeGuiRuntime::markEditorModified()
{
    m_modified = true;
}

qsizetype FakeGuiRuntime::lineStart(qsizetype line) const
{
    qsizetype start = 0;
    for (qsizetype passed = 0; passed < line; ++passed) {
        const qsizetype end = m_editor.indexOf('\n', start);
        if (end < 0)
            break;
        start = end + 1;
    }
    return start;
}

qsizetype FakeGuiRuntime::lineLength(qsizetype start) const
{
    // The "\n" is not counted, and the last line runs to the end of the text.
    const qsizetype end = m_editor.indexOf('\n', start);
    return (end < 0 ? m_editor.size() : end) - start;
}

EditorPlace FakeGuiRuntime::editorPlace() const
{
    const qsizetype caret = m_selectionEnd;
    // The line ends before the caret give its line, from 0. In "ab\ncde" with the caret at 5 there
    // is one, that line starts at 3, and the column is 2.
    const qsizetype line = m_editor.first(caret).count('\n');
    return {line, caret - lineStart(line), topLine, horizontalOffset, caret == m_editor.size()};
}

void FakeGuiRuntime::showEditorPlace(const EditorPlace& place)
{
    // The end mark wins over line and column, so a caret that was at the end stays there even when
    // the text has grown.
    if (place.caretAtEnd) {
        m_selectionStart = m_selectionEnd = m_editor.size();
        topLine = m_editor.count('\n');
        return;
    }
    const qsizetype lastLine = m_editor.count('\n');
    const qsizetype start = lineStart(std::min(place.caretLine, lastLine));
    m_selectionStart = m_selectionEnd = start + std::min(place.caretColumn, lineLength(start));
    topLine = std::min(place.topLine, lastLine);
    horizontalOffset = place.horizontalOffset;
}

qsizetype FakeGuiRuntime::editorLineCount() const
{
    // An empty text has one line, and "a\n" has two, the second empty.
    return m_editor.count('\n') + 1;
}

void FakeGuiRuntime::runEditCommand(EditCommand command)
{
    const QString selected = selectedText();
    switch (command) {
    case EditCommand::SelectAll:
        select(0, m_editor.size());
        break;
    case EditCommand::Undo:
        if (m_canUndo) {
            // The inner exchange hands over the undo copy and empties it; the outer one puts that
            // copy in the editor and passes the replaced text to redo. With "ab" kept and "abc"
            // shown, the editor gets "ab" and redo gets "abc".
            m_redoText = std::exchange(m_editor, std::exchange(m_undoText, {}));
            m_canUndo = false;
            m_canRedo = true;
            m_selectionStart = m_selectionEnd = 0;
            m_modified = true;
        }
        break;
    case EditCommand::Copy:
        // With nothing selected the clipboard keeps what it had.
        if (!selected.isEmpty())
            clipboard = selected;
        break;
    case EditCommand::Cut:
        if (!selected.isEmpty()) {
            clipboard = selected;
            replaceRange(m_selectionStart, m_selectionEnd, {});
        }
        break;
    case EditCommand::Paste:
        replaceSelection(clipboard);
        break;
    case EditCommand::Redo:
        if (m_canRedo) {
            // The mirror of Undo: the text shown becomes the undo copy again, so the two commands
            // can alternate without end.
            m_undoText = std::exchange(m_editor, std::exchange(m_redoText, {}));
            m_canRedo = false;
            m_canUndo = true;
            m_selectionStart = m_selectionEnd = 0;
            m_modified = true;
        }
        break;
    case EditCommand::Delete:
        if (!selected.isEmpty())
            replaceRange(m_selectionStart, m_selectionEnd, {});
        break;
    }
}

bool FakeGuiRuntime::canRunEditCommand(EditCommand command) const
{
    // These answers are for enabling menu items. Undo, Redo, Copy, Cut and Delete check their own
    // condition again in runEditCommand and do nothing when it fails.
    switch (command) {
    case EditCommand::SelectAll:
        return !m_editor.isEmpty();
    case EditCommand::Undo:
        return m_canUndo;
    case EditCommand::Redo:
        return m_canRedo;
    case EditCommand::Copy:
    case EditCommand::Cut:
    case EditCommand::Delete:
        return m_selectionStart != m_selectionEnd;
    case EditCommand::Paste:
        return !clipboard.isEmpty();
    }
    return false;
}

void FakeGuiRuntime::commitComposedTextIfInactive()
{
    // There is no input method here whose composition could be left uncommitted.
}

void FakeGuiRuntime::setEditorFont(const FontSpec& spec)
{
    font = spec;
}

void FakeGuiRuntime::setEditorTextColour(Colour colour)
{
    textColour = colour;
}

void FakeGuiRuntime::setScrollBarMode(ScrollBarMode mode)
{
    scrollBarMode = mode;
}

void FakeGuiRuntime::zoomEditor(Zoom zoom)
{
    switch (zoom) {
    case Zoom::In:
        ++zoomSteps;
        break;
    case Zoom::Out:
        --zoomSteps;
        break;
    case Zoom::Reset:
        zoomSteps = 0;
        break;
    }
}

QString FakeGuiRuntime::dialogFileName() const
{
    return m_dialogFileName;
}

void FakeGuiRuntime::setDialogFileName(const QString& path)
{
    m_dialogFileName = path;
    // A start file name and a start folder exclude each other, so setting either clears the other.
    m_dialogFolder.clear();
}

void FakeGuiRuntime::setDialogFolderOf(const QString& path)
{
    m_dialogFileName.clear();
    m_dialogFolder = QFileInfo(path).absolutePath();
}

bool FakeGuiRuntime::runFileDialog(FileDialogKind kind, const QString& title)
{
    // Recorded before the answer is taken, so a cancelled or unexpected run is listed too, with
    // the place it started from.
    fileDialogRuns.push_back({kind, title, m_dialogFileName, m_dialogFolder});
    std::optional<QString> answer;
    // An empty queue and a queued empty answer both mean cancelled, and both leave the dialog's
    // file name as it was.
    if (!takeAnswer(fileDialogAnswers, answer, QStringLiteral("file dialog ") + title) || !answer)
        return false;
    setDialogFileName(*answer);
    return true;
}

std::optional<FontChoice> FakeGuiRuntime::runFontDialog()
{
    ++fontDialogRuns;
    std::optional<FontChoice> answer;
    // The result can be ignored: with no answer queued, answer is still empty, which reads as a
    // cancelled dialog.
    takeAnswer(fontDialogAnswers, answer, QStringLiteral("font dialog"));
    return answer;
}

std::optional<Colour> FakeGuiRuntime::runColourPicker()
{
    ++colourPickerRuns;
    std::optional<Colour> answer;
    takeAnswer(colourPickerAnswers, answer, QStringLiteral("colour picker"));
    return answer;
}

std::optional<qsizetype> FakeGuiRuntime::runGoToLineDialog(qsizetype line, qsizetype lastLine)
{
    goToLineRuns.push_back({line, lastLine});
    std::optional<qsizetype> answer;
    takeAnswer(goToLineAnswers, answer, QStringLiteral("go-to-line dialog"));
    // A real dialog could not return such a line, so it is reported as a mistake in the test and
    // then counts as a cancel. With 10 lines, 0 and 11 are refused, 1 and 10 pass.
    if (answer && (*answer < 1 || *answer > lastLine)) {
        report(QStringLiteral("line %1 given to a dialog that takes 1 to %2").arg(*answer).arg(lastLine));
        return std::nullopt;
    }
    return answer;
}

void FakeGuiRuntime::showFindDialog(FindMode mode, const QString& searchText)
{
    findDialogsShown.push_back({mode, searchText});
}

void FakeGuiRuntime::setFindStatus(const QString& text)
{
    findStatus = text;
}

MessageBoxResult FakeGuiRuntime::messageBox(const QString& text, MessageBoxKind kind, const QString& title)
{
    shownMessages.push_back({text, kind, title});
    // Cleared before it runs, so a message box opened by the callback does not run it again. That
    // inner box also takes the first queued answer and this one the next, so a test must queue
    // them in that order.
    if (const std::function<void()> meanwhile = std::exchange(whileNextMessageBoxOpen, nullptr)) {
        // A count rather than a flag, so that an inner box closing does not make the outer one
        // look closed.
        ++m_messageBoxesOpen;
        meanwhile();
        --m_messageBoxesOpen;
    }
    MessageBoxResult answer = MessageBoxResult::Cancel;
    takeAnswer(messageBoxAnswers, answer, QStringLiteral("message box ") + title + QStringLiteral(": ") + text);
    return answer;
}

void FakeGuiRuntime::showNote(const QString& text, const QString& title)
{
    shownNotes.push_back({text, title});
}

bool FakeGuiRuntime::isDialogOpen() const
{
    return dialogOpen || m_messageBoxesOpen > 0;
}

bool FakeGuiRuntime::isMainWindowActive() const
{
    // A message box takes the keyboard without changing windowActive, so the window is active
    // again once the box closes. A dialog held open through dialogOpen has no effect here.
    return windowActive && m_messageBoxesOpen == 0;
}

QPoint FakeGuiRuntime::mousePosition() const
{
    return mouse;
}

void FakeGuiRuntime::popupMenu(Popup popup, QPoint at)
{
    popupsShown.push_back({popup, at});
}

void FakeGuiRuntime::setPopupItemState(const QString& item, PopupItemState state)
{
    popupItemStates[item] = state;
}

void FakeGuiRuntime::startSingleShotTimer(const QString& timer, int milliseconds)
{
    // Starting a pending timer again replaces its delay. Nothing counts the time down; the tick
    // comes only from fireTimer.
    pendingTimers[timer] = milliseconds;
}

void FakeGuiRuntime::stopTimer(const QString& timer)
{
    pendingTimers.remove(timer);
}

void FakeGuiRuntime::printEditorText()
{
    // Stays false when no answer is queued, so an unexpected print is logged as cancelled.
    bool confirmed = false;
    takeAnswer(printDialogAnswers, confirmed, QStringLiteral("print dialog"));
    printLog.push_back(confirmed ? QStringLiteral("printed:") + editorString() : QStringLiteral("print cancelled"));
}

void FakeGuiRuntime::showPrintPreview()
{
    printLog.push_back(QStringLiteral("preview:") + editorString());
}

void FakeGuiRuntime::showTrayIcon(const QString& tooltip)
{
    trayTooltip = tooltip;
}

void FakeGuiRuntime::applyVisualStyle()
{
    visualStyleApplied = true;
}
