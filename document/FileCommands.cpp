#include "document/FileCommands.h"

#include "platform/FormNames.h"
#include "platform/MessageBox.h"

#include <utility>

FileCommands::FileCommands(PlatformServices& platform, Document& document, Recovery& recovery, DiskWatch& diskWatch)
    : m_gui(platform.gui)
    , m_system(platform.system)
    , m_document(document)
    , m_recovery(recovery)
    , m_diskWatch(diskWatch)
{
}

int FileCommands::ConfirmSaveChanges()
{
    // The edits autosave would have written shortly are written now, so only text that could not
    // be saved raises the prompt. A failure here needs no message of its own: the prompt follows.
    if (autosaveApplies() && m_diskWatch.mayAutosave() && m_document.resaveTextFile() == FileError::None)
        settleAutosave();
    if (!m_document.IsTextModified())
        return 0;
    // No autosave runs while the user decides: a failing one would put its message over the prompt.
    m_gui.stopTimer(Form::时钟2);
    const MessageBoxResult answer = m_gui.messageBox(QStringLiteral("文件已经被修改，是否保存？"),
                                                     MessageBoxKinds::YesNoCancelQuestion,
                                                     QStringLiteral("询问"));
    if (answer == MessageBoxResult::Cancel)
        return 1;
    if (answer != MessageBoxResult::Yes)
        return 0;
    // A save that failed keeps the text: the user already saw why, and can save it elsewhere. So does
    // a file another program changed, which the user would not write over.
    if (!m_diskWatch.confirmOverwrite())
        return 1;
    const SaveOutcome outcome = m_document.SaveTextFile(QString(), PathGiven::No);
    if (outcome == SaveOutcome::Failed)
        saveFailureAnswered(FailedFile::Own);
    if (outcome != SaveOutcome::Saved)
        return 1;
    settleAutosave();
    return 0;
}

bool FileCommands::OnCloseQuery()
{
    if (m_closeApproved)
        return true;
    if (ConfirmSaveChanges() != 0)
        return false;
    m_gui.stopTimer(Form::时钟2);
    // Saved, or dropped by the user's 否: either way the text needs no recovery copy.
    m_recovery.discardCopy();
    return true;
}

void FileCommands::NewDocument()
{
    if (ConfirmSaveChanges() != 0)
        return;
    m_document.newText();
    settleAutosave();
}

void FileCommands::OpenDocument()
{
    if (ConfirmSaveChanges() != 0)
        return;
    if (!m_gui.runFileDialog(FileDialogKind::Open, QStringLiteral("请输入欲打开的文本文件名：")))
        return;
    m_document.LoadTextFile(m_gui.dialogFileName());
    settleAutosave();
}

void FileCommands::openDroppedFile(const QString& path)
{
    if (ConfirmSaveChanges() != 0)
        return;
    // The next file dialog starts at this file, as it would after choosing it there.
    m_gui.setDialogFileName(path);
    m_document.LoadTextFile(path);
    settleAutosave();
}

void FileCommands::SaveDocument()
{
    if (m_diskWatch.confirmOverwrite()) {
        const SaveOutcome outcome = m_document.SaveTextFile(QString(), PathGiven::No);
        if (outcome == SaveOutcome::Saved)
            settleAutosave();
        else if (outcome == SaveOutcome::Failed)
            saveFailureAnswered(FailedFile::Own);
    }
    // Any Save or Save As, even a cancelled one, switches autosave on for the rest of the run;
    // it only ever writes to the file the text belongs to.
    m_autosaveArmed = true;
}

void FileCommands::SaveDocumentAs()
{
    if (m_gui.runFileDialog(FileDialogKind::Save, QStringLiteral("请输入欲另存到的文本文件名："))) {
        const SaveOutcome outcome = m_document.SaveTextFile(m_gui.dialogFileName(), PathGiven::Yes);
        if (outcome == SaveOutcome::Saved)
            settleAutosave();
        else if (outcome == SaveOutcome::Failed)
            saveFailureAnswered(FailedFile::Other);
    }
    m_autosaveArmed = true;
}

void FileCommands::quit()
{
    if (!OnCloseQuery())
        return;
    // The window's own close check runs again on the way out; it must not ask a second time.
    m_closeApproved = true;
    m_gui.closeMainWindow();
}

void FileCommands::ReopenWithEncoding(TextEncoding encoding)
{
    if (m_document.shownFilePath().isEmpty() || ConfirmSaveChanges() != 0)
        return;
    if (m_document.reloadWithEncoding(encoding))
        settleAutosave();
}

void FileCommands::ConvertEncoding(TextEncoding encoding)
{
    m_document.convertEncoding(encoding);
}

void FileCommands::onTextChanged()
{
    m_closeApproved = false;
    if (!m_document.IsTextModified()) {
        // Undone back to the saved text: nothing is waiting to be saved.
        settleAutosave();
        return;
    }
    if (!autosaveApplies())
        return;
    m_gui.startSingleShotTimer(Form::时钟2, m_delay.delayAfterChange(m_system.currentDateTime()));
}

void FileCommands::ResaveTimerTick()
{
    if (!autosaveApplies())
        return;
    // The tick came while the box about a failed save waits for its answer, whose event loop runs the
    // timers. A save now would put a second box over the first; it waits for the answer instead.
    if (m_document.isReportingSaveFailure()) {
        m_autosaveWaiting = true;
        return;
    }
    // Another program's bytes are never written over unasked.
    if (!m_diskWatch.mayAutosave())
        return;
    const FileError error = m_document.resaveTextFile();
    if (error == FileError::None) {
        settleAutosave();
        return;
    }
    // The text stays modified, so the close check still asks, and the next change tries again
    // after the usual wait. The user hears about it once, not at every retry, until a save succeeds.
    m_delay.reset();
    if (m_autosaveFailureShown)
        return;
    m_document.reportSaveFailure(error);
    saveFailureAnswered(FailedFile::Own);
}

// The user has answered the box about a failed save. A failure of the text's own file has been told,
// whether F3 or autosave met it, so autosave's retries keep quiet until a save succeeds. An autosave
// that fell due while the box was open runs now.
void FileCommands::saveFailureAnswered(FailedFile file)
{
    if (file == FailedFile::Own)
        m_autosaveFailureShown = true;
    if (std::exchange(m_autosaveWaiting, false) && autosaveApplies())
        m_gui.startSingleShotTimer(Form::时钟2, 0);
}

// The text now matches its file, or was replaced: nothing waits to be saved or recovered, and the
// file it belongs to is the one watched.
void FileCommands::settleAutosave()
{
    m_gui.stopTimer(Form::时钟2);
    m_delay.reset();
    m_autosaveFailureShown = false;
    m_recovery.discardCopy();
    m_diskWatch.follow();
}

bool FileCommands::autosaveApplies() const
{
    return m_autosaveArmed && !m_document.currentFileName().isEmpty() && m_document.IsTextModified();
}
