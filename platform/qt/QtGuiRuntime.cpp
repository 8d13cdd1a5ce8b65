/*
 * Carries out what the program asks of its window by passing each request on to the Qt and
 * QScintilla objects that do the work. Controls are found by name among the main window's direct
 * children, while menus, timers and the find dialog are asked of the window itself. Requests that
 * read or change the text go through editBox(), which first finishes a replacement still under
 * way, so that they meet a settled text. The two calls that carry on or take back such a
 * replacement go round it.
 */
#include "platform/qt/QtGuiRuntime.h"

#include "platform/FormNames.h"
#include "platform/qt/CommonDialog.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/FindDialog.h"
#include "platform/qt/GoToLineDialog.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/MessageBoxes.h"
#include "platform/qt/PrintJob.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>

namespace {
QColor toQColor(Colour colour)
{
    // QColor's alpha is left at its default of 255, so the colour is opaque.
    return QColor(colour.red, colour.green, colour.blue);
}
} // namespace

QtGuiRuntime::QtGuiRuntime(const WindowForm& form)
    : m_window(std::make_unique<MainWindow>(form))
{
    // Only the first of the two is kept in m_dialog, so the file and font dialogs below, and the
    // file name they share, belong to that one.
    m_dialog = new CommonDialog(Form::通用对话框1, m_window.get());
    new CommonDialog(Form::通用对话框2, m_window.get());
    m_printJob = std::make_unique<PrintJob>(m_window.get());
}

// Defined here, where MainWindow and PrintJob are complete types: the unique_ptr members need that
// to delete them, and the header only declares their names.
QtGuiRuntime::~QtGuiRuntime() = default;

QWidget* QtGuiRuntime::control(const QString& name) const
{
    // Only direct children are searched, so a widget of the same name nested inside a control is
    // not picked up by mistake.
    auto* widget = m_window->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    // The name must be that of an existing control: the callers use the pointer without looking at
    // it, and this check is only there in debug builds.
    Q_ASSERT_X(widget, "QtGuiRuntime", qPrintable(name));
    return widget;
}

void QtGuiRuntime::setEventHandler(GuiEvents* handler)
{
    m_window->setEventHandler(handler);
}

QRect QtGuiRuntime::controlGeometry(const QString& name) const
{
    return control(name)->geometry();
}

void QtGuiRuntime::setControlGeometry(const QString& name, const QRect& geometry)
{
    control(name)->setGeometry(geometry);
}

int QtGuiRuntime::windowOuterHeight() const
{
    // The frame counts the title bar and borders, which clientSize leaves out: a client height of
    // 400 under a title bar of 30, with no other border, gives 430.
    return m_window->frameGeometry().height();
}

QSize QtGuiRuntime::clientSize() const
{
    return m_window->size();
}

void QtGuiRuntime::setControlVisible(const QString& name, bool visible)
{
    control(name)->setVisible(visible);
}

QString QtGuiRuntime::fieldText(const QString& field) const
{
    // The cast is not checked at run time, so the field must name a QLineEdit and no other kind of
    // control.
    return static_cast<QLineEdit*>(control(field))->text();
}

void QtGuiRuntime::setFieldText(const QString& field, const QString& text)
{
    static_cast<QLineEdit*>(control(field))->setText(text);
}

void QtGuiRuntime::setWindowTitle(const QString& title)
{
    m_window->setWindowTitle(title);
}

void QtGuiRuntime::closeMainWindow()
{
    // close() sends a close event, which a window can refuse, so the window may still be open when
    // this returns.
    m_window->close();
}

void QtGuiRuntime::beginEditorLoad(qsizetype utf8SizeHint)
{
    editBox()->beginLoad(utf8SizeHint);
}

qsizetype QtGuiRuntime::editorCapacity() const
{
    return EditBox::capacity;
}

void QtGuiRuntime::appendEditorText(QByteArrayView utf8)
{
    editBox()->appendText(utf8);
}

void QtGuiRuntime::endEditorLoad()
{
    editBox()->endLoad();
}

QByteArrayView QtGuiRuntime::editorText()
{
    // The view owns no bytes: use it before the text changes again, and copy what has to last
    // longer.
    return editBox()->textView();
}

