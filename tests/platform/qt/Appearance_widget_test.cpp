#include "ProgramOnQt.h"
#include "platform/qt/EditBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The first line is far wider than the window, so it wraps or runs on behind the scroll bar.
const QByteArray fileText = QStringLiteral("第一行很长的中文文本，足够在窗口里折成好几行，也足够让水平滚动条出现。"
                                           "第一行很长的中文文本，足够在窗口里折成好几行。\nsecond line\n")
                                .toUtf8();

// The program with the text above in its edit box.
struct RealWindow : ProgramOnQt {
    RealWindow()
    {
        gui.beginEditorLoad(fileText.size());
        gui.appendEditorText(fileText);
        gui.endEditorLoad();
        QApplication::processEvents();
    }
    EditBox& box() { return *gui.window().editBox(); }
    long sci(unsigned int message, unsigned long wParam = 0, long lParam = 0)
    {
        return box().SendScintilla(message, wParam, lParam);
    }
};

// Without a lexer the text is drawn in style 0, which Scintilla copies from STYLE_DEFAULT.
constexpr unsigned long drawingStyles[]{QsciScintillaBase::STYLE_DEFAULT, 0};

struct DrawnFont {
    QString name;
    long hundredthsOfPoint;
    long weight;
    bool italic;
    bool underline;
    friend bool operator==(const DrawnFont&, const DrawnFont&) = default;
};

void PrintTo(const DrawnFont& font, std::ostream* out)
{
    *out << font.name.toStdString() << " size=" << font.hundredthsOfPoint << " weight=" << font.weight
         << " italic=" << font.italic << " underline=" << font.underline;
}

DrawnFont drawnFont(RealWindow& app, unsigned long style)
{
    EditBox& box = app.box();
    QByteArray name(box.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, static_cast<void*>(nullptr)), '\0');
    box.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, static_cast<void*>(name.data()));
    // QScintilla hands Scintilla the Qt weight negated, so that its own drawing code can tell it from a
    // Scintilla weight; the magnitude is what is drawn.
    return {QString::fromUtf8(name), app.sci(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, style),
            std::abs(app.sci(QsciScintillaBase::SCI_STYLEGETWEIGHT, style)),
            app.sci(QsciScintillaBase::SCI_STYLEGETITALIC, style) != 0,
            app.sci(QsciScintillaBase::SCI_STYLEGETUNDERLINE, style) != 0};
}

DrawnFont expectedFont(const FontSpec& font)
{
    return {font.name, font.size * 100L, font.bold ? QFont::Bold : QFont::Normal, font.italic, font.underline};
}

// Positions drawn with a strike-out line: those carrying any indicator drawn as INDIC_STRIKE.
long struckPositions(RealWindow& app)
{
    long struck = 0;
    const long length = app.sci(QsciScintillaBase::SCI_GETLENGTH);
    for (long position = 0; position < length; ++position) {
        const auto indicators = static_cast<unsigned long>(
            app.sci(QsciScintillaBase::SCI_INDICATORALLONFOR, static_cast<unsigned long>(position)));
        for (unsigned long indicator = 0; indicator < 32; ++indicator) {
            if ((indicators >> indicator & 1)
                && app.sci(QsciScintillaBase::SCI_INDICGETSTYLE, indicator) == QsciScintillaBase::INDIC_STRIKE) {
                ++struck;
                break;
            }
        }
    }
    return struck;
}

// Answers the font dialog the next command opens with `spec` and the colour named `colourName`, as a
// user picking them there would. The dialog offers a family's styles by name, so the row names the one
// that gives its weight and slant.
void answerFontDialog(const FontSpec& spec, const QString& styleName, const QString& colourName)
{
    QTimer::singleShot(0, [spec, styleName, colourName] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "no font dialog is open";
            if (modal)
                modal->close();
            return;
        }
        QFont font(spec.name, spec.size);
        font.setStyleName(styleName);
        font.setUnderline(spec.underline);
        font.setStrikeOut(spec.strikeout);
        dialog->setCurrentFont(font);
        if (auto* colours = dialog->findChild<QComboBox*>(QStringLiteral("colourCombo"))) {
            const int index = colours->findText(colourName);
            colours->setCurrentIndex(index);
            emit colours->activated(index);
        } else {
            ADD_FAILURE() << "the font dialog offers no colour";
        }
        dialog->accept();
    });
}

FontSpec oppositeOf(const FontSpec& font)
{
    const QString otherFamily = QStringLiteral("DejaVu Sans Mono");
    return {0, !font.bold, !font.italic, !font.underline, !font.strikeout, font.size + 3, otherFamily};
}

// Types text as key presses carrying characters, the way a keyboard or an input method's commit arrives.
void typeText(QWidget* widget, const QString& text)
{
    for (QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
    }
}

struct FontRow {
    const char* name;
    QString styleName;
    FontSpec font;
};

