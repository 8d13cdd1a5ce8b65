/*
 * Sets the state of each item in the edit box's right-click menu from what can be done now, then
 * opens the menu.
 */
#include "ui/EditContextMenu.h"

#include "ui/EncodingMenus.h"
#include "ui/MenuItems.h"

#include <utility>

namespace EditContextMenu {
void show(GuiRuntime& gui, const Document& document, QPoint at)
{
    using namespace MenuItem;
    const std::pair<QString, EditCommand> editItems[] = {
        {撤销U, EditCommand::Undo}, {重做R, EditCommand::Redo},   {剪切T, EditCommand::Cut},
        {复制C, EditCommand::Copy}, {粘贴P, EditCommand::Paste},  {删除D, EditCommand::Delete},
        {全选A, EditCommand::SelectAll},
    };
    // The false leaves these items unchecked; check marks belong to the encoding items.
    for (const auto& [caption, command] : editItems)
        gui.setPopupItemState(caption, {gui.canRunEditCommand(command), false});
    EncodingMenus::showState(gui, document);
    // Comes last, so the menu opens with the states just set.
    gui.popupMenu(Popup::Context, at);
}
} // namespace EditContextMenu