qsizetype QtGuiRuntime::editorTextSize() const
{
    // Counted in bytes, not characters: in UTF-8 the single character 一 adds 3.
    return editBox()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

void QtGuiRuntime::replaceSelection(const QString& text)
{
    editBox()->replaceSelectedText(text);
}

TextRange QtGuiRuntime::editorSelection() const
{
    return editBox()->selectedRange();
}

void QtGuiRuntime::selectEditorRange(TextRange range)
{
    editBox()->selectRange(range);
}

bool QtGuiRuntime::replaceEditorRanges(std::vector<TextEdit> edits)
{
    // An earlier batch is finished by editBox() before this one starts, so the ranges must fit the
    // text with that batch already in.
    return editBox()->beginReplacing(std::move(edits));
}

bool QtGuiRuntime::continueEditorReplacing()
{
    // Asks the window for the edit box directly: editBox() would put in all the remaining edits at
    // once, and the window would stand still meanwhile.
    return m_window->editBox()->continueReplacing();
}

void QtGuiRuntime::abandonEditorReplacing()
{
    // Direct here too, since settling first would complete the very replacement that is to be
    // taken back.
    m_window->editBox()->abandonReplacing();
}

EditBox* QtGuiRuntime::editBox() const
{
    EditBox* box = m_window->editBox();
    // This can change the text although the method is const, so even a plain question such as
    // editorTextSize may put in the rest of a long replacement before it answers.
    box->settleReplacing();
    return box;
}

bool QtGuiRuntime::isEditorModified() const
{
    return editBox()->isTextModified();
}

void QtGuiRuntime::setEditorUnmodified()
{
    editBox()->setTextUnmodified();
}

void QtGuiRuntime::markEditorModified()
{
    editBox()->markTextModified();
}

EditorPlace QtGuiRuntime::editorPlace() const
{
    const EditBox* box = editBox();
    const auto caret = static_cast<unsigned long>(box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    // This counts lines on screen, wrapped parts included, so it has to be turned into a line of
    // the text below before it is stored.
    const auto topVisible = static_cast<unsigned long>(box->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    EditorPlace place;
    place.caretLine = box->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    // In characters, tabs expanded, so that a column of hanzi is not a column of bytes.
    place.caretColumn = box->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, caret);
    // A wrapped line takes several lines on screen; the line of the text at the top is what stays put.
    place.topLine = box->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, topVisible);
    place.horizontalOffset = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET));
    // In an empty text caret and length are both 0, so the caret counts as being at the end.
    place.caretAtEnd = static_cast<long>(caret) == box->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    return place;
}

void QtGuiRuntime::showEditorPlace(const EditorPlace& place)
{
    EditBox* box = editBox();
    if (place.caretAtEnd) {
        // Goes to the end of the text as it is now, however much it has grown since the place was
        // taken, and scrolls there; the stored line, column and offsets are not used.
        box->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        return;
    }
    const qsizetype lastLine = box->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    const auto line = static_cast<unsigned long>(std::min(place.caretLine, lastLine));
    const auto topLine = static_cast<unsigned long>(std::min(place.topLine, lastLine));
    // A column past the line's end finds the end. The caret goes there without scrolling to it, so the
    // view stays where it was even when the caret was off screen.
    const long caret =
        box->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line, static_cast<long>(place.caretColumn));
    box->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
    const long topVisible = box->SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, topLine);
    box->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(topVisible));
    box->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>(place.horizontalOffset));
}

qsizetype QtGuiRuntime::editorLineCount() const
{
    // An empty text counts as one line, and a line break at the very end starts another: "a" and a
    // break make two.
    return editBox()->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
}

void QtGuiRuntime::runEditCommand(EditCommand command)
{
    EditBox* box = editBox();
    switch (command) {
    case EditCommand::SelectAll:
        box->selectAll();
        break;
    case EditCommand::Undo:
        box->undo();
        break;
    case EditCommand::Redo:
        box->redo();
        break;
    case EditCommand::Copy:
        box->copy();
        break;
    case EditCommand::Cut:
        box->cut();
        break;
    case EditCommand::Paste:
        box->paste();
        break;
    case EditCommand::Delete:
        box->removeSelectedText();
        break;
    }
}

bool QtGuiRuntime::canRunEditCommand(EditCommand command) const
{
    const EditBox* box = editBox();
    switch (command) {
    case EditCommand::SelectAll:
        return box->length() > 0;
    case EditCommand::Undo:
        return box->isUndoAvailable();
    case EditCommand::Redo:
        return box->isRedoAvailable();
    case EditCommand::Copy:
    case EditCommand::Cut:
    case EditCommand::Delete:
        return box->hasSelectedText();
    case EditCommand::Paste:
        return box->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0;
    }
    // Reached only by a value that none of the cases names; such a command counts as one that
    // cannot be run.
    return false;
}

void QtGuiRuntime::commitComposedTextIfInactive()
{
    // Text still being composed in an input method when the window loses focus is committed into the
    // edit box, so nothing the user typed is lost by switching windows. The edit box puts in any
    // replacements under way before the committed text.
    if (!m_window->isActiveWindow())
        QGuiApplication::inputMethod()->commit();
}

void QtGuiRuntime::setEditorFont(const FontSpec& font)
{
    editBox()->applyFont(font);
}

void QtGuiRuntime::setEditorTextColour(Colour colour)
{
    editBox()->applyTextColour(toQColor(colour));
}

