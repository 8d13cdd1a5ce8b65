#include "editing/EditCommands.h"

#include <QDateTime>

EditCommands::EditCommands(PlatformServices& platform)
    : m_platform(platform)
{
}

void EditCommands::SelectAll()
{
    m_platform.gui.runEditCommand(EditCommand::SelectAll);
}

void EditCommands::Undo()
{
    m_platform.gui.runEditCommand(EditCommand::Undo);
}

void EditCommands::Copy()
{
    m_platform.gui.runEditCommand(EditCommand::Copy);
}

void EditCommands::Cut()
{
    m_platform.gui.runEditCommand(EditCommand::Cut);
}

void EditCommands::Paste()
{
    m_platform.gui.runEditCommand(EditCommand::Paste);
}

// The stamps follow the usual Chinese form: month and day without leading zeros, the time on a 24-hour
// clock with two digits each. Qt 6 formats these patterns the same in every locale.
void EditCommands::InsertDate()
{
    const QDate today = m_platform.system.currentDateTime().date();
    m_platform.gui.replaceSelection(today.toString(u"yyyy年M月d日"));
}

void EditCommands::InsertTime()
{
    const QTime now = m_platform.system.currentDateTime().time();
    m_platform.gui.replaceSelection(now.toString(u"hh:mm:ss"));
}
