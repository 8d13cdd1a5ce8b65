#include "document/DiskWatch.h"

#include "document/Document.h"
#include "document/Recovery.h"
#include "platform/FormNames.h"
#include "platform/MessageBox.h"

namespace {
const QString askTitle = QStringLiteral("询问");
const QString reloadQuestion = QStringLiteral("文件已被其他程序修改。是否重新载入？\n选择“否”将保留当前文本。");
const QString overwriteQuestion = QStringLiteral("文件已被其他程序修改，是否覆盖？");
const QString resaveQuestion = QStringLiteral("文件已被删除或移走，是否重新保存？");
} // namespace

DiskWatch::DiskWatch(PlatformServices& platform, Document& document, Recovery& recovery)
    : m_gui(platform.gui)
    , m_system(platform.system)
    , m_document(document)
    , m_recovery(recovery)
{
}

DiskWatch::~DiskWatch()
{
    m_system.watchFile({}, {});
}

void DiskWatch::follow()
{
    catchUp();
    if (m_path.isEmpty()) {
        m_system.watchFile({}, {});
        return;
    }
    m_system.watchFile(m_path, [this] { onFileChanged(); });
}

void DiskWatch::onFileChanged()
{
    m_gui.startSingleShotTimer(Form::监视时钟, m_delay.delayAfterChange(m_system.currentDateTime()));
}

void DiskWatch::onTimerTick()
{
    m_delay.reset();
    // The report may have been of the file being replaced, which ends a watch on it.
    follow();
    look();
}

void DiskWatch::onWindowActivated()
{
    // Watches miss changes made on network file systems by other machines. The look waits until the
    // activation is over, so that no question opens in the middle of it.
    m_gui.startSingleShotTimer(Form::监视时钟, 0);
}

bool DiskWatch::mayAutosave()
{
    return look();
}

bool DiskWatch::confirmOverwrite()
{
    catchUp();
    if (m_path.isEmpty())
        return true;
    const DiskState now = m_system.fileIdentity(m_path);
    if (now == m_known)
        return true;
    const QString& question = now ? overwriteQuestion : resaveQuestion;
    if (m_gui.messageBox(question, MessageBoxKinds::YesNoExclamation, askTitle) == MessageBoxResult::Yes)
        return true;
    keepText(now);
    return false;
}

// What is known of the file follows the document: after a load or a save the text agrees with the
// file again, and whatever the user kept it against is past.
void DiskWatch::catchUp()
{
    if (m_document.currentFileName() == m_path && m_document.fileIdentity() == m_known)
        return;
    m_path = m_document.currentFileName();
    m_known = m_document.fileIdentity();
    m_keptAgainst.reset();
}

// True when the file is as the text last saw it.
bool DiskWatch::look()
{
    catchUp();
    if (m_path.isEmpty())
        return true;
    const DiskState now = m_system.fileIdentity(m_path);
    if (now == m_known) {
        m_keptAgainst.reset();
        return true;
    }
    // Nothing is read or asked under another dialog, whose handler may still be running; the look
    // after it closes, when the window is active again, finds the change.
    if (!(m_keptAgainst && *m_keptAgainst == now) && !m_gui.isDialogOpen())
        dealWith(now);
    return false;
}

void DiskWatch::dealWith(const DiskState& now)
{
    if (!now) {
        keepText(now);
        return;
    }
    if (m_document.IsTextModified()) {
        // Asked while the user is in another program, the question would take the keys meant for it, and
        // an Enter there would answer it. It waits: coming back to the window looks again, and asks.
        if (!m_gui.isMainWindowActive())
            return;
        const MessageBoxResult answer =
            m_gui.messageBox(reloadQuestion, MessageBoxKinds::YesNoExclamationDefaultNo, askTitle);
        if (answer != MessageBoxResult::Yes) {
            keepText(now);
            return;
        }
        m_recovery.keepCopyNow();
    }
    reload(now);
}

void DiskWatch::reload(const DiskState& now)
{
    const EditorPlace place = m_gui.editorPlace();
    if (m_document.reloadTextFile() != FileError::None) {
        keepText(now);
        return;
    }
    m_gui.showEditorPlace(place);
    follow();
}

// The text is no longer what the file holds: the close check asks about it, autosave leaves the file
// alone, and the recovery copy keeps it, since it may now be the only copy.
void DiskWatch::keepText(const DiskState& now)
{
    m_keptAgainst = now;
    m_gui.markEditorModified();
    m_recovery.onTextChanged();
}
