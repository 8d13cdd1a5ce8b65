#include "platform/FormNames.h"
#include "tests/ProgramOnFakes.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct ReloadRow {
    const char* name;
    // Whether a Save of the opened file switched autosave on before the association.
    bool autosaveOn;
    std::function<void(ProgramOnFakes&)> afterReload;
};

// The association shows the command-line file X again. It once left CurrentFileName naming the
// file opened since, A, so F3 and autosave wrote X's text over A.
TEST(AssociationReload, TheShownFileIsTheDocumentAsAtStartUp)
{
    const ReloadRow rows[] = {
        {"f3-asks-where-to-save", false,
         [](ProgramOnFakes& app) {
             app.gui.fileDialogAnswers.push_back(std::nullopt);
             app.gui.pressKey(Qt::Key_F3);
         }},
        {"autosave-writes-nothing", true,
         [](ProgramOnFakes& app) {
             app.gui.typeText(QStringLiteral("新"));
             app.gui.fireTimer(Form::时钟2);
         }},
    };
    for (const ReloadRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramOnFakes app;
        const QString x = app.file(QStringLiteral("x.txt"), "xxx");
        const QString a = app.file(QStringLiteral("a.txt"), "aaa");
        app.system.arguments = {x};
        app.gui.showWindow();
        app.open(a);
        if (row.autosaveOn)
            app.gui.pressKey(Qt::Key_F3);
        app.showButtonBar();
        app.gui.messageBoxAnswers = {MessageBoxResult::Yes, MessageBoxResult::Ok};
        app.gui.clickButton(Form::按钮5);
        ASSERT_EQ(app.gui.editorString(), "xxx");
        app.gui.fileDialogRuns.clear();

        row.afterReload(app);

        EXPECT_EQ(app.system.fileBytes(a), "aaa");
        EXPECT_EQ(app.program.document().currentFileName().toStdString(), "");
        EXPECT_EQ(app.gui.windowTitle().toStdString(), ("Vantello - " + x).toStdString());
        EXPECT_EQ(app.gui.dialogFileName().toStdString(), x.toStdString());
        if (!row.autosaveOn) {
            ASSERT_EQ(app.gui.fileDialogRuns.size(), 1u);
            EXPECT_EQ(app.gui.fileDialogRuns[0].kind, FileDialogKind::Save);
            EXPECT_EQ(app.gui.fileDialogRuns[0].startFileName.toStdString(), x.toStdString());
        }
    }
}
} // namespace
