#pragma once

#include "platform/FindRequest.h"
#include "platform/FontSpec.h"
#include "platform/qt/RangeReplacer.h"
#include "platform/GuiTypes.h"

#include <Qsci/qsciscintilla.h>
#include <vector>

class GuiEvents;
class QMimeData;

// 编辑框1: Scintilla holding the text as UTF-8, loaded the fast way and forwarding keys to the handlers.
class EditBox : public QsciScintilla {
    Q_OBJECT
public:
    explicit EditBox(QWidget* parent);

    // The most UTF-8 a loaded text may take, 1.25 GiB. Scintilla's line index holds 32-bit positions
    // here: past 2,147,483,647 bytes of text its line starts turn negative, and nothing stops an edit (a
    // paste, a Replace All that lengthens what it finds) from going there, so 768 MiB of room is left for
    // what the user adds. Memory is not what limits it: a text of 1.62 GB peaked at 3.3 GB (docs/MEASUREMENTS.md).
    // FIXME: with edits held below 2 GiB the capacity could rise to about 1.75 GiB, which opens a GBK novel
    // of up to 1.25 GB.
    static constexpr qsizetype capacity = qsizetype(5) << 28;

    void setEventHandler(GuiEvents* events) { m_events = events; }

    void beginLoad(qsizetype utf8SizeHint);
    void appendText(QByteArrayView utf8);
    void endLoad();
    QByteArrayView textView() const;
    // Scintilla's save point, and a mark for text that differs from its file though nothing was typed.
    bool isTextModified() const { return m_markedModified || isModified(); }
    void setTextUnmodified();
    void markTextModified() { m_markedModified = true; }
    void replaceSelectedText(const QString& text);
    // The selection in bytes, its start first.
    TextRange selectedRange() const;
    // Selects the range, the caret at its end, and scrolls it into view.
    void selectRange(TextRange range);
    // Replaces the ranges, in order and apart, as one undo step, a share of time at a time; the caret's
    // line and the view stay. True once all are in; the program is told of the change then.
    bool beginReplacing(std::vector<TextEdit> edits) { return m_replacer.begin(std::move(edits)); }
    bool continueReplacing() { return m_replacer.putInShare(); }
    // Takes back the edits put in so far.
    void abandonReplacing() { m_replacer.abandon(); }
    // Puts in the edits still waiting, before anything else reads or changes the text.
    void settleReplacing() { m_replacer.settle(); }
    void applyFont(const FontSpec& spec);
    void applyTextColour(const QColor& colour);
    void applyScrollBarMode(ScrollBarMode mode);
    // Draws the text larger or smaller, or at its font's size again, with the caret's line kept in view.
    void zoom(Zoom zoom);
    // The first local file among what is dropped, or nothing when no file is dropped.
    static QString droppedFile(const QMimeData& data);
    // Reports the file once the drop is over, so that the program's questions do not keep the
    // program the file came from waiting for the drop to end.
    void reportDroppedFile(const QString& path);
    ScrollBarMode scrollBarMode() const { return m_mode; }
    bool strikesOut() const { return m_strikeout; }
    const QFont& currentFont() const { return m_font; }

public slots:
    // Whatever asks for them, keys included, undo and redo come here: see runUndoCommand.
    void undo() override;
    void redo() override;

signals:
    // A large text's first screen is on screen while the rest of it is still going in.
    void firstScreenShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

private:
    void reportTextChanged();
    void takeUndoKeys();
    void runUndoCommand(int message);
    void heardStepOfUndo();
    void useDocumentWithoutStyles();
    void applyWrap(bool wrap);
    void allocateForLoad();
    void append(QByteArrayView utf8);
    // How much of a large text's first piece goes in before its first screen is shown.
    qsizetype firstScreenBytes(QByteArrayView utf8) const;
    bool isOnScreen() const;
    void showFirstScreen();
    void useLineEndOf(QByteArrayView text);
    void restartCaretBlink();
    // Paints the text at once, wrapped as it will stay.
    void paintNow();
    void strikeWholeText();
    void applyQFont(const QFont& font);

    GuiEvents* m_events = nullptr;
    RangeReplacer m_replacer{*this, [this] { reportTextChanged(); }};
    ScrollBarMode m_mode = ScrollBarMode::VerticalOnly;
    bool m_strikeout = false;
    bool m_markedModified = false;
    QFont m_font;
    long m_loadEventMask = 0;
    bool m_firstScreenPending = false;
    qsizetype m_loadSizeHint = 0;
    long m_startScrollWidth = 0;
    // Ctrl and the wheel turned by less than a notch so far.
    int m_wheelDelta = 0;
    // The keys QScintilla gave to undo and redo, with the command each runs.
    std::vector<std::pair<int, int>> m_undoKeys;
    // The steps of the undo or redo under way reported so far, and the event mask it found.
    int m_undoStepsHeard = -1;
    long m_undoEventMask = 0;
};
