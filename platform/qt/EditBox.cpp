#include "platform/qt/EditBox.h"

#include "platform/FormNames.h"
#include "platform/GuiEvents.h"
#include "platform/RawByte.h"
#include "platform/qt/ClipboardText.h"

#include <Qsci/qscicommandset.h>

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {
// The strike-out line is drawn with an indicator, since Scintilla styles have no strike-out attribute.
constexpr int strikeIndicator = 8;

// The form's font: 宋体 with a character height of 14 pixels, which is 10.5 points at 96 dots per inch.
QFont startFont()
{
    QFont font(FontSpec::formTypeface);
    font.setPointSizeF(10.5);
    return font;
}

// The changes of one undo or redo reported one by one before the rest go unreported: a screen reader told
// of a hundred knows the text has changed, and each of hundreds of thousands more would only keep it busy.
constexpr int undoStepsReported = 100;

// A text this large takes a tenth of a second or more to go in, so its first screen is shown on its way.
constexpr qsizetype firstScreenEarlyFrom = qsizetype(4) << 20;

unsigned long toWParam(qsizetype value)
{
    return static_cast<unsigned long>(value);
}

// Home and End go to the ends of the row the caret is on, as they do in a Windows edit box, and not to
// the ends of a paragraph wrapped over several rows; pressed again there, they go on to the paragraph's.
void moveByRowsOnHomeAndEnd(QsciScintilla& editBox)
{
    const int shift = QsciScintillaBase::SCMOD_SHIFT << 16;
    const std::pair<int, int> keys[]{
        {QsciScintillaBase::SCK_HOME, QsciScintillaBase::SCI_HOMEWRAP},
        {QsciScintillaBase::SCK_HOME + shift, QsciScintillaBase::SCI_HOMEWRAPEXTEND},
        {QsciScintillaBase::SCK_END, QsciScintillaBase::SCI_LINEENDWRAP},
        {QsciScintillaBase::SCK_END + shift, QsciScintillaBase::SCI_LINEENDWRAPEXTEND},
    };
    for (const auto& [key, command] : keys)
        editBox.SendScintilla(QsciScintillaBase::SCI_ASSIGNCMDKEY, static_cast<unsigned long>(key),
                              static_cast<long>(command));
}

// A raw byte's character looks as Scintilla shows a byte that is not UTF-8: xNN in a box.
void showRawBytesAsHex(QsciScintilla& editBox)
{
    for (int byte = 0; byte <= 0xFF; ++byte) {
        char character[RawByte::utf8Length + 1] = {};
        RawByte::put(uchar(byte), character);
        const QByteArray shown = "x" + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        editBox.SendScintilla(QsciScintillaBase::SCI_SETREPRESENTATION, character, shown.constData());
    }
}
} // namespace

EditBox::EditBox(QWidget* parent)
    : QsciScintilla(parent)
{
    setObjectName(Form::编辑框1);
    useDocumentWithoutStyles();
    setUtf8(true);
    showRawBytesAsHex(*this);
    moveByRowsOnHomeAndEnd(*this);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    setMarginsBackgroundColor(Qt::white);
    SendScintilla(SCI_SETMARGINLEFT, 0UL, 2L);
    setPaper(Qt::white);
    setColor(Qt::black);
    setCaretLineVisible(false);
    // QScintilla shows annotations from the start. None are ever made, but while they may be shown every
    // change lays out its whole line again at once to measure them: 100 µs a replacement at 50 MB, and
    // far more on a long line.
    setAnnotationDisplay(AnnotationHidden);
    setEolVisibility(false);
    // Pasted text goes in as it is: its line ends are part of the bytes that will be saved.
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 0UL);
    useLineEndOf({});
    // Tab stops as a Windows edit box sets them: every eight characters.
    setTabWidth(8);
    // Without wrapping, the horizontal scroll bar reaches the end of the widest line drawn, not only the
    // first 2000 pixels.
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    m_startScrollWidth = SendScintilla(SCI_GETSCROLLWIDTH);
    applyScrollBarMode(ScrollBarMode::VerticalOnly);
    applyQFont(startFont());
    SendScintilla(SCI_INDICSETSTYLE, strikeIndicator, static_cast<long>(INDIC_STRIKE));
    SendScintilla(SCI_INDICSETUNDER, strikeIndicator, 0L);
    // Only insertions and deletions are listened for, here and by the screen reader's updates; the notices
    // before each change were half the notices of an undo of many changes, for nobody.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT));
    // Undoing or redoing a step of many changes, such as a replace all, reports each of them; the program
    // is told once, at the last, when the text is whole again.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int, int type, const char*, int, int, int, int, int, int, int) {
        const bool changed = (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) != 0;
        const bool partOfStep = (type & SC_MULTISTEPUNDOREDO) != 0 && (type & SC_LASTSTEPINUNDOREDO) == 0;
        if (changed && partOfStep)
            heardStepOfUndo();
        if (changed && !partOfStep)
            reportTextChanged();
    });
    takeUndoKeys();
}

