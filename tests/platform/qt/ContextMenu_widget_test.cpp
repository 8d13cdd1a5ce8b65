#include "ProgramOnQt.h"
#include "platform/qt/EditBox.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <map>

namespace {

// The menu as the user sees it while it is open: each item's caption and whether it can be chosen; the
// checked item of each submenu follows its name after " ✓".
std::map<QString, bool> openMenuSeen(ProgramOnQt& app)
{
    std::map<QString, bool> seen;
    // The menu runs its own event loop once it is on screen; it is read there, then closed.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&seen, &poll] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        poll.stop();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            seen[action->text()] = action->isEnabled();
            if (QMenu* submenu = action->menu()) {
                for (QAction* item : submenu->actions()) {
                    if (item->isChecked())
                        seen[action->text() + QStringLiteral(" ✓") + item->text()] = item->isEnabled();
                }
            }
        }
        menu->close();
    });
    poll.start(10);
    EditBox* box = app.gui.window().editBox();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), box->mapToGlobal(QPoint(20, 20)));
    // A right click reaches the edit box through its viewport, as a scroll area's does.
    QApplication::sendEvent(box->viewport(), &event);
    return seen;
}

// A right click shows the program's own Chinese menu in place of QScintilla's English one, with what
// cannot act greyed out and the document's encoding checked.
TEST(EditBoxContextMenu, ChineseItemsGreyedWhereTheyCannotAct)
{
    ProgramOnQt app;
    std::map<QString, bool> fresh = openMenuSeen(app);
    // Paste depends on what other programs left on the clipboard.
    EXPECT_EQ(fresh.erase(QStringLiteral("粘贴(&P)")), 1u);
    const std::map<QString, bool> expectedFresh{
        {QStringLiteral("撤销(&U)"), false}, {QStringLiteral("重做(&R)"), false}, {QStringLiteral("剪切(&T)"), false},
        {QStringLiteral("复制(&C)"), false}, {QStringLiteral("删除(&D)"), false}, {QStringLiteral("全选(&A)"), false},
        {QStringLiteral("以其他编码重新打开"), true}, {QStringLiteral("转换编码"), true},
        {QStringLiteral("以其他编码重新打开 ✓GBK (GB18030)"), false},
        {QStringLiteral("转换编码 ✓GBK (GB18030)"), true},
    };
    EXPECT_EQ(fresh, expectedFresh);

    app.gui.window().editBox()->setFocus();
    QTest::keyClicks(app.gui.window().editBox(), QStringLiteral("ab"));
    app.gui.window().editBox()->selectAll();
    const std::map<QString, bool> typed = openMenuSeen(app);
    for (const char* item : {"撤销(&U)", "剪切(&T)", "复制(&C)", "删除(&D)", "全选(&A)"})
        EXPECT_TRUE(typed.count(QString::fromUtf8(item)) == 1 && typed.at(QString::fromUtf8(item))) << item;
    EXPECT_FALSE(typed.count(QStringLiteral("重做(&R)")) == 1 && typed.at(QStringLiteral("重做(&R)")));
}

} // namespace
