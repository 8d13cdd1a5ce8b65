/*
 * Hands printing and print preview to the GUI runtime.
 */
#include "output/PrintCommands.h"

PrintCommands::PrintCommands(PlatformServices& platform)
    : m_gui(platform.gui)
{
}

void PrintCommands::PrintText()
{
    if (!m_gui.startPrintJob())
        return;
    // The job is ended below even when the user cancels the print dialog.
    m_gui.printEditorText();
    m_gui.endPrintJob();
}

void PrintCommands::PrintPreview()
{
    m_gui.showPrintPreview();
}
