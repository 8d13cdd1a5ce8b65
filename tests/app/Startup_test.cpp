#include "platform/FormNames.h"
#include "tests/ProgramOnFakes.h"

#include <gtest/gtest.h>

namespace {

struct StartCase {
    const char* name;
    // Files in the program's private folder, given on the command line in this order.
    QStringList argumentFiles;
    QByteArray expectedText;
};

TEST(Startup, CommandLineDecidesTitleTextAndDialogStart)
{
    const std::vector<StartCase> cases{
        {"no-argument", {}, {}},
        // GBK "中文" and a byte that is not GBK at all, which must survive as itself: in the edit box it is
        // the raw byte's character for FF, F4 8F BB BF.
        {"gbk-file-with-space-and-hanzi-in-name", {QStringLiteral("第一 file.txt")},
         "\xe4\xb8\xad\xe6\x96\x87 x\xf4\x8f\xbb\xbf"},
        {"two-arguments-only-first-loaded", {QStringLiteral("第一 file.txt"), QStringLiteral("second.txt")},
         "\xe4\xb8\xad\xe6\x96\x87 x\xf4\x8f\xbb\xbf"},
    };
    for (const StartCase& row : cases) {
        SCOPED_TRACE(row.name);
        ProgramOnFakes app;
        app.file(QStringLiteral("第一 file.txt"), "\xd6\xd0\xce\xc4 x\xff");
        app.file(QStringLiteral("second.txt"), "second");
        for (const QString& file : row.argumentFiles)
            app.system.arguments << app.system.pathOf(file);

        app.gui.showWindow();

        const QString expectedTitle = row.argumentFiles.isEmpty()
            ? QStringLiteral("Vantello")
            : QStringLiteral("Vantello - ") + app.system.arguments.constFirst();
        EXPECT_EQ(app.gui.windowTitle(), expectedTitle);
        EXPECT_EQ(app.gui.editorText(), row.expectedText);
        EXPECT_EQ(app.gui.fieldText(Form::编辑框4), QStringLiteral("1"));
        EXPECT_EQ(app.gui.trayTooltip, QStringLiteral("Vantello"));
        EXPECT_TRUE(app.gui.visualStyleApplied);
        EXPECT_TRUE(app.messages().empty());
        EXPECT_FALSE(app.gui.isEditorModified());
        // A later save still asks for a name, starting at the file given.
        EXPECT_EQ(app.program.document().currentFileName(), QString());
        EXPECT_EQ(app.gui.dialogFileName(), app.system.arguments.value(0));
    }
}

// Saved to another file, so the bytes must have come from the edit box, rebuilt by the codec.
TEST(Startup, FileGivenAtStartSavesByteForByte)
{
    // Bytes that no code page holds: they must reach the disk again exactly as they came.
    const QByteArray original("\xd6\xd0\r\n\x00\r\xff\x81", 8);
    ProgramOnFakes app;
    const QString path = app.file(QStringLiteral("raw.txt"), original);
    const QString copy = app.system.pathOf(QStringLiteral("copy.txt"));
    app.system.arguments << path;
    app.gui.showWindow();

    app.gui.fileDialogAnswers.push_back(copy);
    app.gui.pressKey(Qt::Key_F3);

    ASSERT_EQ(app.gui.fileDialogRuns.size(), 1u);
    EXPECT_EQ(app.gui.fileDialogRuns[0].startFileName, path);
    EXPECT_EQ(app.system.fileBytes(copy).toHex(' '), original.toHex(' '));
    EXPECT_EQ(app.system.fileBytes(path).toHex(' '), original.toHex(' '));
    EXPECT_EQ(app.gui.windowTitle(), QStringLiteral("Vantello - ") + copy);
}
} // namespace
