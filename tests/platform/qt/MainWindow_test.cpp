/*
 * Checks a main window built from the form against fixed tables: its controls, the size of its
 * edit box and the items of its popups, all read from a whole program started for each test. Two
 * further tests need only a bare window and drive its edit box directly. One sends key clicks and
 * compares what an event handler recorded, the other loads bytes in two pieces and reads them
 * back.
 */
#include "ProgramOnQt.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "ui/FormLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
using RealWindow = ProgramOnQt;

struct ControlRow {
    const char* name;
    const char* className;
    QRect geometry;
    bool visible;
    // Compared only for buttons, and only when not empty: an empty caption checks nothing.
    const char* caption;
};

// The controls as the form lays them out; the edit box is placed by the resize rule, checked below.
TEST(MainWindow, EveryFormControlExistsByNameWithItsStartState)
{
    // Each geometry is x, y, width, height in the window. Neighbouring buttons share one pixel
    // column: the first covers x 0 to 31 and the second starts at 31.
    const ControlRow rows[] = {
        {"按钮1", "QPushButton", {0, 0, 32, 20}, false, "文件"},
        {"按钮9", "QPushButton", {31, 0, 32, 20}, false, "编辑"},
        {"按钮8", "QPushButton", {62, 0, 56, 20}, false, "文本颜色"},
        {"按钮3", "QPushButton", {117, 0, 91, 20}, false, "格式"},
        {"按钮2", "QPushButton", {207, 0, 56, 20}, false, "字体选择"},
        {"按钮5", "QPushButton", {262, 0, 56, 20}, false, "文件关联"},
        {"按钮4", "QPushButton", {317, 0, 32, 20}, false, "帮助"},
        {"编辑框4", "QLineEdit", {344, 184, 80, 20}, false, ""},
        {"编辑框3", "QLineEdit", {392, 136, 80, 20}, false, ""},
        {"编辑框2", "QLineEdit", {408, 80, 24, 16}, false, ""},
        {"颜色选择器1", "QToolButton", {89, 3, 16, 16}, false, ""},
    };
    RealWindow app;
    MainWindow& window = app.gui.window();
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Only direct children count, so the geometry compared below is relative to the window
        // itself.
        auto* widget = window.findChild<QWidget*>(QString::fromUtf8(row.name), Qt::FindDirectChildrenOnly);
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), row.className);
        EXPECT_EQ(widget->geometry(), row.geometry);
        // Asks whether the control would show if the window did, so the answer does not depend on
        // the window being on screen.
        EXPECT_EQ(widget->isVisibleTo(&window), row.visible);
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && *row.caption) {
            EXPECT_EQ(button->text().toStdString(), row.caption);
        }
    }
    auto* box = window.findChild<QWidget*>(QStringLiteral("编辑框1"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->metaObject()->className(), "EditBox");
    EXPECT_TRUE(box->isVisibleTo(&window));
    EXPECT_EQ(box->pos(), QPoint(1, -2));
    // Looked up as plain objects, since a component need not be a widget.
    for (const char* component : {"通用对话框1", "通用对话框2", "时钟1", "时钟2", "恢复时钟", "监视时钟", "超级菜单1"})
        EXPECT_NE(window.findChild<QObject*>(QString::fromUtf8(component)), nullptr) << component;
    EXPECT_EQ(window.windowTitle().toStdString(), "Vantello");
}

TEST(MainWindow, EditBoxFillsTheClientAreaAfterEveryResize)
{
    RealWindow app;
    MainWindow& window = app.gui.window();
    EditBox* box = window.editBox();
    // The size is the window's own, not reduced for the offset: at 600 by 500 the box covers x 1
    // to 600 and y -2 to 497.
    EXPECT_EQ(box->geometry(), QRect(QPoint(1, -2), window.size()));
    window.resize(600, 500);
    QApplication::processEvents();
    EXPECT_EQ(box->geometry(), QRect(1, -2, 600, 500));
}