TEST(EditBoxFont, FontDialogChoiceIsTheFontTheTextIsDrawnIn)
{
    // Families every machine that builds this has: Noto CJK is the set-up's Song face, DejaVu comes with fontconfig.
    const std::vector<FontRow> rows{
        {"plain-cjk-serif", "Regular", {0, false, false, false, false, 12, QStringLiteral("Noto Serif CJK SC")}},
        {"bold-italic-latin", "Bold Italic", {0, true, true, false, false, 16, QStringLiteral("DejaVu Serif")}},
        {"italic-underline-small", "Italic", {0, false, true, true, false, 8, QStringLiteral("DejaVu Serif")}},
        {"plain-underline-latin", "Book", {0, false, false, true, false, 9, QStringLiteral("DejaVu Serif")}},
        {"bold-strikeout-cjk", "Bold", {0, true, false, false, true, 20, QStringLiteral("Noto Sans CJK SC")}},
        {"every-effect", "Bold Italic", {0, true, true, true, true, 11, QStringLiteral("DejaVu Serif")}},
    };
    const Colour picked{200, 30, 40};
    const Colour maroon{128, 0, 0};
    for (const FontRow& row : rows) {
        SCOPED_TRACE(row.name);
        RealWindow app;
        // Start from the opposite look and a picked colour: every attribute must change, the colour to
        // the one chosen in the font dialog.
        app.gui.setEditorFont(oppositeOf(row.font));
        app.gui.setEditorTextColour(picked);
        answerFontDialog(row.font, row.styleName, QStringLiteral("褐红色"));
        QTest::keyClick(&app.box(), Qt::Key_F4);
        for (unsigned long style : drawingStyles)
            EXPECT_EQ(drawnFont(app, style), expectedFont(row.font)) << "style " << style;
        // Scintilla keeps a colour as 0xBBGGRR.
        EXPECT_EQ(app.sci(QsciScintillaBase::SCI_STYLEGETFORE, 0), maroon.red | maroon.green << 8 | maroon.blue << 16);
        EXPECT_EQ(struckPositions(app), row.font.strikeout ? fileText.size() : 0);
        EXPECT_EQ(app.box().textView(), fileText);
        // A layout kept for every line of the document costs many times the file's size in memory.
        EXPECT_EQ(app.sci(QsciScintillaBase::SCI_GETLAYOUTCACHE), QsciScintillaBase::SC_CACHE_PAGE);
    }
}

// Fontconfig maps 宋体 to the Song face only by that name, so it must reach Scintilla as written.
TEST(EditBoxFont, StartsInTheFormsSongTypeface)
{
    RealWindow app;
    const DrawnFont song{QStringLiteral("宋体"), 1050, QFont::Normal, false, false};
    for (unsigned long style : drawingStyles)
        EXPECT_EQ(drawnFont(app, style), song) << "style " << style;
}

TEST(EditBoxFont, StrikeoutFollowsEditsUntilSwitchedOff)
{
    RealWindow app;
    EditBox& box = app.box();
    FontSpec font;
    font.strikeout = true;
    app.gui.setEditorFont(font);
    box.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    typeText(&box, QStringLiteral("末尾z"));
    box.SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
    typeText(&box, QStringLiteral("a开头"));
    ASSERT_EQ(box.textView(), QStringLiteral("a开头").toUtf8() + fileText + QStringLiteral("末尾z").toUtf8());
    EXPECT_EQ(struckPositions(app), box.textView().size());

    font.strikeout = false;
    app.gui.setEditorFont(font);
    typeText(&box, QStringLiteral("又"));
    EXPECT_EQ(struckPositions(app), 0);
}

struct WrapRow {
    const char* name;
    QStringList items;
    bool wraps;
};

TEST(EditBoxWrap, WrapItemsDoWhatTheirNamesSayAndKeepTheText)
{
    const QString wrap = QStringLiteral("自动换行");
    const QString noWrap = QStringLiteral("取消自动换行");
    const std::vector<WrapRow> rows{
        {"wrap-at-start", {wrap}, true},
        {"no-wrap-at-start", {noWrap}, false},
        {"no-wrap-then-wrap", {noWrap, wrap}, true},
        {"wrap-then-no-wrap", {wrap, noWrap}, false},
    };
    for (const WrapRow& row : rows) {
        SCOPED_TRACE(row.name);
        RealWindow app;
        for (const QString& item : row.items)
            app.chooseMenuItem(item);
        QApplication::processEvents();
        EXPECT_EQ(app.sci(QsciScintillaBase::SCI_GETWRAPMODE) != QsciScintillaBase::SC_WRAP_NONE, row.wraps);
        EXPECT_EQ(app.sci(QsciScintillaBase::SCI_WRAPCOUNT, 0) > 1, row.wraps);
        EXPECT_EQ(app.sci(QsciScintillaBase::SCI_GETHSCROLLBAR) != 0, !row.wraps);
        EXPECT_EQ(app.box().horizontalScrollBar()->isVisible(), !row.wraps);
        EXPECT_EQ(app.box().textView(), fileText);
        // A layout kept for every line of the document costs many times the file's size in memory.
        EXPECT_EQ(app.sci(QsciScintillaBase::SCI_GETLAYOUTCACHE), QsciScintillaBase::SC_CACHE_PAGE);
    }
}
} // namespace
