#include "platform/fake/FakeGuiRuntime.h"

#include "platform/GuiEvents.h"

#include <utility>

FakeGuiRuntime::FakeGuiRuntime(const WindowForm& form)
{
    for (const ControlLayout& control : form.controls) {
        m_geometry[control.name] = control.geometry;
        m_visible[control.name] = control.visibleAtStart;
    }
    m_title = form.caption;
}

void FakeGuiRuntime::typeText(const QString& text)
{
    replaceSelection(text);
}

void FakeGuiRuntime::select(qsizetype start, qsizetype end)
{
    m_selectionStart = start;
    m_selectionEnd = end;
}

QString FakeGuiRuntime::editorString() const
{
    return QString::fromUtf8(m_editor);
}

void FakeGuiRuntime::fireTimer(const QString& timer)
{
    pendingTimers.remove(timer);
    if (m_events)
        m_events->onTimerTick(timer);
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

bool FakeGuiRuntime::isControlVisible(const QString& control) const
{
    return m_visible.value(control);
}

QString FakeGuiRuntime::fieldText(const QString& field) const
{
    return m_fields.value(field);
}

void FakeGuiRuntime::setFieldText(const QString& field, const QString& text)
{
    m_fields[field] = text;
}

QString FakeGuiRuntime::windowTitle() const
{
    return m_title;
}

void FakeGuiRuntime::setWindowTitle(const QString& title)
{
    m_title = title;
}

void FakeGuiRuntime::closeMainWindow()
{
    closeRequested = true;
}

void FakeGuiRuntime::beginEditorLoad(qsizetype utf8SizeHint)
{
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
    m_canUndo = false;
    m_modified = false;
    m_selectionStart = m_selectionEnd = 0;
}

QByteArrayView FakeGuiRuntime::editorText()
{
    return m_editor;
}

void FakeGuiRuntime::replaceSelection(const QString& text)
{
    replaceRange(m_selectionStart, m_selectionEnd, text.toUtf8());
}

void FakeGuiRuntime::replaceRange(qsizetype start, qsizetype end, const QByteArray& utf8)
{
    m_undoText = m_editor;
    m_canUndo = true;
    m_editor.replace(start, end - start, utf8);
    m_selectionStart = m_selectionEnd = start + utf8.size();
    m_modified = true;
    if (m_events)
        m_events->onEditTextChanged();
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

void FakeGuiRuntime::runEditCommand(EditCommand command)
{
    const QString selected = QString::fromUtf8(m_editor.mid(m_selectionStart, m_selectionEnd - m_selectionStart));
    switch (command) {
    case EditCommand::SelectAll:
        select(0, m_editor.size());
        break;
    case EditCommand::Undo:
        if (m_canUndo) {
            m_editor = std::exchange(m_undoText, {});
            m_canUndo = false;
            m_selectionStart = m_selectionEnd = 0;
            m_modified = true;
        }
        break;
    case EditCommand::Copy:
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
    }
}

void FakeGuiRuntime::touchEditBox()
{
    ++touches;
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

QString FakeGuiRuntime::dialogFileName() const
{
    return m_dialogFileName;
}

void FakeGuiRuntime::setDialogFileName(const QString& path)
{
    m_dialogFileName = path;
}

bool FakeGuiRuntime::runFileDialog(FileDialogKind kind, const QString& title)
{
    fileDialogRuns.push_back({kind, title, m_dialogFileName});
    if (fileDialogAnswers.empty())
        return false;
    const std::optional<QString> answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    if (!answer)
        return false;
    m_dialogFileName = *answer;
    return true;
}

std::optional<FontChoice> FakeGuiRuntime::runFontDialog()
{
    ++fontDialogRuns;
    if (fontDialogAnswers.empty())
        return std::nullopt;
    if (!fontDialogAnswers.front()) {
        fontDialogAnswers.pop_front();
        return std::nullopt;
    }
    const FontChoice answer = *fontDialogAnswers.front();
    fontDialogAnswers.pop_front();
    return answer;
}

std::optional<Colour> FakeGuiRuntime::runColourPicker()
{
    if (colourPickerAnswers.empty())
        return std::nullopt;
    std::optional<Colour> answer = colourPickerAnswers.front();
    colourPickerAnswers.pop_front();
    return answer;
}

MessageBoxResult FakeGuiRuntime::messageBox(const QString& text, MessageBoxKind kind, const QString& title)
{
    shownMessages.push_back({text, kind, title});
    if (messageBoxAnswers.empty())
        return MessageBoxResult::No;
    const MessageBoxResult answer = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    return answer;
}

void FakeGuiRuntime::showNote(const QString& text, const QString& title)
{
    shownNotes.push_back({text, title});
}

QPoint FakeGuiRuntime::mousePosition() const
{
    return mouse;
}

void FakeGuiRuntime::popupMenu(Popup popup, QPoint at)
{
    popupsShown.push_back({popup, at});
}

void FakeGuiRuntime::startSingleShotTimer(const QString& timer, int milliseconds)
{
    pendingTimers[timer] = milliseconds;
}

void FakeGuiRuntime::stopTimer(const QString& timer)
{
    pendingTimers.remove(timer);
}

bool FakeGuiRuntime::isTimerActive(const QString& timer) const
{
    return pendingTimers.contains(timer);
}

void FakeGuiRuntime::printEditorText()
{
    printLog.push_back(printStartAnswer ? QStringLiteral("printed:") + editorString() : QStringLiteral("print cancelled"));
}

void FakeGuiRuntime::showPrintPreview()
{
    printLog.push_back(QStringLiteral("preview"));
}

void FakeGuiRuntime::showTrayIcon(const QString& tooltip)
{
    trayTooltip = tooltip;
}

void FakeGuiRuntime::applyVisualStyle()
{
    visualStyleApplied = true;
}
