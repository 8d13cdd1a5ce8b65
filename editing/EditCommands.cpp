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

void EditCommands::goToLine()
{
    GuiRuntime& gui = m_platform.gui;
    // The user counts lines from 1, the edit box from 0.
    const std::optional<qsizetype> chosen =
        gui.runGoToLineDialog(gui.editorPlace().caretLine + 1, gui.editorLineCount());
    if (!chosen)
        return;
    EditorPlace line;
    line.caretLine = *chosen - 1;
    line.topLine = *chosen - 1;
    gui.showEditorPlace(line);
}
