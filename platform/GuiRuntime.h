#pragma once

#include "platform/EditorPlace.h"
#include "platform/FindRequest.h"
#include "platform/FontSpec.h"
#include "platform/GuiTypes.h"
#include "platform/MessageBox.h"

#include <QByteArrayView>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class GuiEvents;

// The window and its controls, as the handlers see them. Controls are addressed by their form names (Form::...).
class GuiRuntime {
public:
    virtual ~GuiRuntime() = default;

    virtual void setEventHandler(GuiEvents* handler) = 0;

    // Geometry is relative to the client area, in pixels.
    virtual QRect controlGeometry(const QString& control) const = 0;
    virtual void setControlGeometry(const QString& control, const QRect& geometry) = 0;
    virtual int windowOuterHeight() const = 0;
    virtual QSize clientSize() const = 0;
    virtual void setControlVisible(const QString& control, bool visible) = 0;

    // The hidden single-line fields 编辑框2, 编辑框3 and 编辑框4.
    virtual QString fieldText(const QString& field) const = 0;
    virtual void setFieldText(const QString& field, const QString& text) = 0;

    virtual void setWindowTitle(const QString& title) = 0;
    virtual void closeMainWindow() = 0;

    // The edit box 编辑框1 holds UTF-8. A load empties it, takes the text in pieces, and ends with
    // no undo history and the text marked unmodified.
    virtual void beginEditorLoad(qsizetype utf8SizeHint) = 0;
    // The most UTF-8 bytes a loaded text may take; a larger one is not loaded.
    virtual qsizetype editorCapacity() const = 0;
    virtual void appendEditorText(QByteArrayView utf8) = 0;
    virtual void endEditorLoad() = 0;
    // The whole text; valid until the text next changes.
    virtual QByteArrayView editorText() = 0;
    // Its length in bytes, without touching the text.
    virtual qsizetype editorTextSize() const = 0;
    virtual void replaceSelection(const QString& text) = 0;
    // The selection in bytes of editorText(), its start first whichever way it was made.
    virtual TextRange editorSelection() const = 0;
    // Selects a stretch of the text and scrolls it into view.
    virtual void selectEditorRange(TextRange range) = 0;
    // Puts each edit's text in place of its range, the ranges in order and apart, as one step to undo.
    // The caret stays on its line, and the view where it was. Many edits go in over several turns of the
    // event loop: true once all are in. Until then the text takes no other change; whatever reads or
    // changes it puts the rest in first.
    virtual bool replaceEditorRanges(std::vector<TextEdit> edits) = 0;
    // Puts in the next share of the edits; true once all are in.
    virtual bool continueEditorReplacing() = 0;
    // Takes back the edits put in so far: the text is as it was.
    virtual void abandonEditorReplacing() = 0;
    virtual bool isEditorModified() const = 0;
    virtual void setEditorUnmodified() = 0;
    // Marks the text modified although nothing was typed, such as text that is not what its file
    // holds; it stays so, undo or not, until setEditorUnmodified or the next load.
    virtual void markEditorModified() = 0;
    // Where the user is in the text, and that place again in a text read anew, as near as it allows.
    virtual EditorPlace editorPlace() const = 0;
    virtual void showEditorPlace(const EditorPlace& place) = 0;
    // Its lines as its line ends count them; a wrapped line is one line however many rows it takes.
    virtual qsizetype editorLineCount() const = 0;
    virtual void runEditCommand(EditCommand command) = 0;
    // Whether the command would do anything now, such as Undo with nothing to undo.
    virtual bool canRunEditCommand(EditCommand command) const = 0;
    // While the window is not active, text still being composed in an input method goes into the edit box,
    // so that switching windows loses nothing typed.
    virtual void commitComposedTextIfInactive() = 0;
    virtual void setEditorFont(const FontSpec& font) = 0;
    virtual void setEditorTextColour(Colour colour) = 0;
    virtual void setScrollBarMode(ScrollBarMode mode) = 0;
    // Keeps the caret's line in view; the chosen font stays as it is.
    virtual void zoomEditor(Zoom zoom) = 0;

    // 通用对话框1: the file name it holds is where the next file dialog starts, and after a confirmed
    // file dialog it is the user's choice.
    virtual QString dialogFileName() const = 0;
    virtual void setDialogFileName(const QString& path) = 0;
    // The next file dialog starts in the folder that holds path, with no file name in it. After a file
    // that could not be opened, a save then goes there only if the user picks that file again.
    virtual void setDialogFolderOf(const QString& path) = 0;
    virtual bool runFileDialog(FileDialogKind kind, const QString& title) = 0;
    virtual std::optional<FontChoice> runFontDialog() = 0;
    // 颜色选择器1: the colour the user picked, or nothing when cancelled.
    virtual std::optional<Colour> runColourPicker() = 0;
    // 转到指定行: a line number from 1 to lastLine, the given one offered first; nothing when cancelled.
    virtual std::optional<qsizetype> runGoToLineDialog(qsizetype line, qsizetype lastLine) = 0;
    // The modeless find dialog, opened or brought forward on 查找 or 替换; a text given goes in its search field.
    virtual void showFindDialog(FindMode mode, const QString& searchText) = 0;
    // The find dialog's line that says what a search found, or how far it has got.
    virtual void setFindStatus(const QString& text) = 0;
    virtual MessageBoxResult messageBox(const QString& text, MessageBoxKind kind, const QString& title) = 0;
    // A note that does not wait for the user: the program goes on while it is shown.
    virtual void showNote(const QString& text, const QString& title) = 0;
    // Whether a dialog, a message box, a note or a popup menu of the program is open.
    virtual bool isDialogOpen() const = 0;
    // Whether the main window has the keyboard: not while the user is in another program, nor while a
    // dialog of this one is in front of it.
    virtual bool isMainWindowActive() const = 0;

    virtual QPoint mousePosition() const = 0;
    virtual void popupMenu(Popup popup, QPoint at) = 0;
    // Items of a submenu are named "submenu/item", as the popup's item list names them.
    virtual void setPopupItemState(const QString& item, PopupItemState state) = 0;

    // One tick after the given delay; a new call replaces a pending one. Idle timers cost nothing.
    virtual void startSingleShotTimer(const QString& timer, int milliseconds) = 0;
    virtual void stopTimer(const QString& timer) = 0;

    // 打印机1: asks the user with the print dialog, then prints the edit box's text in its font and
    // colour; nothing when the user cancels.
    virtual void printEditorText() = 0;
    // The printed pages on screen, from which the user may print them.
    virtual void showPrintPreview() = 0;

    virtual void showTrayIcon(const QString& tooltip) = 0;
    // The one themed look the program's windows have.
    virtual void applyVisualStyle() = 0;
};
