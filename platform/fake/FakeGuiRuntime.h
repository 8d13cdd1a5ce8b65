#pragma once

#include "platform/GuiRuntime.h"
#include "platform/WindowForm.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <deque>
#include <functional>
#include <vector>

// A scripted window for the logic tests. The test acts as the user: it shows the window, presses keys,
// types, clicks buttons, chooses popup items, lets timers fire and closes the window, and each reaches
// the program as the real window's event would. Answers to message boxes and dialogs are queued by the
// test beforehand; a box or dialog with no answer queued was not expected, and is reported through
// unexpected (it then answers Cancel, or is cancelled).
class FakeGuiRuntime : public GuiRuntime {
public:
    explicit FakeGuiRuntime(const WindowForm& form);

    struct ShownMessage {
        QString text;
        MessageBoxKind kind;
        QString title;
        friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
    };
    struct ShownNote {
        QString text;
        QString title;
    };
    struct FileDialogRun {
        FileDialogKind kind;
        QString title;
        QString startFileName;
        // The folder it starts in when it starts on no file name; empty when it starts where it likes.
        QString startFolder;
    };
    struct PopupShown {
        Popup popup;
        QPoint at;
    };

    // Told of each message box or dialog that had no answer queued, and of a click or choice the user
    // could not make. Without it such a test stops at once.
    std::function<void(const QString& what)> unexpected;

    std::deque<MessageBoxResult> messageBoxAnswers;
    std::vector<ShownMessage> shownMessages;
    // Notes shown without waiting for the user.
    std::vector<ShownNote> shownNotes;
    std::deque<std::optional<QString>> fileDialogAnswers;
    std::vector<FileDialogRun> fileDialogRuns;
    std::deque<std::optional<FontChoice>> fontDialogAnswers;
    int fontDialogRuns = 0;
    std::deque<std::optional<Colour>> colourPickerAnswers;
    int colourPickerRuns = 0;
    struct GoToLineRun {
        qsizetype line;
        qsizetype lastLine;
    };
    std::deque<std::optional<qsizetype>> goToLineAnswers;
    std::vector<GoToLineRun> goToLineRuns;
    struct FindDialogShown {
        FindMode mode;
        QString searchText;
    };
    std::vector<FindDialogShown> findDialogsShown;
    // The find dialog's status line, as the program last set it.
    QString findStatus;
    // Whether the user confirms each print dialog.
    std::deque<bool> printDialogAnswers;
    // "printed:" and the text for each text printed, "print cancelled", "preview:" and the text.
    std::vector<QString> printLog;
    QPoint mouse;
    std::vector<PopupShown> popupsShown;
    QMap<QString, int> pendingTimers;
    QMap<QString, PopupItemState> popupItemStates;
    QString trayTooltip;
    bool visualStyleApplied = false;
    bool closed = false;
    // A dialog of the program's that the test holds open, such as one another handler is waiting on.
    bool dialogOpen = false;
    // Whether the window has the keyboard, as it has once shown; a message box open takes it.
    bool windowActive = true;
    // Run once while the next message box waits for its answer, as a timer that fires in the box's
    // event loop is: the box is open meanwhile.
    std::function<void()> whileNextMessageBoxOpen;
    // The first line on screen and the view's scroll to the right, as the program last left them.
    qsizetype topLine = 0;
    int horizontalOffset = 0;

    QSize client{417, 424};
    int outerHeight = 463;
    // What editorCapacity() answers; a test lowers it to try a file too large for the edit box.
    qsizetype editorCapacityBytes = qsizetype(1) << 30;

    FontSpec font;
    Colour textColour;
    ScrollBarMode scrollBarMode = ScrollBarMode::VerticalOnly;
    // Steps larger than the font chosen; below zero, smaller.
    int zoomSteps = 0;
    QString clipboard;

