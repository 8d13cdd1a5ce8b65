#include "app/Program.h"
#include "platform/FormNames.h"
#include "platform/fake/FakeGuiRuntime.h"
#include "platform/fake/FakeSystemServices.h"
#include "ui/FormLayout.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct StartedProgram {
    FakeGuiRuntime gui{FormLayout::mainWindow()};
    FakeSystemServices system;
    PlatformServices platform{gui, system};
    Program program{platform};
};

struct ReloadRow {
    const char* name;
    // Whether a Save of the opened file switched autosave on before the association.
    bool autosaveOn;
    std::function<void(StartedProgram&)> afterReload;
};

// The association shows the command-line file X again. It once left CurrentFileName naming the
// file opened since, A, so F3 and autosave wrote X's text over A.
TEST(AssociationReload, TheShownFileIsTheDocumentAsAtStartUp)
{
    const ReloadRow rows[] = {
        {"f3-asks-where-to-save", false,
         [](StartedProgram& app) {
             app.gui.fileDialogAnswers.push_back(std::nullopt);
             app.program.OnEditKeyDown(Qt::Key_F3);
         }},
        {"autosave-writes-nothing", true,
         [](StartedProgram& app) {
             app.gui.typeText(QStringLiteral("新"));
             app.gui.fireTimer(Form::时钟2);
         }},
    };
    for (const ReloadRow& row : rows) {
        SCOPED_TRACE(row.name);
        StartedProgram app;
        const QString x = app.system.pathOf(QStringLiteral("x.txt"));
        const QString a = app.system.pathOf(QStringLiteral("a.txt"));
        app.system.putFile(x, "xxx");
        app.system.putFile(a, "aaa");
        app.system.arguments = {x};
        app.program.OnMainWindowCreated();
        app.gui.fileDialogAnswers.push_back(a);
        app.program.OnEditKeyDown(Qt::Key_F2);
        if (row.autosaveOn)
            app.program.OnEditKeyDown(Qt::Key_F3);
        app.program.OnEditKeyDown(Qt::Key_F5);
        app.gui.messageBoxAnswers = {MessageBoxResult::Yes};
        app.program.onButtonClicked(Form::按钮5);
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
