#include "editing/EditCommands.h"

#include <QDateTime>

EditCommands::EditCommands(PlatformServices& platform)
    : m_platform(platform)
{
}

// The stamps follow the usual Chinese form: month and day without leading zeros, the time on a 24-hour
// clock with two digits each. Qt 6 formats these patterns the same in every locale.
void EditCommands::insertDate()
{
    const QDate today = m_platform.system.currentDateTime().date();
    m_platform.gui.replaceSelection(today.toString(u"yyyy年M月d日"));
}

void EditCommands::insertTime()
{
    const QTime now = m_platform.system.currentDateTime().time();
    m_platform.gui.replaceSelection(now.toString(u"hh:mm:ss"));
}