void EditBox::takeUndoKeys()
{
    // Scintilla runs the keys of its commands itself; the edit box takes those of undo and redo back, so
    // that they too come through undo() and redo().
    const std::pair<QsciCommand::Command, int> commands[]{{QsciCommand::Undo, SCI_UNDO}, {QsciCommand::Redo, SCI_REDO}};
    for (const auto& [command, message] : commands) {
        QsciCommand* bound = standardCommands()->find(command);
        for (const int key : {bound->key(), bound->alternateKey()}) {
            if (key != 0)
                m_undoKeys.emplace_back(key, message);
        }
        bound->setKey(0);
        bound->setAlternateKey(0);
    }
}

void EditBox::undo()
{
    runUndoCommand(SCI_UNDO);
}

void EditBox::redo()
{
    runUndoCommand(SCI_REDO);
}

// An undo or redo is reported to the program once, when it is over. A step of many changes, such as a
// replace all, reported each to the screen reader's updates, to QScintilla and to the edit box, which
// was a third of the time to undo 874,087 replacements; after the first few, the rest go unreported, as
// replacements going in do. Such a step leaves the caret on its line and the view where they were, as
// the replace all did, where Scintilla would take the caret to its first change, anywhere in the text.
// A step of a few changes, such as typing, is reported as before, and the caret goes to it.
void EditBox::runUndoCommand(int message)
{
    settleReplacing();
    const long caretLine = SendScintilla(SCI_LINEFROMPOSITION, toWParam(SendScintilla(SCI_GETCURRENTPOS)));
    const long topLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    m_undoStepsHeard = 0;
    m_undoEventMask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(static_cast<unsigned int>(message));
    const bool quietened = m_undoStepsHeard >= undoStepsReported;
    m_undoStepsHeard = -1;
    if (quietened) {
        SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(m_undoEventMask));
        RangeReplacer::restoreCaretLineAndView(*this, caretLine, topLine);
        reportTextChanged();
    }
}

void EditBox::heardStepOfUndo()
{
    if (m_undoStepsHeard >= 0 && ++m_undoStepsHeard == undoStepsReported)
        SendScintilla(SCI_SETMODEVENTMASK, 0UL);
}

void EditBox::reportTextChanged()
{
    if (m_strikeout)
        strikeWholeText();
    if (m_events)
        m_events->onEditTextChanged();
}

