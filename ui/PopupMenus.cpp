/*
 * Builds the list of popup menus once, on the first call to all(), from the same captions that
 * later serve as keys for setting an item's state.
 */
#include "ui/PopupMenus.h"

#include "ui/EncodingMenus.h"
#include "ui/MenuItems.h"

namespace {
std::vector<QString> contextItems()
{
    using namespace MenuItem;
    const QString divider;
    std::vector<QString> items{撤销U, 重做R, divider, 剪切T, 复制C, 粘贴P, 删除D, divider, 全选A, divider};
    // Each caption already carries its submenu's name, as in "转换编码/UTF-8", so no separate submenu
    // entry is added.
    for (const EncodingMenus::Item& item : EncodingMenus::reopenItems())
        items.push_back(item.caption);
    for (const EncodingMenus::Item& item : EncodingMenus::convertItems())
        items.push_back(item.caption);
    return items;
}
} // namespace

namespace PopupMenus {
const std::vector<PopupMenu>& all()
{
    using namespace MenuItem;
    const QString divider;
    // The captions are namespace-scope strings, so the first call must not come from another
    // static's initialiser, which could run before them.
    static const std::vector<PopupMenu> popups{
        {Popup::File, QStringLiteral("腿"), {新建, divider, 打开, 保存, divider, 另存为, divider, 打印, 打印预览, divider, 退出}},
        {Popup::Edit, QStringLiteral("官"), {全选, 撤销, divider, 复制, 剪切, 粘贴, divider, 日期, 时间}},
        {Popup::Help, QStringLiteral("说"), {帮助, 关于}},
        {Popup::Wrap, QStringLiteral("是"), {自动换行, 取消自动换行}},
        {Popup::Context, QString(), contextItems()},
    };
    return popups;
}
} // namespace PopupMenus
