/*
 * Turns user input into editor commands by looking it up in one fixed table. A caller describes a
 * key press, button click, menu choice or wheel turn as a Trigger and hands it to run(), which
 * searches the list from bindings() and calls the matching command with the handlers given to the
 * constructor. The table holds no handler itself, so the same list serves any CommandMap. Several
 * triggers may lead to one command: F3, Ctrl+S and the menu item 保存 each call SaveDocument().
 */
#include "ui/CommandMap.h"

#include "document/FileCommands.h"
#include "editing/Appearance.h"
#include "editing/EditCommands.h"
#include "editing/FindCommands.h"
#include "output/HelpCommands.h"
#include "platform/FormNames.h"
#include "platform/PopupAtMouse.h"
#include "shell/FileAssociation.h"
#include "ui/ButtonBar.h"
#include "ui/EncodingMenus.h"
#include "ui/MenuItems.h"

#include <algorithm>

// Builds the list on the first call and hands out the same one afterwards. The list is a
// function-local static, so the returned reference stays valid after the call, and later calls
// cost no rebuilding.
const std::vector<Binding>& CommandMap::bindings()
{
    using T = Trigger;
    using H = CommandHandlers;
    using EncodingMenus::convertItem;
    using EncodingMenus::reopenItem;
    // Each entry pairs a trigger with a lambda that captures nothing and reaches its handler only
    // through the parameter h. Keep it so: the table is built once, and a captured local or
    // handler would be frozen at that first call. A trigger should occur once, since a second
    // entry for it would never be reached. The encoding entries name their encoding twice, once to
    // get the menu item and once in the command, and the two must agree: with reopenItem(Big5)
    // beside ReopenWithEncoding(GBK), the Big5 item would reopen the text as GBK.
    static const std::vector<Binding> table{
        {T::Key(Qt::Key_F5), [](H& h) { h.bar.ShowButtonBar(); }},
        {T::Key(Qt::Key_F6), [](H& h) { h.bar.HideButtonBar(); }},
        {T::Key(Qt::Key_F1), [](H& h) { h.files.NewDocument(); }},
        {T::Key(Qt::Key_F2), [](H& h) { h.files.OpenDocument(); }},
        {T::Key(Qt::Key_F3), [](H& h) { h.files.SaveDocument(); }},
        {T::Key(Qt::Key_F4), [](H& h) { h.appearance.ChooseFont(); }},

        {T::Button(Form::按钮1), [](H& h) { PopupAtMouse(h.gui, Popup::File, 0); }},
        {T::Button(Form::按钮9), [](H& h) { PopupAtMouse(h.gui, Popup::Edit, 0); }},
        {T::Button(Form::按钮4), [](H& h) { PopupAtMouse(h.gui, Popup::Help, 10); }},
        {T::Button(Form::按钮3), [](H& h) { h.appearance.ShowWrapMenu(); }},
        {T::Button(Form::按钮2), [](H& h) { h.appearance.ChooseFont(); }},
        {T::Button(Form::按钮8), [](H& h) { h.appearance.openColourPicker(); }},
        {T::Button(Form::按钮5), [](H& h) { h.association.AssociateTxtFiles(); }},

        {T::MenuItem(MenuItem::新建), [](H& h) { h.files.NewDocument(); }},
        {T::MenuItem(MenuItem::打开), [](H& h) { h.files.OpenDocument(); }},
        {T::MenuItem(MenuItem::保存), [](H& h) { h.files.SaveDocument(); }},
        {T::MenuItem(MenuItem::另存为), [](H& h) { h.files.SaveDocumentAs(); }},
        {T::MenuItem(MenuItem::打印), [](H& h) { h.gui.printEditorText(); }},
        {T::MenuItem(MenuItem::打印预览), [](H& h) { h.gui.showPrintPreview(); }},
        {T::MenuItem(MenuItem::退出), [](H& h) { h.files.quit(); }},

        {T::MenuItem(MenuItem::全选), [](H& h) { h.gui.runEditCommand(EditCommand::SelectAll); }},
        {T::MenuItem(MenuItem::撤销), [](H& h) { h.gui.runEditCommand(EditCommand::Undo); }},
        {T::MenuItem(MenuItem::复制), [](H& h) { h.gui.runEditCommand(EditCommand::Copy); }},
        {T::MenuItem(MenuItem::剪切), [](H& h) { h.gui.runEditCommand(EditCommand::Cut); }},
        {T::MenuItem(MenuItem::粘贴), [](H& h) { h.gui.runEditCommand(EditCommand::Paste); }},
        {T::MenuItem(MenuItem::日期), [](H& h) { h.edit.insertDate(); }},
        {T::MenuItem(MenuItem::时间), [](H& h) { h.edit.insertTime(); }},

        {T::MenuItem(MenuItem::帮助), [](H& h) { h.help.ShowUsage(); }},
        {T::MenuItem(MenuItem::关于), [](H& h) { h.help.ShowAbout(); }},

        {T::MenuItem(MenuItem::自动换行), [](H& h) { h.appearance.OnAutoWrapItem(); }},
        {T::MenuItem(MenuItem::取消自动换行), [](H& h) { h.appearance.OnCancelAutoWrapItem(); }},

        {T::MenuItem(MenuItem::撤销U), [](H& h) { h.gui.runEditCommand(EditCommand::Undo); }},
        {T::MenuItem(MenuItem::重做R), [](H& h) { h.gui.runEditCommand(EditCommand::Redo); }},
        {T::MenuItem(MenuItem::剪切T), [](H& h) { h.gui.runEditCommand(EditCommand::Cut); }},
        {T::MenuItem(MenuItem::复制C), [](H& h) { h.gui.runEditCommand(EditCommand::Copy); }},
        {T::MenuItem(MenuItem::粘贴P), [](H& h) { h.gui.runEditCommand(EditCommand::Paste); }},
        {T::MenuItem(MenuItem::删除D), [](H& h) { h.gui.runEditCommand(EditCommand::Delete); }},
        {T::MenuItem(MenuItem::全选A), [](H& h) { h.gui.runEditCommand(EditCommand::SelectAll); }},

        {T::MenuItem(reopenItem(TextEncoding::GBK)), [](H& h) { h.files.ReopenWithEncoding(TextEncoding::GBK); }},
        {T::MenuItem(reopenItem(TextEncoding::UTF8)), [](H& h) { h.files.ReopenWithEncoding(TextEncoding::UTF8); }},
        {T::MenuItem(reopenItem(TextEncoding::UTF16LE)),
         [](H& h) { h.files.ReopenWithEncoding(TextEncoding::UTF16LE); }},
        {T::MenuItem(reopenItem(TextEncoding::UTF16BE)),
         [](H& h) { h.files.ReopenWithEncoding(TextEncoding::UTF16BE); }},
        {T::MenuItem(reopenItem(TextEncoding::Big5)), [](H& h) { h.files.ReopenWithEncoding(TextEncoding::Big5); }},
        {T::MenuItem(convertItem(TextEncoding::GBK)), [](H& h) { h.files.ConvertEncoding(TextEncoding::GBK); }},
        {T::MenuItem(convertItem(TextEncoding::UTF8)), [](H& h) { h.files.ConvertEncoding(TextEncoding::UTF8); }},
        {T::MenuItem(convertItem(TextEncoding::UTF8WithBom)),
         [](H& h) { h.files.ConvertEncoding(TextEncoding::UTF8WithBom); }},
        {T::MenuItem(convertItem(TextEncoding::UTF16LEWithBom)),
         [](H& h) { h.files.ConvertEncoding(TextEncoding::UTF16LEWithBom); }},
        {T::MenuItem(convertItem(TextEncoding::UTF16BEWithBom)),
         [](H& h) { h.files.ConvertEncoding(TextEncoding::UTF16BEWithBom); }},

        // The keys Windows users press: Ctrl+N, O and S are F1, F2 and F3, and Ctrl+Shift+S and Ctrl+P the
        // popup's 另存为 and 打印. Ctrl+Z, Y, A, X, C and V stay the edit box's own.
        {T::Key(Qt::Key_N, Qt::ControlModifier), [](H& h) { h.files.NewDocument(); }},
        {T::Key(Qt::Key_O, Qt::ControlModifier), [](H& h) { h.files.OpenDocument(); }},
        {T::Key(Qt::Key_S, Qt::ControlModifier), [](H& h) { h.files.SaveDocument(); }},
        {T::Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier), [](H& h) { h.files.SaveDocumentAs(); }},
        {T::Key(Qt::Key_P, Qt::ControlModifier), [](H& h) { h.gui.printEditorText(); }},
        {T::Key(Qt::Key_G, Qt::ControlModifier), [](H& h) { h.edit.goToLine(); }},
        {T::Key(Qt::Key_F, Qt::ControlModifier), [](H& h) { h.find.showFind(FindMode::Find); }},
        {T::Key(Qt::Key_H, Qt::ControlModifier), [](H& h) { h.find.showFind(FindMode::Replace); }},
        // Plus is the keypad's; on the main keys it is Shift and the equals key, which Ctrl+= stands for.
        {T::Key(Qt::Key_Equal, Qt::ControlModifier), [](H& h) { h.gui.zoomEditor(Zoom::In); }},
        {T::Key(Qt::Key_Plus, Qt::ControlModifier), [](H& h) { h.gui.zoomEditor(Zoom::In); }},
        {T::Key(Qt::Key_Minus, Qt::ControlModifier), [](H& h) { h.gui.zoomEditor(Zoom::Out); }},
        {T::Key(Qt::Key_0, Qt::ControlModifier), [](H& h) { h.gui.zoomEditor(Zoom::Reset); }},
        {T::Wheel(WheelTurn::Away, Qt::ControlModifier), [](H& h) { h.gui.zoomEditor(Zoom::In); }},
        {T::Wheel(WheelTurn::Towards, Qt::ControlModifier), [](H& h) { h.gui.zoomEditor(Zoom::Out); }},
    };
    return table;
}

// The handlers must be in place before the first run(), because the commands work on this set and
// take nothing else from the map.
CommandMap::CommandMap(CommandHandlers handlers)
    : m_handlers(handlers)
{
}

// Returns whether the trigger is bound, not whether its command succeeded, so a caller can leave
// unbound input to its usual receiver. Ctrl+Z, for example, has no entry and gives false.
bool CommandMap::run(const Trigger& trigger)
{
    const std::vector<Binding>& table = bindings();
    // Searches from the top and stops at the first equal trigger. The match rests wholly on
    // Trigger's ==, which has to compare modifiers as well as the key: Ctrl+Shift+S must pass over
    // the earlier Ctrl+S entry, or it would run SaveDocument() instead of SaveDocumentAs().
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const Binding& binding) { return binding.trigger == trigger; });
    // Must come before found is used, as end() refers to no binding.
    if (found == table.end())
        return false;
    // Runs the command synchronously, so run() returns only once it has finished. Commands take
    // the handlers by non-const reference and may change what they reach through them. The table
    // itself stays constant, so a command that led to another run() would not invalidate found.
    found->command(m_handlers);
    return true;
}
