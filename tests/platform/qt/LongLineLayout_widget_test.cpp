#include "ShownPixels.h"
#include "platform/RawByte.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "ui/FormLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
long sci(EditBox& box, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return box.SendScintilla(message, wParam, lParam);
}

// One line of at least the given size, long enough to be laid out again only from an edit on, mixing what
// is measured differently: hanzi, words between spaces and a combining accent, then a stretch of Arabic
// letters that join and are shaped, with no space to cut them at; together long enough to be measured in
// pieces. Runs of these end at a tab, whose width depends on where it stands, a control character and a
// stray byte, drawn as boxes.
enum class Arabic { with, without };

QByteArray longLine(qsizetype size, Arabic arabic = Arabic::with)
{
    char rawByte[RawByte::utf8Length];
    RawByte::put(0xE4, rawByte);
    QByteArray run = QStringLiteral("中文排版测试，长行里的字。AVAVA To fi cafe\u0301 word ").repeated(4).toUtf8();
    if (arabic == Arabic::with)
        run += QStringLiteral("\u0628\u064A\u062A").repeated(60).toUtf8();
    const QByteArray boxes = "\t\x1B" + QByteArray(rawByte, RawByte::utf8Length);
    QByteArray line;
    while (line.size() < size)
        line += run + boxes;
    return line;
}

void load(EditBox& box, const QByteArray& text, ScrollBarMode mode)
{
    box.applyScrollBarMode(mode);
    box.beginLoad(text.size());
    box.appendText(text);
    box.endLoad();
    // Drawn the same whether or not the window has the focus, and whenever the caret would blink. A caret
    // style would not do: the editor sets its own style again when it is enabled.
    sci(box, QsciScintillaBase::SCI_SETCARETWIDTH, 0);
    box.viewport()->repaint();
    // The scroll bar the text brings narrows the view, and the line is wrapped again for it.
    QCoreApplication::processEvents();
    box.viewport()->repaint();
}

