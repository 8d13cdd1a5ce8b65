#include "ShownPixels.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "ui/FormLayout.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
long sci(EditBox& box, unsigned int message, unsigned long wParam = 0)
{
    return box.SendScintilla(message, wParam, 0L);
}

// Runs the event loop, in which Scintilla wraps, until done() or a minute has passed.
bool waitUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(60'000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

// As the file decoder hands its text over: a mebibyte at a time.
void appendInPieces(EditBox& box, const QByteArray& text)
{
    constexpr qsizetype piece = qsizetype(1) << 20;
    for (qsizetype start = 0; start < text.size(); start += piece)
        box.appendText(QByteArrayView(text).sliced(start, std::min(piece, text.size() - start)));
}

// Shows the window and loads text into its edit box as a file is loaded, and paints it.
EditBox& showLoaded(MainWindow& window, const QByteArray& text)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    EditBox& box = *window.editBox();
    box.beginLoad(text.size());
    appendInPieces(box, text);
    box.endLoad();
    box.viewport()->repaint();
    return box;
}

bool lastLineOnScreen(EditBox& box)
{
    const long lastLine = sci(box, QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    const long shownAt = sci(box, QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(lastLine));
    const long top = sci(box, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    return shownAt >= top && shownAt < top + sci(box, QsciScintillaBase::SCI_LINESONSCREEN);
}

// Runs the event loop until the text's last display line has stayed the same for a while: idle time has
// wrapped what it wraps and estimated the rest.
void waitUntilRowsSettle(EditBox& box)
{
    const auto rows = [&box] {
        const long lastLine = sci(box, QsciScintillaBase::SCI_GETLINECOUNT) - 1;
        return sci(box, QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(lastLine))
            + sci(box, QsciScintillaBase::SCI_WRAPCOUNT, static_cast<unsigned long>(lastLine));
    };
    long settled = rows();
    int stillFor = 0;
    ASSERT_TRUE(waitUntil([&] {
        const long now = rows();
        stillFor = now == settled ? stillFor + 1 : 0;
        settled = now;
        return stillFor >= 40;
    }));
}

// After a large text opens, idle time wraps only the lines near the view. Ctrl+End right away wraps the end
// of the text, so that it answers at once, and the end stays in view while the heights of the lines between
// are estimated.
TEST(EditBoxLongText, CtrlEndRightAfterOpeningShowsTheEndAndKeepsItThere)
{
    constexpr int paragraphs = 3000;
    MainWindow window(FormLayout::mainWindow());
    EditBox& box = showLoaded(window, (QString(300, QChar(0x4E2D)).toUtf8() + "\r\n").repeated(paragraphs));
    ASSERT_GT(sci(box, QsciScintillaBase::SCI_WRAPCOUNT, 0), 1);

    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    box.viewport()->repaint();
    EXPECT_TRUE(lastLineOnScreen(box));

    waitUntilRowsSettle(box);
    box.viewport()->repaint();
    EXPECT_GT(sci(box, QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, paragraphs / 2), paragraphs / 2)
        << "the lines between are counted with their estimated rows";
    EXPECT_TRUE(lastLineOnScreen(box));
    EXPECT_EQ(sci(box, QsciScintillaBase::SCI_GETCURRENTPOS), box.textView().size());
}

struct EstimateRow {
    const char* name;
    bool narrowed;
};

// The lines nobody has looked at yet are not wrapped, but the scroll bar still spans about as many rows as
// the whole text wrapped takes, for a mix of paragraphs, short lines of ASCII and empty lines; also once the
// window has been made narrower, which makes every line wrap anew.
TEST(EditBoxLongText, RowsOfLinesNotYetWrappedAreEstimatedFromTheirLength)
{
    QByteArray text;
    for (int i = 0; i < 6000; ++i) {
        switch (i % 4) {
        case 0: text += QString(40 + (i * 37) % 700, QChar(0x6587 + i % 50)).toUtf8(); break;
        case 1: text += QByteArray("log entry ").repeated(1 + i % 13); break;
        case 2: break;
        default: text += QString(5 + i % 30, QChar(0x4E2D)).toUtf8() + " ascii " + QByteArray::number(i); break;
        }
        text += "\r\n";
    }
    const std::vector<EstimateRow> rows{{"as-opened", false}, {"narrowed", true}};
    for (const EstimateRow& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow window(FormLayout::mainWindow());
        EditBox& box = showLoaded(window, text);
        waitUntilRowsSettle(box);
        if (row.narrowed) {
            const int widthBefore = box.width();
            box.resize(widthBefore / 2, box.height());
            ASSERT_LT(box.width(), widthBefore);
            waitUntilRowsSettle(box);
        }

        const long lastLine = sci(box, QsciScintillaBase::SCI_GETLINECOUNT) - 1;
        const auto totalRows = [&box, lastLine] {
            return sci(box, QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(lastLine)) + 1;
        };
        const long estimated = totalRows();
        // Making the last line visible wraps every line.
        box.SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLE, static_cast<unsigned long>(lastLine));
        const long wrapped = totalRows();
        ASSERT_GT(wrapped, lastLine * 2) << "most lines wrap";
        EXPECT_NEAR(static_cast<double>(estimated) / static_cast<double>(wrapped), 1.0, 0.1)
            << estimated << " rows against " << wrapped;
    }
}
enum class CaretPlace { ClickedLowerDown, AtTheEnd };

struct StillViewRow {
    const char* name;
    CaretPlace place;
    Qt::Key key;
};

// A caret key that leaves the caret on screen does not scroll, also while the text is still being wrapped in
// idle time and the lines above the top of the window are not wrapped yet.
TEST(EditBoxLongText, CaretKeyWhileWrappingKeepsTheViewStill)
{
    const std::vector<StillViewRow> rows{
        {"right-after-a-click", CaretPlace::ClickedLowerDown, Qt::Key_Right},
        {"down-after-a-click", CaretPlace::ClickedLowerDown, Qt::Key_Down},
        {"up-after-ctrl-end", CaretPlace::AtTheEnd, Qt::Key_Up},
    };
    const QByteArray paragraph = QString(300, QChar(0x4E2D)).toUtf8() + "\r\n";
    constexpr int paragraphs = 20'000;
    const QByteArray text = paragraph.repeated(paragraphs);
    for (const StillViewRow& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow window(FormLayout::mainWindow());
        EditBox& box = showLoaded(window, text);
        // No event is taken from here on, so idle wrapping stays near the start of the text.
        if (row.place == CaretPlace::ClickedLowerDown) {
            box.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(paragraphs / 2));
            box.viewport()->repaint();
            QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.viewport()->rect().center());
        } else {
            QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        }
        box.viewport()->repaint();
        const auto shownAt = [&box](long line) {
            return sci(box, QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
        };
        ASSERT_EQ(shownAt(paragraphs / 4 + 1) - shownAt(paragraphs / 4), 1) << "wrapping has ended";
        const long topLeft = sci(box, QsciScintillaBase::SCI_POSITIONFROMPOINT);

        QTest::keyClick(&box, row.key);
        box.viewport()->repaint();
        EXPECT_EQ(sci(box, QsciScintillaBase::SCI_POSITIONFROMPOINT), topLeft);
    }
}
struct BreakRow {
    const char* name;
    QByteArray line;
};

