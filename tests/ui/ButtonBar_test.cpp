/*
 * Checks how F5 and F6 show and hide the button bar and how the edit box is resized around it. A
 * row's steps run on a freshly started program; then the buttons, the edit box, the bar field and
 * the settings bytes are compared. F5 saves a height taken from the window's outer height, and F6
 * reads it back, so the settings file carries state from one key to the other. F6 falls back to
 * the client height when the saved one is missing, not a number or too tall.
 */
#include "document/GbkCodec.h"
#include "platform/FormNames.h"
#include "tests/ProgramOnFakes.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct StartedProgram : ProgramOnFakes {
    StartedProgram() { gui.showWindow(); }
};

struct BarCase {
    const char* name;
    std::function<void(StartedProgram&)> steps;
    bool buttonsVisible;
    QRect editBox;
    // The text of 编辑框4: empty while the bar is shown and "1" once F6 has hidden it.
    QString barField;
    QByteArray settingsFile;
};

// The fake window's client area is 417 x 424 inside a 463-pixel-high frame.
const QRect fullBox{1, -2, 417, 424};
// The bar pushes the top of the box to 17 and takes the same from its height: 424 - 17 = 407.
const QRect boxBelowBar{1, 17, 417, 407};
// F5 saves the outer height less 31: 463 - 31 = 432.
const QByteArray heightSaved = GbkCodec::toGbk(QStringLiteral("[窗口大小]\r\n现行状态=432\r\n"));

TEST(ButtonBar, ShowAndHideFollowTheBarField)
{
    const std::vector<BarCase> cases{
        {"f5-shows-bar-and-saves-height", [](StartedProgram& app) { app.gui.pressKey(Qt::Key_F5); }, true,
         boxBelowBar, QString(), heightSaved},
        {"f5-twice-second-only-reshows",
         [](StartedProgram& app) {
             app.gui.pressKey(Qt::Key_F5);
             // A second save would store 600 - 31 = 569. The row expects 432 still, so F5 must not
             // save while the bar is already shown.
             app.gui.outerHeight = 600;
             app.gui.pressKey(Qt::Key_F5);
         },
         true, boxBelowBar, QString(), heightSaved},
        {"f6-at-start-only-hides", [](StartedProgram& app) { app.gui.pressKey(Qt::Key_F6); }, false, fullBox,
         QStringLiteral("1"), {}},
        // The client area of a 463-pixel-high window whose frame takes the 31 pixels F5 allows for.
        {"f5-then-f6-restores-saved-height",
         [](StartedProgram& app) {
             // The client height is 432 here, equal to the saved 463 - 31, so F6 can use the saved
             // height in full.
             app.gui.resizeTo(QSize(417, 432), 463);
             app.gui.pressKey(Qt::Key_F5);
             app.gui.pressKey(Qt::Key_F6);
         },
         false, QRect(1, 0, 417, 432), QStringLiteral("1"), heightSaved},
        // F5 in a tall window that was then made smaller once pushed the last lines out of the window.
        {"saved-height-taller-than-the-window-gives-client-height",
         [](StartedProgram& app) {
             // F5 saves 839 - 31 = 808. The window then shrinks to a client height of 300, so F6
             // must use 300 and leave 808 in the file.
             app.gui.resizeTo(QSize(417, 800), 839);
             app.gui.pressKey(Qt::Key_F5);
             app.gui.resizeTo(QSize(417, 300), 339);
             app.gui.pressKey(Qt::Key_F6);
         },
         false, QRect(1, 0, 417, 300), QStringLiteral("1"),
         GbkCodec::toGbk(QStringLiteral("[窗口大小]\r\n现行状态=808\r\n"))},
        {"saved-height-removed-by-hand-gives-client-height",
         [](StartedProgram& app) {
             app.gui.pressKey(Qt::Key_F5);
             app.system.settingsFile.clear();
             app.gui.pressKey(Qt::Key_F6);
         },
         false, QRect(1, 0, 417, 424), QStringLiteral("1"), {}},
        {"saved-height-not-a-number-gives-client-height",
         [](StartedProgram& app) {
             app.gui.pressKey(Qt::Key_F5);
             // Too large for a double, so it gives no usable height. F6 uses the client height 424
             // and does not rewrite the item.
             app.system.settingsFile = GbkCodec::toGbk(QStringLiteral("[窗口大小]\r\n现行状态=1e999\r\n"));
             app.gui.pressKey(Qt::Key_F6);
         },
         false, QRect(1, 0, 417, 424), QStringLiteral("1"), GbkCodec::toGbk(QStringLiteral("[窗口大小]\r\n现行状态=1e999\r\n"))},
        {"settings-unwritable-f6-still-shows-text",
         [](StartedProgram& app) {
             // Has to come before F5, the key that saves the height.
             app.system.settingsWritable = false;
             app.gui.pressKey(Qt::Key_F5);
             app.gui.pressKey(Qt::Key_F6);
         },
         false, QRect(1, 0, 417, 424), QStringLiteral("1"), {}},
        {"resize-with-bar-shown-keeps-box-inside-window",
         [](StartedProgram& app) {
             app.gui.pressKey(Qt::Key_F5);
             // The top stays at 17 and the height follows the new client area: 600 - 17 = 583.
             app.gui.resizeTo(QSize(500, 600), 639);
         },
         true, QRect(1, 17, 500, 583), QString(), heightSaved},
    };
    for (const BarCase& row : cases) {
        SCOPED_TRACE(row.name);
        StartedProgram app;
        row.steps(app);
        for (const QString& button : {Form::按钮1, Form::按钮9, Form::按钮8, Form::按钮3, Form::按钮2, Form::按钮5, Form::按钮4})
            EXPECT_EQ(app.gui.isControlVisible(button), row.buttonsVisible) << qPrintable(button);
        EXPECT_EQ(app.gui.controlGeometry(Form::编辑框1), row.editBox);
        EXPECT_EQ(app.gui.fieldText(Form::编辑框4), row.barField);
        EXPECT_EQ(app.system.settingsFile, row.settingsFile);
    }
}

// Before F5 or F6 is pressed, a resize changes the size of the box but not its position at 1,-2.
TEST(WindowLayout, EditBoxTakesClientSizeAtItsFormPosition)
{
    StartedProgram app;
    EXPECT_EQ(app.gui.controlGeometry(Form::编辑框1), fullBox);
    app.gui.resizeTo(QSize(300, 200), 239);
    EXPECT_EQ(app.gui.controlGeometry(Form::编辑框1), QRect(1, -2, 300, 200));
}
} // namespace
