#include "ShownPixels.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/SongTypeface.h"
#include "ui/FormLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Ink in each pixel column of the image's rows [top, bottom): where glyphs were drawn, whatever their height.
std::vector<int> columnInk(const QImage& image, int top, int bottom)
{
    std::vector<int> ink(static_cast<std::size_t>(image.width()), 0);
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink[static_cast<std::size_t>(x)] += 255 - qGray(image.pixel(x, y));
    }
    return ink;
}

struct GeometryRow {
    const char* name;
    QString text;
    FontSpec font;
};

FontSpec boldItalic()
{
    FontSpec font;
    font.bold = true;
    font.italic = true;
    return font;
}

// Each character of these stands alone: it is drawn at the sum of the advances before it, unkerned, and the
// caret stops exactly there. Were the text measured one way and drawn another, the caret would sit inside
// glyphs and a click would land on the wrong character.
TEST(EditBoxText, CaretStopsAndGlyphsAreWhereTheAdvancesPutThem)
{
    const std::vector<GeometryRow> rows{
        {"hanzi", QStringLiteral("汉字排版测试中文"), {}},
        {"ascii-kerning-pairs", QStringLiteral("AVATAR To fi Wave, LTA yo."), {}},
        {"full-width", QStringLiteral("ＡＢＣ１２３，。！？（）"), {}},
        {"mixed", QStringLiteral("中文ABC，ｆｕｌｌ１２３。AV“引号”—…·列夫·托尔斯泰"), {}},
        {"mixed-bold-italic", QStringLiteral("中文ABC，ｆｕｌｌ１２３。AV“引号”—…"), boldItalic()},
    };
    // As at start-up: the Song face of Noto CJK stands in for 宋体 and holds every character here, so none
    // is drawn from a fallback face.
    mapSongTypeface();
    for (const GeometryRow& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow window(FormLayout::mainWindow());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EditBox& box = *window.editBox();
        box.applyFont(row.font);
        const QByteArray text = row.text.toUtf8() + "\n";
        box.beginLoad(text.size());
        box.appendText(text);
        box.endLoad();
        // The caret goes to the next line, so that it is not drawn among the glyphs.
        box.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);

        const QFont font(box.currentFont(), box.viewport());
        const QFontMetricsF metrics(font, box.viewport());
        const long x0 = box.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 0L);
        const int lineHeight = static_cast<int>(box.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
        // The expected line is drawn on a taller image, so that no glyph is cut wherever its baseline falls.
        QImage expected(box.viewport()->width(), 3 * lineHeight, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        double x = static_cast<double>(x0);
        qsizetype offset = 0;
        for (const QChar character : row.text) {
            EXPECT_NEAR(static_cast<double>(box.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL,
                                                              static_cast<long>(offset))),
                        x, 1.0)
                << "before " << QString(character).toStdString();
            painter.drawText(QPointF(x, lineHeight + metrics.ascent()), QString(character));
            x += metrics.horizontalAdvance(character);
            offset += QString(character).toUtf8().size();
        }
        painter.end();

        const QImage drawn = box.viewport()->grab().toImage();
        EXPECT_EQ(columnInk(drawn, 0, lineHeight), columnInk(expected, 0, expected.height()));
    }
}
} // namespace