void EditBox::useDocumentWithoutStyles()
{
    // Nothing is ever styled, so a document without style bytes saves one byte per character.
    const long document = SendScintilla(SCI_CREATEDOCUMENT, 0UL, static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
}

void EditBox::beginLoad(qsizetype utf8SizeHint)
{
    // Told before the text goes: a search under way must not go on into the text that follows.
    settleReplacing();
    if (m_events)
        m_events->onEditTextReplaced();
    // Modification events and undo records cost far more than the text itself, and wrapping while
    // text arrives wraps everything at once; all three are switched off until the load ends.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    m_loadEventMask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    applyWrap(false);
    SendScintilla(SCI_CLEARALL);
    // SCI_CLEARALL puts the caret and the top line at the start, and the text is shown from its left edge.
    // Going there with SCI_GOTOPOS would lay out the caret's line to scroll to it, which on a line of
    // megabytes took most of the time to the first paint.
    SendScintilla(SCI_SETXOFFSET, 0UL);
    // The scroll bar only ever widens to the lines drawn; a new text starts from the start again.
    SendScintilla(SCI_SETSCROLLWIDTH, toWParam(m_startScrollWidth));
    m_firstScreenPending = utf8SizeHint >= firstScreenEarlyFrom && isOnScreen();
    m_loadSizeHint = utf8SizeHint;
    // Making the room writes all of it once, a tenth of a second at 50 MB, so a first screen comes first.
    if (!m_firstScreenPending)
        allocateForLoad();
}

void EditBox::allocateForLoad()
{
    // Scintilla grows its buffer for an insertion that would fill it exactly, and SCI_GETCHARACTERPOINTER
    // wants a byte beyond the text for its NUL. Growing copies the whole text into fresh memory: at 50 MB
    // that was nearly a third of the time to the first paint, so the room for both is allocated at once.
    SendScintilla(SCI_ALLOCATE, toWParam(m_loadSizeHint + 2));
}

void EditBox::appendText(QByteArrayView utf8)
{
    if (m_firstScreenPending) {
        m_firstScreenPending = false;
        // Text handed over whole, as a recovered copy is, has no rest to show its first screen before.
        if (utf8.size() < m_loadSizeHint) {
            const qsizetype shown = firstScreenBytes(utf8);
            append(utf8.first(shown));
            showFirstScreen();
            utf8 = utf8.sliced(shown);
        }
        allocateForLoad();
    }
    append(utf8);
}

void EditBox::append(QByteArrayView utf8)
{
    // Length-based, so NUL bytes inside the text go in too.
    SendScintilla(SCI_APPENDTEXT, toWParam(utf8.size()), utf8.data());
}

qsizetype EditBox::firstScreenBytes(QByteArrayView utf8) const
{
    // The lines that fill the screen, and no more of them than can show: a piece of one long line is laid
    // out whole for the first screen, and a mebibyte of it took a tenth of a second.
    const long rowHeight = std::max(1L, SendScintilla(SCI_TEXTHEIGHT, 0UL));
    const qsizetype rows = viewport()->height() / rowHeight + 2;
    qsizetype shown = 0;
    for (qsizetype row = 0; row < rows && shown < utf8.size(); ++row) {
        const qsizetype lineFeed = utf8.indexOf('\n', shown);
        shown = lineFeed < 0 ? utf8.size() : lineFeed + 1;
    }
    // Wrapped, the screen shows no more than its rows can hold, even if every byte were two pixels wide.
    if (m_mode == ScrollBarMode::VerticalOnly)
        shown = std::min(shown, rows * (viewport()->width() / 2 + 1));
    // Cut before a character, and not between the two bytes of a Windows line end.
    while (shown > 0 && shown < utf8.size()
           && ((uchar(utf8[shown]) & 0xC0) == 0x80 || (utf8[shown] == '\n' && utf8[shown - 1] == '\r')))
        --shown;
    return shown > 0 ? shown : utf8.size();
}

bool EditBox::isOnScreen() const
{
    const QWindow* handle = window()->windowHandle();
    return isVisible() && handle != nullptr && handle->isExposed();
}

void EditBox::showFirstScreen()
{
    // The first piece is painted as it will look once the whole text is in, wrapped if the text wraps. The
    // paint is synchronous and flushed to the display, and no event is taken before the load ends, so the
    // user sees the text but can do nothing to it until then.
    applyWrap(m_mode == ScrollBarMode::VerticalOnly);
    if (m_strikeout)
        strikeWholeText();
    paintNow();
    emit firstScreenShown();
    applyWrap(false);
}

void EditBox::endLoad()
{
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(m_loadEventMask));
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_SETSAVEPOINT);
    m_markedModified = false;
    m_firstScreenPending = false;
    useLineEndOf(textView());
    if (m_strikeout)
        strikeWholeText();
    // Scintilla now wraps in idle time, so the window stays responsive on large files.
    applyWrap(m_mode == ScrollBarMode::VerticalOnly);
    if (isOnScreen()) {
        // The text is wrapped and shown now, and the caret's blink starts from here with the caret shown:
        // as after any move of the caret, it stays steady for a whole period once the text is there. Its
        // period had started when the window took the focus, so a blink came soon after a large text showed.
        paintNow();
        restartCaretBlink();
    }
}

