#include "app/Program.h"
#include "platform/FormLayout.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtGuiRuntime.h"
#include "platform/qt/QtSystemServices.h"
#include "ui/PopupMenus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
struct RealWindow {
    RealWindow()
    {
        gui.window().show();
        program.onMainWindowCreated();
        QApplication::processEvents();
    }
    QtSystemServices system;
    QtGuiRuntime gui;
    PlatformServices platform{gui, system};
    Program program{platform};
};

TEST(MainWindow, EveryFormControlExistsByNameWithItsStartState)
{
    RealWindow app;
    MainWindow& window = app.gui.window();
    for (const ControlLayout& control : FormLayout::controls()) {
        SCOPED_TRACE(qPrintable(control.name));
        auto* widget = window.findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->isVisibleTo(&window), control.visibleAtStart);
        if (control.kind == ControlKind::Button) {
            EXPECT_EQ(widget->geometry(), control.geometry);
            EXPECT_EQ(static_cast<QAbstractButton*>(widget)->text(), control.caption);
        }
    }
    for (const QString& component : {Form::通用对话框1, Form::通用对话框2, Form::时钟1, Form::时钟2, Form::超级菜单1})
        EXPECT_NE(window.findChild<QObject*>(component), nullptr) << qPrintable(component);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantello"));
    EXPECT_EQ(window.findChild<QWidget*>(Form::编辑框1)->pos(), QPoint(1, -2));
}

TEST(MainWindow, EditBoxFillsTheClientAreaAfterEveryResize)
{
    RealWindow app;
    MainWindow& window = app.gui.window();
    EditBox* box = window.editBox();
    EXPECT_EQ(box->geometry(), QRect(QPoint(1, -2), window.size()));
    window.resize(600, 500);
    QApplication::processEvents();
    EXPECT_EQ(box->geometry(), QRect(1, -2, 600, 500));
}

TEST(MainWindow, PopupsHoldTheirItemsInOrder)
{
    RealWindow app;
    const std::vector<std::pair<Popup, QStringList>> expected{
        {Popup::File,
         {"新建(&X)", "", "打开(&D)", "保存(&B)", "", "另存为(&L)", "", "打印(&Y)", "打印预览(&L)", "", "退出"}},
        {Popup::Edit, {"全选", "撤销", "", "复制", "剪切", "粘贴", "", "日期", "时间"}},
        {Popup::Help, {"帮助", "关于"}},
        {Popup::Wrap, {"自动换行", "取消自动换行"}},
    };
    for (const auto& [popup, items] : expected) {
        QStringList shown;
        for (const QAction* action : app.gui.window().popup(popup)->actions())
            shown << (action->isSeparator() ? QString() : action->text());
        EXPECT_EQ(shown, items);
    }
}

class KeyRecorder : public GuiEvents {
public:
    void onMainWindowCreated() override {}
    bool onCloseQuery() override { return true; }
    void onMainWindowResized() override {}
    void onMainWindowDeactivated() override {}
    void onEditKeyDown(int virtualKey) override { keys.push_back(virtualKey); }
    void onEditTextChanged() override {}
    void onButtonClicked(const QString&) override {}
    void onMenuItemChosen(const QString&) override {}
    void onTimerTick(const QString&) override {}
    std::vector<int> keys;
};

TEST(EditBox, FunctionKeysReachHandlersWhateverTheModifiers)
{
    MainWindow window;
    KeyRecorder recorder;
    window.setEventHandler(&recorder);
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)})
        QTest::keyClick(window.editBox(), Qt::Key_F3, modifiers);
    // The modifier keys arrive too, as keys no command is bound to.
    std::erase(recorder.keys, 0);
    EXPECT_EQ(recorder.keys, (std::vector<int>{114, 114, 114, 114}));
}

TEST(EditBox, LoadKeepsEveryByteAndLeavesNothingToUndo)
{
    MainWindow window;
    EditBox* box = window.editBox();
    const QByteArray text("\xe4\xb8\xad\x00\r\r\nx\xff\x81", 10);
    box->beginLoad(text.size());
    box->appendText(QByteArrayView(text).first(4));
    box->appendText(QByteArrayView(text).sliced(4));
    box->endLoad();
    EXPECT_EQ(box->textView(), text);
    EXPECT_FALSE(box->isModified());
    box->undo();
    EXPECT_EQ(box->textView(), text);
    EXPECT_EQ(box->wrapMode(), QsciScintilla::WrapCharacter);
}
} // namespace
