/*
 * Receives the main window's events and passes them to the objects that do the work. Keys, wheel
 * notches, buttons and menu items become a Trigger that m_commands runs, while text changes,
 * timers and window activation go straight to the handlers concerned. The handlers share one
 * m_platform, and those that work on the text share one m_document. Events arrive from
 * construction until destruction, but the first file is opened in OnMainWindowCreated().
 */
#include "app/Program.h"

#include "VersionInfo.h"
#include "platform/FormNames.h"
#include "ui/EditContextMenu.h"
#include "ui/WindowLayout.h"

// Members are built in the order Program.h declares them, whatever the order here, so m_document
// must stay declared before m_recovery, both before m_diskWatch, and m_commands after the handlers
// it is given.
Program::Program(PlatformServices& platform)
    : m_platform(platform)
    , m_document(platform)
    , m_recovery(platform, m_document)
    , m_diskWatch(platform, m_document, m_recovery)
    , m_fileCommands(platform, m_document, m_recovery, m_diskWatch)
    , m_editCommands(platform)
    , m_findCommands(platform)
    , m_appearance(platform)
    , m_buttonBar(platform)
    , m_association(platform, m_document)
    , m_helpCommands(platform)
    , m_commands({platform.gui, m_fileCommands, m_editCommands, m_findCommands, m_appearance, m_buttonBar, m_association,
                  m_helpCommands})
{
    m_platform.gui.setEventHandler(this);
}

Program::~Program()
{
    // Runs before the members are destroyed, so the GUI, which outlives this object in main(),
    // keeps no pointer to it.
    m_platform.gui.setEventHandler(nullptr);
}

void Program::OnMainWindowCreated()
{
    GuiRuntime& gui = m_platform.gui;
    gui.applyVisualStyle();
    gui.showTrayIcon(QString::fromUtf8(VersionInfo::productName));
    // offerRecovery() is asked even without arguments; the isEmpty() test keeps constFirst() off
    // an empty list.
    const QStringList arguments = m_platform.system.commandLineArgs();
    // Text recovered from a crash takes the place of the command-line file.
    if (!m_recovery.offerRecovery() && !arguments.isEmpty())
        m_document.showCommandLineFile(arguments.constFirst());
    // A recovered text goes back to its file, which is watched from now on.
    m_diskWatch.follow();
    gui.setFieldText(Form::编辑框4, ButtonBar::barHidden);
}

bool Program::OnCloseQuery()
{
    return m_fileCommands.OnCloseQuery();
}

void Program::OnMainWindowResized()
{
    WindowLayout::fitEditBox(m_platform.gui);
}

void Program::onMainWindowActivated()
{
    m_diskWatch.onWindowActivated();
}

void Program::onMainWindowDeactivated()
{
    m_platform.gui.commitComposedTextIfInactive();
}

void Program::OnEditKeyDown(Qt::Key key)
{
    m_commands.run(Trigger::Key(key));
}

// The result of run() goes back to the caller, whereas OnEditKeyDown() drops it.
bool Program::onEditKeyChord(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return m_commands.run(Trigger::Key(key, modifiers));
}

bool Program::onEditWheelNotch(WheelTurn turn, Qt::KeyboardModifiers modifiers)
{
    return m_commands.run(Trigger::Wheel(turn, modifiers));
}

void Program::onEditTextChanged()
{
    m_platform.gui.commitComposedTextIfInactive();
    m_fileCommands.onTextChanged();
    m_recovery.onTextChanged();
    m_findCommands.onTextChanged();
}

void Program::onEditTextReplaced()
{
    m_findCommands.onTextReplaced();
}

void Program::onFileDropped(const QString& path)
{
    m_fileCommands.openDroppedFile(path);
}

void Program::onEditContextMenu(QPoint at)
{
    EditContextMenu::show(m_platform.gui, m_document, at);
}

void Program::onFindRequested(const FindRequest& request)
{
    m_findCommands.onFindRequested(request);
}

bool Program::onFindDialogEscape()
{
    return m_findCommands.onEscape();
}

void Program::onButtonClicked(const QString& button)
{
    m_commands.run(Trigger::Button(button));
}

void Program::onMenuItemChosen(const QString& caption)
{
    m_commands.run(Trigger::MenuItem(caption));
}

void Program::onTimerTick(const QString& timer)
{
    // Timers are told apart by name, and an unknown name does nothing.
    if (timer == Form::时钟2)
        m_fileCommands.ResaveTimerTick();
    else if (timer == Form::恢复时钟)
        m_recovery.onTimerTick();
    else if (timer == Form::监视时钟)
        m_diskWatch.onTimerTick();
    else if (timer == Form::查找时钟)
        m_findCommands.onTimerTick();
}

// Reached through the fault handler main() installs, which is cleared before this object goes
// away.
void Program::onFault(const QString& what)
{
    m_recovery.onFault(what);
}
