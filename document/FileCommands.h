#pragma once

#include "document/DiskWatch.h"
#include "document/Document.h"
#include "document/Recovery.h"
#include "document/SaveDelay.h"
#include "platform/PlatformServices.h"

// New, Open, Save, Save As, "退出", the save-changes prompt they share with the close check, and
// the autosave that the first Save or Save As switches on.
class FileCommands {
public:
    FileCommands(PlatformServices& platform, Document& document, Recovery& recovery, DiskWatch& diskWatch);

    // 0 to go on, 1 to stop: the user cancelled, or the save they asked for did not happen.
    // A pending autosave is written first; the user is asked only about text still unsaved.
    int ConfirmSaveChanges();
    bool OnCloseQuery();
    void NewDocument();
    void OpenDocument();
    // A file dropped on the window, opened as Open opens the file chosen in its dialog.
    void openDroppedFile(const QString& path);
    void SaveDocument();
    void SaveDocumentAs();
    void quit();
    // After the save question, the file on screen read again as the given encoding.
    void ReopenWithEncoding(TextEncoding encoding);
    void ConvertEncoding(TextEncoding encoding);
    void onTextChanged();
    void ResaveTimerTick();

private:
    // Which file a failed save was writing: the text's own, which autosave writes too, or another.
    enum class FailedFile { Own, Other };

    void settleAutosave();
    void saveFailureAnswered(FailedFile file);
    bool autosaveApplies() const;

    GuiRuntime& m_gui;
    SystemServices& m_system;
    Document& m_document;
    Recovery& m_recovery;
    DiskWatch& m_diskWatch;
    // About a second after typing pauses, and no later than ten seconds after the first unsaved change.
    SaveDelay m_delay{1000, 10000};
    bool m_autosaveArmed = false;
    bool m_autosaveFailureShown = false;
    // An autosave fell due while the box about a failed save was open, and runs once it is answered.
    bool m_autosaveWaiting = false;
    bool m_closeApproved = false;
};
