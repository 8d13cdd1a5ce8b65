/*
 * Declares the window side of the program as one class behind the GuiRuntime interface, so that
 * callers name controls, timers and menu items by string and see few Qt widgets. The class owns
 * the main window and the print job, and reaches the edit box through a private accessor that
 * settles pending replacements first. A replacement is begun by replaceEditorRanges, then carried
 * on share by share or abandoned; other requests for the text in between complete it.
 */
#pragma once

#include "platform/GuiRuntime.h"

#include <memory>

class CommonDialog;
class EditBox;
class MainWindow;
class PrintJob;
class QSystemTrayIcon;
class QWidget;
struct WindowForm;

// The real window: Qt Widgets with QScintilla as the edit box.
class QtGuiRuntime : public GuiRuntime {
public:
    explicit QtGuiRuntime(const WindowForm& form);
    ~QtGuiRuntime() override;

    // The reference is good only as long as this object lives. An edit box reached through it has
    // not been settled, unlike one from editBox().
    MainWindow& window() { return *m_window; }

    void setEventHandler(GuiEvents* handler) override;
    QRect controlGeometry(const QString& control) const override;
    void setControlGeometry(const QString& control, const QRect& geometry) override;
    int windowOuterHeight() const override;
    QSize clientSize() const override;
    void setControlVisible(const QString& control, bool visible) override;
    QString fieldText(const QString& field) const override;
    void setFieldText(const QString& field, const QString& text) override;
    void setWindowTitle(const QString& title) override;
    void closeMainWindow() override;

    // The size is a hint in UTF-8 bytes, the unit of the pieces given to appendEditorText as well.
    void beginEditorLoad(qsizetype utf8SizeHint) override;
    qsizetype editorCapacity() const override;
    void appendEditorText(QByteArrayView utf8) override;
    void endEditorLoad() override;
    QByteArrayView editorText() override;
    qsizetype editorTextSize() const override;
    void replaceSelection(const QString& text) override;
    TextRange editorSelection() const override;
    void selectEditorRange(TextRange range) override;
    bool replaceEditorRanges(std::vector<TextEdit> edits) override;
    bool continueEditorReplacing() override;
    void abandonEditorReplacing() override;
    bool isEditorModified() const override;
    void setEditorUnmodified() override;
    void markEditorModified() override;
    // A place is kept as lines and a column of the text rather than as byte positions or screen
    // rows, so showEditorPlace can still use it after the text or its wrapping has changed.
    EditorPlace editorPlace() const override;
    void showEditorPlace(const EditorPlace& place) override;
    qsizetype editorLineCount() const override;
    void runEditCommand(EditCommand command) override;
    bool canRunEditCommand(EditCommand command) const override;
    void commitComposedTextIfInactive() override;
    void setEditorFont(const FontSpec& font) override;
    void setEditorTextColour(Colour colour) override;
    void setScrollBarMode(ScrollBarMode mode) override;
    void zoomEditor(Zoom zoom) override;

    QString dialogFileName() const override;
    void setDialogFileName(const QString& path) override;
    void setDialogFolderOf(const QString& path) override;
    bool runFileDialog(FileDialogKind kind, const QString& title) override;
    std::optional<FontChoice> runFontDialog() override;
    std::optional<Colour> runColourPicker() override;
    // Empty when the user cancels, so no line number has to stand for that.
    std::optional<qsizetype> runGoToLineDialog(qsizetype line, qsizetype lastLine) override;
    void showFindDialog(FindMode mode, const QString& searchText) override;
    void setFindStatus(const QString& text) override;
    MessageBoxResult messageBox(const QString& text, MessageBoxKind kind, const QString& title) override;
    void showNote(const QString& text, const QString& title) override;
    // True for modal windows, open menus and visible notes, but not for the find dialog.
    bool isDialogOpen() const override;
    bool isMainWindowActive() const override;

    QPoint mousePosition() const override;
    void popupMenu(Popup popup, QPoint at) override;
    void setPopupItemState(const QString& item, PopupItemState state) override;

    void startSingleShotTimer(const QString& timer, int milliseconds) override;
    void stopTimer(const QString& timer) override;

    void printEditorText() override;
    void showPrintPreview() override;

    void showTrayIcon(const QString& tooltip) override;
    void applyVisualStyle() override;

private:
    QWidget* control(const QString& name) const;
    // The edit box, with any replacements under way all put in first.
    EditBox* editBox() const;

    // Declared before m_printJob, so destroyed after it: the print job was given a pointer to this
    // window and must not outlive it.
    std::unique_ptr<MainWindow> m_window;
    // Set once in the constructor and not deleted by this class.
    CommonDialog* m_dialog = nullptr;
    std::unique_ptr<PrintJob> m_printJob;
    // Null until showTrayIcon finds a system tray to put the icon in.
    QSystemTrayIcon* m_tray = nullptr;
};