namespace {
// The pixel columns in which two pictures of the same size differ.
std::vector<int> differingColumns(const QImage& a, const QImage& b)
{
    std::vector<int> columns;
    for (int x = 0; x < a.width(); ++x) {
        for (int y = 0; y < a.height(); ++y) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

// A selection that looks like no selection at all, so that a picture with it is the picture without it as long
// as every glyph stays where the text was measured; and a caret that is never drawn.
void selectionInTextColours(EditBox& box)
{
    box.SendScintilla(QsciScintillaBase::SCI_SETSELFORE, 1UL, QColor(Qt::black));
    box.SendScintilla(QsciScintillaBase::SCI_SETSELBACK, 1UL, QColor(Qt::white));
    box.SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE,
                      static_cast<unsigned long>(QsciScintillaBase::CARETSTYLE_INVISIBLE));
}

struct SplitRow {
    const char* name;
    QString line;
    ScrollBarMode mode;
    int xOffset;
    // The selection, in characters of the line.
    qsizetype from;
    qsizetype to;
};

// A line with a character that needs shaping, such as a combining accent, is measured partly by Qt's shaping,
// which kerns "AV". The edges of a selection cut the line into pieces drawn one by one; each piece must be drawn
// as the line was measured, or its glyphs move away from the caret stops and under the selection.
TEST(EditBoxText, SelectionEdgesInALineThatNeedsShapingMoveNoGlyph)
{
    const QString shaped = QStringLiteral("AVAVAVAVAVAVAVAVAVAVAV Te\u0301st AVAVAVAV");
    // Wider than the window, and still one segment of Scintilla's.
    const QString wide =
        QStringLiteral("AV").repeated(40) + QStringLiteral(" Te\u0301st ") + QStringLiteral("AV").repeated(20);
    const std::vector<SplitRow> rows{
        {"after-the-ninth-to-the-end", shaped, ScrollBarMode::Both, 0, 9, shaped.size()},
        {"inside-the-kerned-run", shaped, ScrollBarMode::Both, 0, 3, 16},
        {"around-the-accent", shaped, ScrollBarMode::Both, 0, 20, 30},
        {"scrolled-sideways", wide, ScrollBarMode::Both, 150, 50, wide.size()},
        {"wrapped-first-display-line", wide, ScrollBarMode::VerticalOnly, 0, 9, 20},
        {"wrapped-across-display-lines", wide, ScrollBarMode::VerticalOnly, 0, 60, 100},
    };
    mapSongTypeface();
    for (const SplitRow& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow window(FormLayout::mainWindow());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EditBox& box = *window.editBox();
        box.setFocus();
        ASSERT_TRUE(box.hasFocus());
        box.applyScrollBarMode(row.mode);
        selectionInTextColours(box);
        const QByteArray text = row.line.toUtf8() + "\n";
        box.beginLoad(text.size());
        box.appendText(text);
        box.endLoad();
        box.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>(row.xOffset));
        const QImage unselected = box.viewport()->grab().toImage();

        const auto byteOf = [&row](qsizetype character) { return row.line.first(character).toUtf8().size(); };
        box.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(byteOf(row.from)),
                          static_cast<long>(byteOf(row.to)));
        box.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>(row.xOffset));
        ASSERT_EQ(box.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), row.xOffset);
        EXPECT_EQ(differingColumns(box.viewport()->grab().toImage(), unselected), std::vector<int>{});
    }
}
} // namespace

namespace {
struct NamedRow {
    const char* name;
    QByteArray bytes;
};

// Control characters and bytes that are not UTF-8 are drawn as their names in a box ("NUL", "xFF"), at
// least two letters wide, never as a glyph of their own or as nothing.
TEST(EditBoxText, ControlsAndInvalidBytesAreDrawnAsTheirNames)
{
    const std::vector<NamedRow> rows{
        {"nul", QByteArray(1, '\0')},
        {"escape", "\x1b"},
        {"c1-next-line", "\xc2\x85"},
        {"lone-high-byte", "\xff"},
        {"cut-off-hanzi", "\xe4\xb8"},
        {"line-separator", "\xe2\x80\xa8"},
    };
    for (const NamedRow& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow window(FormLayout::mainWindow());
        EditBox& box = *window.editBox();
        const QByteArray text = "nn" + row.bytes + "n";
        box.beginLoad(text.size());
        box.appendText(text);
        box.endLoad();
        const auto x = [&box](qsizetype position) {
            return box.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(position));
        };
        const long letters = x(2) - x(0);
        EXPECT_GE(x(2 + row.bytes.size()) - x(2), letters);
    }
}

// Bytes drawn as their names are deleted, and only their line is drawn again: what the window then shows is
// what a fresh paint of the whole text shows, with no edge of a name's box left behind on the lines around.
TEST(EditBoxText, DeletedNamesLeaveNothingBehind)
{
    const std::vector<NamedRow> rows{
        {"hanzi-bytes-apart", "\xe4 \xb8 \xad"},
        {"cut-off-hanzi", "\xe4\xb8"},
        {"escape", "\x1b"},
    };
    mapSongTypeface();
    for (const NamedRow& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow window(FormLayout::mainWindow());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EditBox& box = *window.editBox();
        box.SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0UL);
        const QByteArray before = "first line\n";
        const QByteArray text = before + "ab" + row.bytes + "cd\nthird line\n";
        box.beginLoad(text.size());
        box.appendText(text);
        box.endLoad();
        box.viewport()->repaint();

        box.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(before.size() + 2),
                          static_cast<long>(row.bytes.size()));
        QCoreApplication::processEvents();
        const QImage shown = shownPixels(window, box);
        box.viewport()->repaint();
        EXPECT_EQ(differingColumns(shown, shownPixels(window, box)), std::vector<int>{});
    }
}
} // namespace