// Wrapping at any character must still break between characters, also where the bytes are not UTF-8: a
// break inside a character would draw its halves as two invalid bytes.
TEST(EditBoxLongText, WrappedLinesBreakOnlyBetweenCharacters)
{
    const QByteArray hanzi = QStringLiteral("汉字排版测试中文，标点。").toUtf8();
    const std::vector<BreakRow> rows{
        {"hanzi", hanzi.repeated(20)},
        {"hanzi-and-ascii", (hanzi + "ASCII text 123 ").repeated(20)},
        {"four-byte-characters", QStringLiteral("表情😀符号𠀀").toUtf8().repeated(30)},
        {"invalid-bytes", (hanzi + "\xe4\xb8" + "a\x80\xbf" + "\xff\xfe").repeated(20)},
    };
    for (const BreakRow& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow window(FormLayout::mainWindow());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EditBox& box = *window.editBox();
        box.resize(160, box.height());
        box.beginLoad(row.line.size());
        box.appendText(row.line);
        box.endLoad();
        box.viewport()->repaint();
        ASSERT_GT(sci(box, QsciScintillaBase::SCI_WRAPCOUNT, 0), 3);

        long previousY = sci(box, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0);
        int breaks = 0;
        for (long position = 1; position < row.line.size(); ++position) {
            const long y = box.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position);
            if (y == previousY)
                continue;
            ++breaks;
            previousY = y;
            const long after = sci(box, QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
            EXPECT_EQ(sci(box, QsciScintillaBase::SCI_POSITIONBEFORE, static_cast<unsigned long>(after)), position)
                << "break at byte " << position;
        }
        EXPECT_EQ(breaks + 1, sci(box, QsciScintillaBase::SCI_WRAPCOUNT, 0));
    }
}
struct OpeningRow {
    const char* name;
    int lines;
};

