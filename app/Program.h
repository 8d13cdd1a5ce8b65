#pragma once

#include "document/DiskWatch.h"
#include "document/Document.h"
#include "document/FileCommands.h"
#include "document/Recovery.h"
#include "editing/Appearance.h"
#include "editing/EditCommands.h"
#include "editing/FindCommands.h"
#include "output/HelpCommands.h"
#include "platform/GuiEvents.h"
#include "platform/PlatformServices.h"
#include "shell/FileAssociation.h"
#include "ui/ButtonBar.h"
#include "ui/CommandMap.h"

// The program's state and handlers, wired to the window's events. Built on real or scripted services alike.
class Program : public GuiEvents {
public:
    explicit Program(PlatformServices& platform);
    ~Program() override;

    // The document's routines and CurrentFileName, for tests that check them directly.
    Document& document() { return m_document; }

    void OnMainWindowCreated() override;
    bool OnCloseQuery() override;
    void OnMainWindowResized() override;
    void onMainWindowActivated() override;
    void onMainWindowDeactivated() override;
    void OnEditKeyDown(Qt::Key key) override;
    bool onEditKeyChord(Qt::Key key, Qt::KeyboardModifiers modifiers) override;
    bool onEditWheelNotch(WheelTurn turn, Qt::KeyboardModifiers modifiers) override;
    void onEditTextChanged() override;
    void onEditTextReplaced() override;
    void onFileDropped(const QString& path) override;
    void onEditContextMenu(QPoint at) override;
    void onFindRequested(const FindRequest& request) override;
    bool onFindDialogEscape() override;
    void onButtonClicked(const QString& button) override;
    void onMenuItemChosen(const QString& caption) override;
    void onTimerTick(const QString& timer) override;
    // An event ended in an exception that the application stopped; the program goes on.
    void onFault(const QString& what);

private:
    PlatformServices& m_platform;
    Document m_document;
    Recovery m_recovery;
    DiskWatch m_diskWatch;
    FileCommands m_fileCommands;
    EditCommands m_editCommands;
    FindCommands m_findCommands;
    Appearance m_appearance;
    ButtonBar m_buttonBar;
    FileAssociation m_association;
    HelpCommands m_helpCommands;
    CommandMap m_commands;
};