struct Window {
    MainWindow window{FormLayout::mainWindow()};
    EditBox& box = *window.editBox();
    Window()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// Where a text puts its characters: the wrap rows and the point of every 97th byte and of every byte around
// the place of an edit, with the view scrolled to the same top line and offset.
std::vector<long> placesOf(EditBox& box, long around)
{
    std::vector<long> places{sci(box, QsciScintillaBase::SCI_WRAPCOUNT, 0)};
    const long length = sci(box, QsciScintillaBase::SCI_GETLENGTH);
    for (long position = 0; position <= length; position += (std::abs(position - around) < 1'500 ? 1 : 97)) {
        places.push_back(sci(box, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
        places.push_back(sci(box, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
    }
    return places;
}

struct LongLineEdit {
    const char* name;
    double place;
    std::function<void(EditBox&)> keys;
};

void typeTwice(EditBox& box)
{
    QKeyEvent hanzi(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("字"));
    QApplication::sendEvent(&box, &hanzi);
    box.viewport()->repaint();
    QTest::keyClicks(&box, QStringLiteral("a"));
}

void press(EditBox& box, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(&box, key, modifiers);
        box.viewport()->repaint();
    }
}

// The edited box shows its text as the same text shows when laid out afresh: the same wrap rows, every
// character in the same place, the same pixels.
void expectLaidOutAsAFreshLine(EditBox& edited, ScrollBarMode mode, long around)
{
    Window fresh;
    load(fresh.box, edited.textView().toByteArray(), mode);
    const long top = sci(edited, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    sci(fresh.box, QsciScintillaBase::SCI_SETEMPTYSELECTION,
        static_cast<unsigned long>(sci(edited, QsciScintillaBase::SCI_GETCURRENTPOS)));
    sci(fresh.box, QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top));
    sci(fresh.box, QsciScintillaBase::SCI_SETXOFFSET,
        static_cast<unsigned long>(sci(edited, QsciScintillaBase::SCI_GETXOFFSET)));
    ASSERT_EQ(sci(fresh.box, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), top);

    EXPECT_EQ(placesOf(edited, around), placesOf(fresh.box, around));
    EXPECT_EQ(edited.viewport()->grab().toImage(), fresh.box.viewport()->grab().toImage());
}

void goTo(EditBox& box, long position)
{
    const long caret = sci(box, QsciScintillaBase::SCI_POSITIONBEFORE, static_cast<unsigned long>(position + 1));
    sci(box, QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    box.viewport()->repaint();
}

// A long line is laid out again after an edit only from before the edit on, and must come out as if laid
// out whole.
TEST(EditBoxLongLine, EditedLineIsLaidOutAsAFreshOne)
{
    QApplication::clipboard()->setText(QStringLiteral("粘贴\tAV Wa\u0301"));
    const std::vector<LongLineEdit> rows{
        {"typed-at-start", 0, typeTwice},
        {"typed-in-middle", 0.5, typeTwice},
        {"typed-at-end", 1, typeTwice},
        {"backspace-in-middle", 0.5, [](EditBox& box) { press(box, Qt::Key_Backspace, 3); }},
        {"backspace-at-end", 1, [](EditBox& box) { press(box, Qt::Key_Backspace, 3); }},
        {"delete-at-start", 0, [](EditBox& box) { press(box, Qt::Key_Delete, 2); }},
        {"delete-in-middle", 0.5, [](EditBox& box) { press(box, Qt::Key_Delete, 2); }},
        {"paste-in-middle", 0.5, [](EditBox& box) { press(box, Qt::Key_V, 2, Qt::ControlModifier); }},
        {"paste-at-end", 1, [](EditBox& box) { press(box, Qt::Key_V, 1, Qt::ControlModifier); }},
        {"paste-then-undo", 0.5, [](EditBox& box) {
             press(box, Qt::Key_V, 1, Qt::ControlModifier);
             press(box, Qt::Key_Z, 1, Qt::ControlModifier);
         }},
    };
    const QByteArray line = longLine(300'000);
    for (const ScrollBarMode mode : {ScrollBarMode::VerticalOnly, ScrollBarMode::Both}) {
        for (const LongLineEdit& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (mode == ScrollBarMode::Both ? " unwrapped" : " wrapped"));
            Window edited;
            load(edited.box, line, mode);
            goTo(edited.box, static_cast<long>(row.place * double(line.size())));
            row.keys(edited.box);
            edited.box.viewport()->repaint();
            expectLaidOutAsAFreshLine(edited.box, mode, sci(edited.box, QsciScintillaBase::SCI_GETCURRENTPOS));
        }
    }
}

// A long line's rows break where those of a short line of the same text break.
void expectWrappedAsAShortLine(const QByteArray& start)
{
    ASSERT_LT(start.size(), 64 * 1024) << "short enough to be stepped over";
    Window shortLine;
    load(shortLine.box, start, ScrollBarMode::VerticalOnly);
    Window longLine;
    load(longLine.box, start + start, ScrollBarMode::VerticalOnly);

    // Every byte before the short line's last row, which ends with its text.
    const long lastRowTop = sci(shortLine.box, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, start.size());
    ASSERT_GT(sci(shortLine.box, QsciScintillaBase::SCI_WRAPCOUNT, 0), 100);
    std::vector<long> shortPlaces;
    std::vector<long> longPlaces;
    for (long position = 0; sci(shortLine.box, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position) < lastRowTop;
         ++position) {
        for (const auto& [box, places] : {std::pair{&shortLine.box, &shortPlaces}, {&longLine.box, &longPlaces}}) {
            places->push_back(sci(*box, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
            places->push_back(sci(*box, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
        }
    }
    EXPECT_EQ(shortPlaces, longPlaces);
}

// A long line is wrapped row by row by search rather than by stepping over every character, which a short
// line still does, unless shaped text in it goes right to left.
TEST(EditBoxLongLine, LongLineWrapsWhereAShortOneDoes)
{
    for (const Arabic arabic : {Arabic::without, Arabic::with}) {
        SCOPED_TRACE(arabic == Arabic::with ? "with Arabic" : "without Arabic");
        expectWrappedAsAShortLine(longLine(60'000, arabic));
    }
}

// Without wrapping, the horizontal scroll bar reaches the end of a line of hundreds of thousands of pixels,
// and no further once a short text is loaded.
TEST(EditBoxLongLine, ScrollBarReachesTheEndOfAnUnwrappedLine)
{
    Window window;
    load(window.box, longLine(300'000), ScrollBarMode::Both);
    const long end = sci(window.box, QsciScintillaBase::SCI_GETLENGTH);
    const long width = sci(window.box, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, end) -
                       sci(window.box, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 0);
    QScrollBar& bar = *window.box.horizontalScrollBar();
    // The scroll bar is widened a moment after the line is first drawn.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.maximum() + window.box.viewport()->width() >= width; }, 2'000));
    bar.setValue(bar.maximum());
    window.box.viewport()->repaint();
    const long x = sci(window.box, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, end);
    EXPECT_GE(x, 0);
    EXPECT_LE(x, window.box.viewport()->width());

    // A short text loaded next does not scroll on into emptiness.
    load(window.box, "short", ScrollBarMode::Both);
    EXPECT_LT(bar.maximum(), width / 100);
}

// The caret of a wrapped long line blinks on the screen, on its own row: a blink redraws the rows around the
// caret, not all the rows of its line.
TEST(EditBoxLongLine, CaretBlinksOnItsRow)
{
    Window window;
    load(window.box, longLine(300'000), ScrollBarMode::VerticalOnly);
    goTo(window.box, 150'000);
    // The edit box stands as the form places it, wider than the window, which shows only the left part of
    // each row: the caret is moved back along its row to where the window shows it.
    const int shownWidth = shownPixels(window.window, window.box).width();
    const auto caretX = [&] {
        const long position = sci(window.box, QsciScintillaBase::SCI_GETCURRENTPOS);
        return sci(window.box, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position);
    };
    while (caretX() > shownWidth - 20)
        sci(window.box, QsciScintillaBase::SCI_CHARLEFT);
    sci(window.box, QsciScintillaBase::SCI_SETCARETWIDTH, 3);
    sci(window.box, QsciScintillaBase::SCI_SETCARETPERIOD, 40);
    window.box.setFocus();
    window.box.viewport()->repaint();
    const long caret = sci(window.box, QsciScintillaBase::SCI_GETCURRENTPOS);
    const long rowTop = sci(window.box, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, caret);
    const long rowHeight = sci(window.box, QsciScintillaBase::SCI_TEXTHEIGHT, 0);
    ASSERT_GT(rowTop, rowHeight) << "the caret is below the line's first row";

    // Each blink shows or hides the caret, and only the pixels of its row change.
    int changes = 0;
    QImage last = shownPixels(window.window, window.box);
    const bool blinked = QTest::qWaitFor([&] {
        const QImage now = shownPixels(window.window, window.box);
        if (now != last) {
            ++changes;
            for (int y = 0; y < now.height(); ++y) {
                const bool rowChanged = std::memcmp(now.constScanLine(y), last.constScanLine(y),
                                                    static_cast<size_t>(now.bytesPerLine())) != 0;
                // Give or take a pixel: the point of a position and the shown pixels may differ by the frame.
                if (rowChanged) {
                    EXPECT_TRUE(y >= rowTop - 1 && y <= rowTop + rowHeight)
                        << "pixel row " << y << " changed; the caret's row starts at " << rowTop;
                }
            }
            last = now;
        }
        return changes >= 2;
    }, 3'000);
    EXPECT_TRUE(blinked) << "the caret blinks: " << changes << " changes seen";
}

// Where the layout is taken up again depends on where the pieces it was measured in start, and on how far
// the run they cut goes on. Typed at every 23rd byte of a stretch longer than a run, one of the places is
// near each kind of piece.
TEST(EditBoxLongLine, TypingAnywhereInARunLaysOutAsAFreshLine)
{
    const QByteArray line = longLine(70'000);
    for (long place = 40'000; place < 40'000 + 700; place += 23) {
        SCOPED_TRACE(place);
        Window edited;
        load(edited.box, line, ScrollBarMode::VerticalOnly);
        goTo(edited.box, place);
        QTest::keyClicks(&edited.box, QStringLiteral("a"));
        edited.box.viewport()->repaint();
        expectLaidOutAsAFreshLine(edited.box, ScrollBarMode::VerticalOnly, place);
    }
}
} // namespace
