#include "app/Program.h"
#include "platform/FormNames.h"
#include "platform/fake/FakeGuiRuntime.h"
#include "platform/fake/FakeSystemServices.h"
#include "ui/CommandMap.h"
#include "ui/FormLayout.h"
#include "ui/PopupMenus.h"

#include <gtest/gtest.h>

namespace {
struct StartedProgram {
    StartedProgram() { program.OnMainWindowCreated(); }
    FakeGuiRuntime gui{FormLayout::mainWindow()};
    FakeSystemServices system;
    PlatformServices platform{gui, system};
    Program program{platform};
};

TEST(CommandMap, EveryPopupItemIsBoundExactlyOnce)
{
    for (const PopupMenu& popup : PopupMenus::all()) {
        for (const QString& item : popup.items) {
            if (item.isEmpty())
                continue;
            int bindings = 0;
            for (const Binding& binding : CommandMap::bindings())
                bindings += binding.trigger == Trigger::MenuItem(item) ? 1 : 0;
            EXPECT_EQ(bindings, 1) << qPrintable(item);
        }
    }
}

struct PopupButtonCase {
    const char* name;
    QString button;
    Popup popup;
    QPoint expectedAt;
};

TEST(CommandMap, BarButtonsOpenTheirPopupsNextToTheMouse)
{
    const std::vector<PopupButtonCase> cases{
        {"file", Form::按钮1, Popup::File, {100, 60}},
        {"edit", Form::按钮9, Popup::Edit, {100, 60}},
        {"help-ten-to-the-right", Form::按钮4, Popup::Help, {110, 60}},
    };
    for (const PopupButtonCase& row : cases) {
        SCOPED_TRACE(row.name);
        StartedProgram app;
        app.gui.mouse = QPoint(100, 50);
        app.program.onButtonClicked(row.button);
        ASSERT_EQ(app.gui.popupsShown.size(), 1u);
        EXPECT_EQ(app.gui.popupsShown[0].popup, row.popup);
        EXPECT_EQ(app.gui.popupsShown[0].at, row.expectedAt);
    }
}

TEST(CommandMap, FunctionKeysReachTheirCommands)
{
    StartedProgram app;
    app.program.OnEditKeyDown(Qt::Key_F3); // F3 on an unnamed text asks where to save.
    ASSERT_EQ(app.gui.fileDialogRuns.size(), 1u);
    EXPECT_EQ(app.gui.fileDialogRuns[0].title, QStringLiteral("请输入欲保存到的文本文件名："));
    app.program.OnEditKeyDown(Qt::Key_F4); // F4 opens the font dialog.
    EXPECT_EQ(app.gui.fontDialogRuns, 1);
    app.program.OnEditKeyDown(Qt::Key_A); // An ordinary key runs nothing.
    EXPECT_EQ(app.gui.fileDialogRuns.size(), 1u);
    EXPECT_EQ(app.gui.fontDialogRuns, 1);
}
} // namespace
