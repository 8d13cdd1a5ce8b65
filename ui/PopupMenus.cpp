#include "ui/PopupMenus.h"

#include "ui/MenuItems.h"

namespace PopupMenus {
const std::vector<PopupMenu>& all()
{
    using namespace MenuItem;
    const QString divider;
    static const std::vector<PopupMenu> popups{
        {Popup::File, QStringLiteral("腿"), {新建, divider, 打开, 保存, divider, 另存为, divider, 打印, 打印预览, divider, 退出}},
        {Popup::Edit, QStringLiteral("官"), {全选, 撤销, divider, 复制, 剪切, 粘贴, divider, 日期, 时间}},
        {Popup::Help, QStringLiteral("说"), {帮助, 关于}},
        {Popup::Wrap, QStringLiteral("是"), {自动换行, 取消自动换行}},
    };
    return popups;
}
} // namespace PopupMenus