void EditBox::paintNow()
{
    const int width = viewport()->width();
    viewport()->repaint();
    // Rows wrapped at the paint can bring in the vertical scroll bar, which narrows the text. Scroll bars
    // follow their ranges only in a later turn of the event loop; setting the policy lays them out now, and
    // the text is then shown again, wrapped as it stays.
    setVerticalScrollBarPolicy(verticalScrollBarPolicy());
    if (viewport()->width() != width)
        viewport()->repaint();
}

void EditBox::restartCaretBlink()
{
    // Scintilla starts a new period, with the caret shown, whenever the period changes.
    const long period = SendScintilla(SCI_GETCARETPERIOD);
    SendScintilla(SCI_SETCARETPERIOD, 0UL);
    SendScintilla(SCI_SETCARETPERIOD, toWParam(period));
}

void EditBox::useLineEndOf(QByteArrayView text)
{
    // Enter ends a line as the text's first line ends, so that a file keeps one kind of line end; text
    // with no line end yet gets the Windows one, as the files this edits are Windows files.
    int mode = SC_EOL_CRLF;
    const qsizetype lineFeed = text.indexOf('\n');
    const qsizetype carriageReturn = (lineFeed < 0 ? text : text.first(lineFeed)).indexOf('\r');
    if (carriageReturn >= 0)
        mode = carriageReturn + 1 == lineFeed ? SC_EOL_CRLF : SC_EOL_CR;
    else if (lineFeed >= 0)
        mode = SC_EOL_LF;
    SendScintilla(SCI_SETEOLMODE, static_cast<unsigned long>(mode));
}

void EditBox::setTextUnmodified()
{
    m_markedModified = false;
    setModified(false);
}

QByteArrayView EditBox::textView() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto* characters = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(characters, length);
}

void EditBox::replaceSelectedText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    SendScintilla(SCI_REPLACESEL, 0UL, utf8.constData());
}

TextRange EditBox::selectedRange() const
{
    return {SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)};
}

void EditBox::selectRange(TextRange range)
{
    SendScintilla(SCI_SETSEL, toWParam(range.start), static_cast<long>(range.end));
    // The start of a long match is brought into view too, not only the caret at its end.
    SendScintilla(SCI_SCROLLRANGE, toWParam(range.end), static_cast<long>(range.start));
}

void EditBox::applyFont(const FontSpec& spec)
{
    QFont font(spec.name);
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeout);
    applyQFont(font);
}

