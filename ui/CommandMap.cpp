#include "ui/CommandMap.h"

#include "document/FileCommands.h"
#include "editing/Appearance.h"
#include "editing/EditCommands.h"
#include "output/HelpCommands.h"
#include "output/PrintCommands.h"
#include "platform/FormNames.h"
#include "platform/PopupAtMouse.h"
#include "shell/FileAssociation.h"
#include "ui/ButtonBar.h"

#include <algorithm>

namespace {
// Windows virtual-key codes of F1 to F6.
constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117;

QString item(const char16_t* caption)
{
    return QString::fromUtf16(caption);
}
} // namespace

const std::vector<Binding>& CommandMap::bindings()
{
    using T = Trigger;
    using H = CommandHandlers;
    static const std::vector<Binding> table{
        {T::Key(F5), [](H& h) { h.bar.ShowButtonBar(); }},
        {T::Key(F6), [](H& h) { h.bar.HideButtonBar(); }},
        {T::Key(F1), [](H& h) { h.files.NewDocument(); }},
        {T::Key(F2), [](H& h) { h.files.OpenDocument(); }},
        {T::Key(F3), [](H& h) { h.files.SaveDocument(); }},
        {T::Key(F4), [](H& h) { h.appearance.ChooseFont(); }},

        {T::Button(Form::按钮1), [](H& h) { PopupAtMouse(h.gui, Popup::File, 0); }},
        {T::Button(Form::按钮9), [](H& h) { PopupAtMouse(h.gui, Popup::Edit, 0); }},
        {T::Button(Form::按钮4), [](H& h) { PopupAtMouse(h.gui, Popup::Help, 10); }},
        {T::Button(Form::按钮3), [](H& h) { h.appearance.ShowWrapMenu(); }},
        {T::Button(Form::按钮2), [](H& h) { h.appearance.ChooseFont(); }},
        {T::Button(Form::按钮8), [](H& h) { h.appearance.OpenColourPicker(); }},
        {T::Button(Form::按钮5), [](H& h) { h.association.AssociateTxtFiles(); }},

        {T::MenuItem(item(u"新建(&X)")), [](H& h) { h.files.NewDocument(); }},
        {T::MenuItem(item(u"打开(&D)")), [](H& h) { h.files.OpenDocument(); }},
        {T::MenuItem(item(u"保存(&B)")), [](H& h) { h.files.SaveDocument(); }},
        {T::MenuItem(item(u"另存为(&L)")), [](H& h) { h.files.SaveDocumentAs(); }},
        {T::MenuItem(item(u"打印(&Y)")), [](H& h) { h.print.PrintText(); }},
        {T::MenuItem(item(u"打印预览(&L)")), [](H& h) { h.print.PrintPreview(); }},
        {T::MenuItem(item(u"退出")), [](H& h) { h.files.Quit(); }},

        {T::MenuItem(item(u"全选")), [](H& h) { h.edit.SelectAll(); }},
        {T::MenuItem(item(u"撤销")), [](H& h) { h.edit.Undo(); }},
        {T::MenuItem(item(u"复制")), [](H& h) { h.edit.Copy(); }},
        {T::MenuItem(item(u"剪切")), [](H& h) { h.edit.Cut(); }},
        {T::MenuItem(item(u"粘贴")), [](H& h) { h.edit.Paste(); }},
        {T::MenuItem(item(u"日期")), [](H& h) { h.edit.InsertDate(); }},
        {T::MenuItem(item(u"时间")), [](H& h) { h.edit.InsertTime(); }},

        {T::MenuItem(item(u"帮助")), [](H& h) { h.help.ShowUsage(); }},
        {T::MenuItem(item(u"关于")), [](H& h) { h.help.ShowAbout(); }},

        {T::MenuItem(item(u"自动换行")), [](H& h) { h.appearance.OnAutoWrapItem(); }},
        {T::MenuItem(item(u"取消自动换行")), [](H& h) { h.appearance.OnCancelAutoWrapItem(); }},
    };
    return table;
}

CommandMap::CommandMap(CommandHandlers handlers)
    : m_handlers(handlers)
{
}

bool CommandMap::run(const Trigger& trigger)
{
    const std::vector<Binding>& table = bindings();
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const Binding& binding) { return binding.trigger == trigger; });
    if (found == table.end())
        return false;
    found->command(m_handlers);
    return true;
}

void CommandMap::OnEditKeyDown(int virtualKey)
{
    run(Trigger::Key(virtualKey));
}