    // The user's actions, each reported to the program as the real window reports it. The window is
    // shown with its size first, then created, as the program starts.
    void showWindow();
    void resizeTo(QSize clientSize, int outerWindowHeight);
    // The user comes back to the window from another one, or leaves it for another program.
    void activateWindow();
    void deactivateWindow();
    // As the edit box reports it: the key, and then, when Ctrl is held, the key with its modifiers.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The user types or pastes: the selection is replaced and the text is marked modified.
    void typeText(const QString& text);
    void select(qsizetype start, qsizetype end);
    // Only a button the user can see can be clicked, and only an item of a popup chosen.
    void clickButton(const QString& button);
    void chooseMenuItem(const QString& caption);
    // A notch of the wheel over the edit box, with the modifiers held.
    void turnWheel(WheelTurn turn, Qt::KeyboardModifiers modifiers);
    // A button pressed in the find dialog, and Esc in it; true when the dialog stays open after Esc.
    void requestFind(const FindRequest& request);
    bool pressEscapeInFindDialog();
    // A file dragged from a file manager and dropped on the window.
    void dropFile(const QString& path);
    // The right button in the edit box, at a point on screen.
    void rightClickEditBox(QPoint at);
    // The window's close box; true when the window closed.
    bool closeWindow();
    // Fires the timer as the event loop would.
    void fireTimer(const QString& timer);

    // What the user sees.
    qsizetype selectionStart() const { return m_selectionStart; }
    qsizetype caret() const { return m_selectionEnd; }
    QString selectedText() const;
    QString editorString() const;
    bool isControlVisible(const QString& control) const;
    QString windowTitle() const;
    bool isTimerActive(const QString& timer) const;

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
    bool continueEditorReplacing() override { return true; }
    void abandonEditorReplacing() override {}
    bool isEditorModified() const override;
    void setEditorUnmodified() override;
    void markEditorModified() override;
    EditorPlace editorPlace() const override;
    void showEditorPlace(const EditorPlace& place) override;
    qsizetype editorLineCount() const override;
    void runEditCommand(EditCommand command) override;
    bool canRunEditCommand(EditCommand command) const override;
    void commitComposedTextIfInactive() override;
    void setEditorFont(const FontSpec& spec) override;
    void setEditorTextColour(Colour colour) override;
    void setScrollBarMode(ScrollBarMode mode) override;
    void zoomEditor(Zoom zoom) override;

    QString dialogFileName() const override;
    void setDialogFileName(const QString& path) override;
    void setDialogFolderOf(const QString& path) override;
    bool runFileDialog(FileDialogKind kind, const QString& title) override;
    std::optional<FontChoice> runFontDialog() override;
    std::optional<Colour> runColourPicker() override;
    std::optional<qsizetype> runGoToLineDialog(qsizetype line, qsizetype lastLine) override;
    void showFindDialog(FindMode mode, const QString& searchText) override;
    void setFindStatus(const QString& text) override;
    MessageBoxResult messageBox(const QString& text, MessageBoxKind kind, const QString& title) override;
    void showNote(const QString& text, const QString& title) override;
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
    void replaceRange(qsizetype start, qsizetype end, const QByteArray& utf8);
    // The lines end at "\n"; a column counts bytes.
    qsizetype lineStart(qsizetype line) const;
    qsizetype lineLength(qsizetype start) const;
    void report(const QString& what) const;
    // Takes the next queued answer; false, after reporting what, when none is queued.
    template <typename Answer>
    bool takeAnswer(std::deque<Answer>& answers, Answer& answer, const QString& what);

    GuiEvents* m_events = nullptr;
    QMap<QString, QRect> m_geometry;
    QMap<QString, bool> m_visible;
    QMap<QString, QString> m_fields;
    QSet<QString> m_menuItems;
    QString m_title;
    QString m_dialogFileName;
    QString m_dialogFolder;
    QByteArray m_editor;
    QByteArray m_undoText;
    bool m_canUndo = false;
    QByteArray m_redoText;
    bool m_canRedo = false;
    bool m_modified = false;
    int m_messageBoxesOpen = 0;
    qsizetype m_selectionStart = 0;
    qsizetype m_selectionEnd = 0;
};
