#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtGuiRuntime.h"
#include "ui/FormLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {
struct LineEndRow {
    const char* name;
    QByteArray loaded;
    QByteArray enterInserts;
};

// Enter ends a line the way the text's first line ends, so that editing a file never mixes its line ends.
TEST(EditBoxLineEnds, EnterEndsALineAsTheTextsFirstLineEnds)
{
    const std::vector<LineEndRow> rows{
        {"windows", "a\r\nb\nc", "\r\n"},
        {"unix", "a\nb\r\nc", "\n"},
        {"old-mac", "a\rb\r\n", "\r"},
        {"no-line-end-yet", "abc", "\r\n"},
        {"empty", "", "\r\n"},
    };
    for (const LineEndRow& row : rows) {
        SCOPED_TRACE(row.name);
        QtGuiRuntime gui{FormLayout::mainWindow()};
        EditBox& box = *gui.window().editBox();
        gui.beginEditorLoad(row.loaded.size());
        gui.appendEditorText(row.loaded);
        gui.endEditorLoad();
        box.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(box.textView(), row.loaded + row.enterInserts);
    }
}

// Pasted text keeps its own line ends, whatever the text around it uses: they are bytes the user chose.
TEST(EditBoxLineEnds, PasteKeepsTheLineEndsItBrings)
{
    QtGuiRuntime gui{FormLayout::mainWindow()};
    EditBox& box = *gui.window().editBox();
    const QByteArray loaded("x\r\n");
    gui.beginEditorLoad(loaded.size());
    gui.appendEditorText(loaded);
    gui.endEditorLoad();
    box.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::clipboard()->setText(QStringLiteral("一\n二\r\n三\r"));
    gui.runEditCommand(EditCommand::Paste);
    EXPECT_EQ(box.textView(), loaded + QStringLiteral("一\n二\r\n三\r").toUtf8());
    QApplication::clipboard()->clear();
}
} // namespace