void EditBox::applyQFont(const QFont& font)
{
    m_font = font;
    setFont(font);
    // QScintilla hands Scintilla the family name as Latin-1, which turns 宋体 into "??"; Scintilla
    // reads it back as UTF-8, so the name is given again in that form.
    const QByteArray family = font.family().toUtf8();
    SendScintilla(SCI_STYLESETFONT, static_cast<unsigned long>(STYLE_DEFAULT), family.constData());
    SendScintilla(SCI_STYLESETFONT, 0UL, family.constData());
    m_strikeout = font.strikeOut();
    SendScintilla(SCI_SETINDICATORCURRENT, strikeIndicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
    if (m_strikeout)
        strikeWholeText();
}

void EditBox::applyTextColour(const QColor& colour)
{
    setColor(colour);
    SendScintilla(SCI_INDICSETFORE, strikeIndicator, colour);
}

void EditBox::strikeWholeText()
{
    SendScintilla(SCI_SETINDICATORCURRENT, strikeIndicator);
    SendScintilla(SCI_INDICATORFILLRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
}

void EditBox::applyScrollBarMode(ScrollBarMode mode)
{
    m_mode = mode;
    SendScintilla(SCI_SETHSCROLLBAR, mode == ScrollBarMode::Both ? 1UL : 0UL);
    applyWrap(mode == ScrollBarMode::VerticalOnly);
}

void EditBox::zoom(Zoom zoom)
{
    switch (zoom) {
    case Zoom::In:
        SendScintilla(SCI_ZOOMIN);
        break;
    case Zoom::Out:
        SendScintilla(SCI_ZOOMOUT);
        break;
    case Zoom::Reset:
        SendScintilla(SCI_SETZOOM, 0UL);
        break;
    }
    // The top line stays while the rows below it grow or shrink, which can take the caret's line off screen.
    SendScintilla(SCI_SCROLLCARET);
}

void EditBox::applyWrap(bool wrap)
{
    // Chinese has no spaces to break at, so wrap at any character.
    setWrapMode(wrap ? WrapCharacter : WrapNone);
    // QScintilla keeps every line's layout while wrapping is on; on a large file that holds hundreds of
    // megabytes and makes each lookup walk the whole cache. The lines on screen are all that is needed.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
}

// Whatever the user does to the text waits for a replacement under way to be all in: the replacements'
// places were measured in the text before it.
void EditBox::keyPressEvent(QKeyEvent* event)
{
    settleReplacing();
    if (m_events) {
        const auto key = static_cast<Qt::Key>(event->key());
        m_events->OnEditKeyDown(key);
        // The keypad's flag is dropped, so that Ctrl and the keypad's minus is Ctrl and minus.
        const Qt::KeyboardModifiers held = event->modifiers()
            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (held.testFlag(Qt::ControlModifier) && m_events->onEditKeyChord(key, held)) {
            event->accept();
            return;
        }
    }
    const int pressed = event->key() | (event->modifiers() & ~Qt::KeypadModifier).toInt();
    for (const auto& [key, message] : m_undoKeys) {
        if (key == pressed) {
            runUndoCommand(message);
            event->accept();
            return;
        }
    }
    QsciScintilla::keyPressEvent(event);
}

void EditBox::focusInEvent(QFocusEvent* event)
{
    SendScintilla(SCI_HIDESELECTION, 0UL);
    QsciScintilla::focusInEvent(event);
}

QMimeData* EditBox::toMimeData(const QByteArray& text, bool rectangular) const
{
    // A rectangular selection carries a marker that only QScintilla's own copy adds.
    if (rectangular)
        return QsciScintilla::toMimeData(text, rectangular);
    return new ClipboardText(text);
}

void EditBox::inputMethodEvent(QInputMethodEvent* event)
{
    settleReplacing();
    QsciScintilla::inputMethodEvent(event);
}

void EditBox::mousePressEvent(QMouseEvent* event)
{
    settleReplacing();
    QsciScintilla::mousePressEvent(event);
}

void EditBox::contextMenuEvent(QContextMenuEvent* event)
{
    settleReplacing();
    // The program's own menu, in Chinese, takes the place of QScintilla's English one.
    if (m_events)
        m_events->onEditContextMenu(event->globalPos());
    event->accept();
}

void EditBox::wheelEvent(QWheelEvent* event)
{
    // QScintilla zooms with Ctrl and the wheel as well, but leaves the caret's line where the new size puts
    // it; with Ctrl held, the wheel is the program's.
    const Qt::KeyboardModifiers held = event->modifiers();
    if (!held.testFlag(Qt::ControlModifier)) {
        QsciScintilla::wheelEvent(event);
        return;
    }
    // A notch of a wheel is 120; a touchpad or a fine wheel sends it in smaller parts, which add up to a notch.
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    m_wheelDelta += event->angleDelta().y();
    for (; m_wheelDelta >= notch; m_wheelDelta -= notch) {
        if (m_events)
            m_events->onEditWheelNotch(WheelTurn::Away, held);
    }
    for (; m_wheelDelta <= -notch; m_wheelDelta += notch) {
        if (m_events)
            m_events->onEditWheelNotch(WheelTurn::Towards, held);
    }
    event->accept();
}

QString EditBox::droppedFile(const QMimeData& data)
{
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

void EditBox::reportDroppedFile(const QString& path)
{
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (m_events)
                m_events->onFileDropped(path);
        },
        Qt::QueuedConnection);
}

void EditBox::dropEvent(QDropEvent* event)
{
    settleReplacing();
    // A file is opened, not written into the text as its name; dragged text goes in as QScintilla puts it.
    const QString path = droppedFile(*event->mimeData());
    if (path.isEmpty()) {
        QsciScintilla::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    reportDroppedFile(path);
}

void EditBox::focusOutEvent(QFocusEvent* event)
{
    SendScintilla(SCI_HIDESELECTION, 1UL);
    QsciScintilla::focusOutEvent(event);
}