TEST(MainWindow, PopupsHoldTheirItemsInOrder)
{
    RealWindow app;
    // An empty string stands for a separator. The texts keep their & mnemonic marks, so a changed
    // shortcut letter fails too.
    const std::vector<std::pair<Popup, QStringList>> expected{
        {Popup::File,
         {"新建(&X)", "", "打开(&D)", "保存(&B)", "", "另存为(&L)", "", "打印(&Y)", "打印预览(&L)", "", "退出"}},
        {Popup::Edit, {"全选", "撤销", "", "复制", "剪切", "粘贴", "", "日期", "时间"}},
        {Popup::Help, {"帮助", "关于"}},
        {Popup::Wrap, {"自动换行", "取消自动换行"}},
        {Popup::Context,
         {"撤销(&U)", "重做(&R)", "", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除(&D)", "", "全选(&A)", "",
          "以其他编码重新打开", "转换编码"}},
    };
    for (const auto& [popup, items] : expected) {
        QStringList shown;
        for (const QAction* action : app.gui.window().popup(popup)->actions())
            shown << (action->isSeparator() ? QString() : action->text());
        EXPECT_EQ(shown, items);
    }
}

// Keeps the keys in the order they arrive; the other events are ignored or answered with a
// constant.
class KeyRecorder : public GuiEvents {
public:
    void OnMainWindowCreated() override {}
    bool OnCloseQuery() override { return true; }
    void OnMainWindowResized() override {}
    void onMainWindowActivated() override {}
    void onMainWindowDeactivated() override {}
    void OnEditKeyDown(Qt::Key key) override { keys.push_back(key); }
    bool onEditKeyChord(Qt::Key, Qt::KeyboardModifiers) override { return false; }
    bool onEditWheelNotch(WheelTurn, Qt::KeyboardModifiers) override { return false; }
    void onEditTextChanged() override {}
    void onEditTextReplaced() override {}
    void onFileDropped(const QString&) override {}
    void onEditContextMenu(QPoint) override {}
    void onFindRequested(const FindRequest&) override {}
    bool onFindDialogEscape() override { return false; }
    void onButtonClicked(const QString&) override {}
    void onMenuItemChosen(const QString&) override {}
    void onTimerTick(const QString&) override {}
    std::vector<Qt::Key> keys;
};

TEST(EditBox, FunctionKeysReachHandlersWhateverTheModifiers)
{
    MainWindow window(FormLayout::mainWindow());
    KeyRecorder recorder;
    window.setEventHandler(&recorder);
    // QTest presses the modifier itself before the key, so four rounds give seven key downs: F3
    // alone, then three pairs.
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)})
        QTest::keyClick(window.editBox(), Qt::Key_F3, modifiers);
    // The modifier keys arrive too, as keys no command is bound to.
    EXPECT_EQ(recorder.keys, (std::vector<Qt::Key>{Qt::Key_F3, Qt::Key_Shift, Qt::Key_F3, Qt::Key_Control, Qt::Key_F3,
                                                   Qt::Key_Alt, Qt::Key_F3}));
}

TEST(EditBox, LoadKeepsEveryByteAndLeavesNothingToUndo)
{
    MainWindow window(FormLayout::mainWindow());
    EditBox* box = window.editBox();
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The first piece is the hanzi's three bytes and that zero; the second has a lone CR, a CRLF
    // and bytes that are not valid UTF-8.
    const QByteArray text("\xe4\xb8\xad\x00\r\r\nx\xff\x81", 10);
    box->beginLoad(text.size());
    box->appendText(QByteArrayView(text).first(4));
    box->appendText(QByteArrayView(text).sliced(4));
    box->endLoad();
    EXPECT_EQ(box->textView(), text);
    EXPECT_FALSE(box->isModified());
    // Had the load been recorded as an edit, this would take text out again.
    box->undo();
    EXPECT_EQ(box->textView(), text);
    EXPECT_EQ(box->wrapMode(), QsciScintilla::WrapCharacter);
}
} // namespace