void QtGuiRuntime::setScrollBarMode(ScrollBarMode mode)
{
    editBox()->applyScrollBarMode(mode);
}

void QtGuiRuntime::zoomEditor(Zoom zoom)
{
    editBox()->zoom(zoom);
}

QString QtGuiRuntime::dialogFileName() const
{
    return m_dialog->fileName();
}

void QtGuiRuntime::setDialogFileName(const QString& path)
{
    m_dialog->setFileName(path);
}

void QtGuiRuntime::setDialogFolderOf(const QString& path)
{
    m_dialog->setFolderOf(path);
}

bool QtGuiRuntime::runFileDialog(FileDialogKind kind, const QString& title)
{
    return m_dialog->runFileDialog(kind, title);
}

std::optional<FontChoice> QtGuiRuntime::runFontDialog()
{
    return m_dialog->runFontDialog();
}

std::optional<Colour> QtGuiRuntime::runColourPicker()
{
    // The picker opens on the colour the text has now, and gives back an invalid colour when the
    // user cancels.
    const QColor chosen = QColorDialog::getColor(editBox()->color(), m_window.get());
    if (!chosen.isValid())
        return std::nullopt;
    return Colour{chosen.red(), chosen.green(), chosen.blue()};
}

std::optional<qsizetype> QtGuiRuntime::runGoToLineDialog(qsizetype line, qsizetype lastLine)
{
    GoToLineDialog dialog(line, lastLine, m_window.get());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.line();
}

void QtGuiRuntime::showFindDialog(FindMode mode, const QString& searchText)
{
    m_window->findDialog().showMode(mode, searchText);
}

void QtGuiRuntime::setFindStatus(const QString& text)
{
    m_window->findDialog().setStatus(text);
}

MessageBoxResult QtGuiRuntime::messageBox(const QString& text, MessageBoxKind kind, const QString& title)
{
    return showMessageBox(m_window.get(), text, kind, title);
}

void QtGuiRuntime::showNote(const QString& text, const QString& title)
{
    showNonModalNote(m_window.get(), text, title);
}

bool QtGuiRuntime::isDialogOpen() const
{
    // An open menu is a popup widget, so it counts as a dialog here.
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr)
        return true;
    // A note does not hold up the program, but the user is still reading it.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The find dialog stays open beside the text while the user works, and holds up nothing.
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        // The list of top-level windows holds hidden ones as well, so a dialog that was closed but
        // still exists must be left out.
        return window->isVisible() && qobject_cast<const QDialog*>(window) != nullptr &&
               qobject_cast<const FindDialog*>(window) == nullptr;
    });
}

bool QtGuiRuntime::isMainWindowActive() const
{
    return m_window->isActiveWindow();
}

QPoint QtGuiRuntime::mousePosition() const
{
    // In screen coordinates, the same that a menu's exec takes, so the point can be handed to
    // popupMenu unchanged.
    return QCursor::pos();
}

void QtGuiRuntime::popupMenu(Popup popup, QPoint at)
{
    // exec returns only once the menu has closed; events go on being handled meanwhile, so other
    // code of the program may run before this call is over.
    m_window->popup(popup)->exec(at);
}

void QtGuiRuntime::setPopupItemState(const QString& item, PopupItemState state)
{
    QAction* action = m_window->popupItem(item);
    action->setEnabled(state.enabled);
    // An item is checkable only while it is ticked, so an unticked one looks like a plain item and
    // not like one with an empty box. This comes before setChecked because a tick shows only on a
    // checkable action.
    action->setCheckable(state.checked);
    action->setChecked(state.checked);
}

void QtGuiRuntime::startSingleShotTimer(const QString& timer, int milliseconds)
{
    // Starting a timer that is already running begins its wait afresh, so repeated calls put the
    // timeout off.
    m_window->timer(timer)->start(milliseconds);
}

void QtGuiRuntime::stopTimer(const QString& timer)
{
    m_window->timer(timer)->stop();
}

void QtGuiRuntime::printEditorText()
{
    EditBox* box = editBox();
    // Text, font and colour are all read from the one settled edit box, so the printout holds any
    // replacement that was still going in.
    m_printJob->print(box->textView(), box->currentFont(), box->color());
}

void QtGuiRuntime::showPrintPreview()
{
    EditBox* box = editBox();
    m_printJob->preview(box->textView(), box->currentFont(), box->color());
}

void QtGuiRuntime::showTrayIcon(const QString& tooltip)
{
    // On a desktop without a tray nothing is made, and m_tray stays null.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // The main window is the icon's parent and deletes it, so m_tray is a plain pointer.
    m_tray = new QSystemTrayIcon(QApplication::windowIcon(), m_window.get());
    m_tray->setToolTip(tooltip);
    m_tray->show();
}

void QtGuiRuntime::applyVisualStyle()
{
    // Fusion, drawn alike on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
