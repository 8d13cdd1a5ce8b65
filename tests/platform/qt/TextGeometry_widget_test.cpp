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
} // namespace
