/*
 * Holds the main window's description as one constant table, built on the first call together with
 * the popup menus from PopupMenus::all(), and returned by reference to the same object from then
 * on.
 */
#include "ui/FormLayout.h"

#include "VersionInfo.h"
#include "platform/FormNames.h"
#include "ui/PopupMenus.h"

namespace FormLayout {
const WindowForm& mainWindow()
{
    // Each button starts one pixel before the last one ends, so their edges overlap: 按钮1 covers x
    // 0 to 31 and 按钮9 starts at 31. A new width therefore means moving every button to its right.
    static const WindowForm form{
        QString::fromUtf8(VersionInfo::productName),
        {433, 463},
        {
            {Form::编辑框1, ControlKind::EditBox, {1, -2, 538, 418}, true, {}},
            {Form::按钮1, ControlKind::Button, {0, 0, 32, 20}, false, QStringLiteral("文件")},
            {Form::按钮9, ControlKind::Button, {31, 0, 32, 20}, false, QStringLiteral("编辑")},
            {Form::按钮8, ControlKind::Button, {62, 0, 56, 20}, false, QStringLiteral("文本颜色")},
            {Form::按钮3, ControlKind::Button, {117, 0, 91, 20}, false, QStringLiteral("格式")},
            {Form::按钮2, ControlKind::Button, {207, 0, 56, 20}, false, QStringLiteral("字体选择")},
            {Form::按钮5, ControlKind::Button, {262, 0, 56, 20}, false, QStringLiteral("文件关联")},
            {Form::按钮4, ControlKind::Button, {317, 0, 32, 20}, false, QStringLiteral("帮助")},
            {Form::编辑框4, ControlKind::Field, {344, 184, 80, 20}, false, {}},
            {Form::编辑框3, ControlKind::Field, {392, 136, 80, 20}, false, {}},
            {Form::编辑框2, ControlKind::Field, {408, 80, 24, 16}, false, {}},
            {Form::颜色选择器1, ControlKind::ColourPicker, {89, 3, 16, 16}, false, {}},
        },
        {Form::时钟1, Form::时钟2, Form::恢复时钟, Form::监视时钟, Form::查找时钟},
        PopupMenus::all(),
    };
    return form;
}
} // namespace FormLayout