// A file opened after another is shown from its start, wherever the caret and the view were before; a large
// one too, whose first screen is shown before the rest of it is in.
TEST(EditBoxLongText, OpeningAFileShowsItFromItsStart)
{
    const std::vector<OpeningRow> rows{{"small", 200}, {"large", 800}};
    for (const OpeningRow& row : rows) {
    SCOPED_TRACE(row.name);
    MainWindow window(FormLayout::mainWindow());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EditBox& box = *window.editBox();
    box.applyScrollBarMode(ScrollBarMode::Both);
    const QByteArray text = (QString(2000, QChar(0x6587)).toUtf8() + "\r\n").repeated(row.lines);
    for (int file = 0; file < 2; ++file) {
        SCOPED_TRACE(file);
        box.beginLoad(text.size());
        appendInPieces(box, text);
        box.endLoad();
        box.viewport()->repaint();
        EXPECT_EQ(sci(box, QsciScintillaBase::SCI_GETCURRENTPOS), 0);
        EXPECT_EQ(sci(box, QsciScintillaBase::SCI_GETANCHOR), 0);
        EXPECT_EQ(sci(box, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0);
        EXPECT_EQ(sci(box, QsciScintillaBase::SCI_GETXOFFSET), 0);
        // Where the first file leaves the view and the caret, for the second to start from.
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_GT(sci(box, QsciScintillaBase::SCI_GETXOFFSET), 0);
    }
    }
}

// A large text takes a good part of a second to go in. Its first screen is on screen before the rest is in,
// looking as it does once all of it is in: wrapped or not, from its start, whatever its lines are like.
struct FirstScreenCase {
    const char* name;
    ScrollBarMode mode;
    QByteArray text;
};

TEST(EditBoxLongText, FirstScreenOfALargeTextIsShownBeforeTheRestIsIn)
{
    const FirstScreenCase cases[]{
        {"a paragraph, then short lines", ScrollBarMode::VerticalOnly,
         QString(400, QChar(0x4E2D)).toUtf8() + "\r\n" + QByteArray("short line 行\r\n").repeated(400'000)},
        {"one line", ScrollBarMode::VerticalOnly, QByteArray("中文和 ASCII words ").repeated(200'000)},
        {"long lines, not wrapped", ScrollBarMode::Both,
         (QByteArray("x").repeated(1'000) + "中" + QByteArray("y").repeated(1'000) + "\n").repeated(2'500)},
    };
    for (const FirstScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow window(FormLayout::mainWindow());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EditBox& box = *window.editBox();
        box.applyScrollBarMode(c.mode);
        // A caret that does not blink is drawn alike in both pictures.
        box.SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0UL);

        long lengthWhenShown = -1;
        QImage shownEarly;
        QObject::connect(&box, &EditBox::firstScreenShown, &box, [&] {
            lengthWhenShown = sci(box, QsciScintillaBase::SCI_GETLENGTH);
            shownEarly = shownPixels(window, box);
        });
        box.beginLoad(c.text.size());
        appendInPieces(box, c.text);
        box.endLoad();
        box.viewport()->repaint();

        EXPECT_GT(lengthWhenShown, 0);
        EXPECT_LT(lengthWhenShown, c.text.size());
        EXPECT_EQ(box.textView(), QByteArrayView(c.text));
        EXPECT_EQ(shownEarly, shownPixels(window, box));
    }
}
} // namespace
