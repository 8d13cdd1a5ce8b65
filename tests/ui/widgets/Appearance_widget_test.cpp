/*
 * Opens the real main window over the Qt platform services, loads two lines of text into the
 * editor, and prints the font attributes Scintilla holds for styles 0 and 32, before and after a
 * font change. It asserts nothing: the two printed blocks are there to be compared by eye.
 */
#include "app/Program.h"
#include "platform/FormNames.h"
#include "platform/qt/QtGuiRuntime.h"
#include "platform/qt/QtSystemServices.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/MainWindow.h"

#include <QApplication>
#include <QFontDialog>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const char* const fileText = "第一行很长的中文文本，足够在窗口里折成好几行，"
                             "也足够让水平滚动条出现。第一行很长的中文文本，足够在窗口里折成好几行。\n"
                             "second line\n";

struct RealWindow {
    RealWindow()
    {
        gui.window().show();
        program.onMainWindowCreated();
        gui.beginEditorLoad(0);
        gui.appendEditorText(fileText);
        gui.endEditorLoad();
        // Handles the events queued by showing and loading, so that they are not still pending
        // when a test starts reading the editor.
        QApplication::processEvents();
    }
    EditBox& box() { return *gui.window().editBox(); }
    // Declaration order is construction order: platform takes gui and system, and program takes
    // platform, so each must come after what it is given.
    QtSystemServices system;
    QtGuiRuntime gui;
    PlatformServices platform{gui, system};
    Program program{platform};
};

// Asks twice: the call with a null pointer returns the name's length without its terminator, and
// the second fills a buffer of that size. The final NUL lands in the extra byte QByteArray keeps
// after its data.
QString styleFont(EditBox& box, int style)
{
    const auto which = static_cast<unsigned long>(style);
    QByteArray name(box.SendScintilla(QsciScintilla::SCI_STYLEGETFONT, which, static_cast<void*>(nullptr)), '\0');
    box.SendScintilla(QsciScintilla::SCI_STYLEGETFONT, which, static_cast<void*>(name.data()));
    return QString::fromUtf8(name);
}

TEST(Probe, Font)
{
    RealWindow app;
    for (unsigned long style : {0UL, 32UL}) {
        EditBox& b = app.box();
        // SCI_STYLEGETSIZEFRACTIONAL gives hundredths of a point, so 1050 would mean 10.5 points.
        printf("style %d font=%s size=%ld weight=%ld bold=%ld italic=%ld under=%ld\n", style,
               qPrintable(styleFont(b, int(style))), b.SendScintilla(QsciScintilla::SCI_STYLEGETSIZEFRACTIONAL, style),
               b.SendScintilla(QsciScintilla::SCI_STYLEGETWEIGHT, style),
               b.SendScintilla(QsciScintilla::SCI_STYLEGETBOLD, style),
               b.SendScintilla(QsciScintilla::SCI_STYLEGETITALIC, style),
               b.SendScintilla(QsciScintilla::SCI_STYLEGETUNDERLINE, style));
    }
    app.gui.setEditorFont(FontSpec{0, true, true, true, true, 16, QStringLiteral("DejaVu Serif")});
    for (unsigned long style : {0UL, 32UL}) {
        EditBox& b = app.box();
        printf("style %d font=%s size=%ld weight=%ld bold=%ld italic=%ld under=%ld\n", style,
               qPrintable(styleFont(b, int(style))), b.SendScintilla(QsciScintilla::SCI_STYLEGETSIZEFRACTIONAL, style),
               b.SendScintilla(QsciScintilla::SCI_STYLEGETWEIGHT, style),
               b.SendScintilla(QsciScintilla::SCI_STYLEGETBOLD, style),
               b.SendScintilla(QsciScintilla::SCI_STYLEGETITALIC, style),
               b.SendScintilla(QsciScintilla::SCI_STYLEGETUNDERLINE, style));
    }
}
} // namespace
