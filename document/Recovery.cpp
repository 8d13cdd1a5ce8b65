#include "document/Recovery.h"

#include "document/Document.h"
#include "document/RecoveryCopy.h"
#include "platform/FormNames.h"
#include "platform/MessageBox.h"

#include <QUuid>

namespace {
const QString folderName = QStringLiteral("recovery");
const QString copySuffix = QStringLiteral(".copy");
const QString lockSuffix = QStringLiteral(".lock");
const QString title = QStringLiteral("恢复");
// A copy holds no more text than the edit box, after a header whose longest part is a path of at most
// 4096 bytes, percent-encoded.
constexpr qsizetype headerAllowance = 16 * 1024;
} // namespace

// A copy left by a program that is gone, with the lock that keeps other starting programs off it.
struct Recovery::Slot {
    QString id;
    std::unique_ptr<FileLock> lock;
};

struct Recovery::Candidate {
    Slot slot;
    RecoveryCopy copy;
};

Recovery::Recovery(PlatformServices& platform, Document& document)
    : m_gui(platform.gui)
    , m_system(platform.system)
    , m_document(document)
{
}

Recovery::~Recovery()
{
    m_alive.reset();
    m_system.finishBackgroundWork();
    if (m_lock)
        m_system.removeFile(lockPath(m_id));
}

QString Recovery::copyPath(const QString& id) const
{
    return m_folder + QLatin1Char('/') + id + copySuffix;
}

QString Recovery::lockPath(const QString& id) const
{
    return m_folder + QLatin1Char('/') + id + lockSuffix;
}

bool Recovery::claimOwnSlot()
{
    if (!m_slotTried) {
        m_slotTried = true;
        m_folder = m_system.stateFolder(folderName);
        m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!m_folder.isEmpty())
            m_lock = m_system.tryLockFile(lockPath(m_id));
    }
    return m_lock != nullptr;
}

bool Recovery::offerRecovery()
{
    if (!claimOwnSlot())
        return false;
    std::optional<Candidate> found = newestAbandonedCopy();
    if (!found)
        return false;
    const MessageBoxResult answer = m_gui.messageBox(QStringLiteral("发现上次未保存的文本，是否恢复？"),
                                                     MessageBoxKinds::YesNoQuestion, title);
    if (answer != MessageBoxResult::Yes) {
        removeSlotFiles(found->slot.id);
        return false;
    }
    m_document.showRecoveredText(found->copy);
    // The old copy stays until this program's own holds the text.
    m_adopted = std::make_unique<Slot>(std::move(found->slot));
    writeCopy();
    return true;
}

std::optional<Recovery::Candidate> Recovery::newestAbandonedCopy()
{
    const QStringList names = m_system.fileNamesIn(m_folder);
    QStringList ids;
    for (const QString& name : names) {
        for (const QString& suffix : {copySuffix, lockSuffix}) {
            if (name.endsWith(suffix) && !name.startsWith(QLatin1Char('.')))
                ids.append(name.chopped(suffix.size()));
        }
    }
    ids.removeDuplicates();
    ids.removeAll(m_id);

    std::optional<Candidate> newest;
    for (const QString& id : ids) {
        std::unique_ptr<FileLock> lock = m_system.tryLockFile(lockPath(id));
        if (!lock)
            continue; // Its program is still running.
        // A write the crash cut short leaves its scratch file, named after the copy.
        for (const QString& name : names) {
            if (name.startsWith(QLatin1Char('.') + id))
                m_system.removeFile(m_folder + QLatin1Char('/') + name);
        }
        if (!names.contains(id + copySuffix)) {
            // A program that ended with nothing unsaved, or was killed before its first copy.
            m_system.removeFile(lockPath(id));
            continue;
        }
        // A copy that cannot be read is left where it is, and not offered.
        const FileReadResult file = m_system.readFile(copyPath(id), m_gui.editorCapacity() + headerAllowance);
        std::optional<RecoveryCopy> copy = file.error == FileError::None ? RecoveryCopy::fromBytes(file.bytes)
                                                                         : std::nullopt;
        if (!copy)
            continue;
        // The others stay for the following starts.
        if (!newest || copy->savedAt > newest->copy.savedAt)
            newest = Candidate{{id, std::move(lock)}, std::move(*copy)};
    }
    return newest;
}

void Recovery::removeSlotFiles(const QString& id)
{
    // The copy goes first: a lock file alone is only litter, a copy alone would be offered again.
    m_system.removeFile(copyPath(id));
    m_system.removeFile(lockPath(id));
}

void Recovery::onTextChanged()
{
    if (!m_document.IsTextModified()) {
        discardCopy();
        return;
    }
    prepareCopyBuffer();
    m_gui.startSingleShotTimer(Form::恢复时钟, m_delay.delayAfterChange(m_system.currentDateTime()));
}

void Recovery::prepareCopyBuffer()
{
    // Asked for when the text first changes, or outgrows the buffer: it is ready long before the
    // copy is due, so the copy fills memory that is already mapped. New memory is slow to fill the
    // first time; a copy of a 50 MB text into it stalled typing for a third of a second.
    const qsizetype needed = m_gui.editorTextSize() + headerAllowance;
    if (m_bufferAsked || m_copyBuffer.capacity() >= needed)
        return;
    m_bufferAsked = true;
    m_system.prepareBufferInBackground(needed + needed / 8,
                                       [this, alive = std::weak_ptr<int>(m_alive)](QByteArray buffer) {
                                           if (alive.expired())
                                               return;
                                           m_bufferAsked = false;
                                           // Text saved meanwhile needs no copy, and no buffer for one.
                                           if (m_document.IsTextModified() && buffer.capacity() > m_copyBuffer.capacity())
                                               m_copyBuffer = std::move(buffer);
                                       });
}

void Recovery::onTimerTick()
{
    if (!m_document.IsTextModified())
        return;
    // One write at a time: the next starts when this one reports, with the text as it is then.
    if (m_writing) {
        m_writeAgain = true;
        return;
    }
    writeCopy();
}

void Recovery::keepCopyNow()
{
    // Even while an earlier copy is being written: the writes run in the order asked, so this one is last.
    if (m_document.IsTextModified())
        writeCopy();
}

void Recovery::onFault(const QString& what)
{
    keepCopyNow();
    if (std::exchange(m_faultNoted, true))
        return;
    m_gui.showNote(QStringLiteral("程序内部出错（%1）。未保存的文本已存入恢复副本。请尽快保存，然后重新启动程序。").arg(what),
                   errorBoxTitle);
}

void Recovery::writeCopy()
{
    m_delay.reset();
    if (!claimOwnSlot()) {
        noteFailure();
        return;
    }
    // The text is copied here, on the GUI thread, as it is now; the write happens elsewhere. The copy
    // goes into the prepared buffer, or the one the last copy used, which the writer has let go of.
    RecoveryCopy::write(m_copyBuffer, m_document.currentFileName(), m_document.encoding(), m_system.currentDateTime(),
                        m_gui.editorText());
    m_writing = true;
    m_copyMayExist = true;
    m_system.writePrivateFileInBackground(copyPath(m_id), m_copyBuffer,
                                          [this, alive = std::weak_ptr<int>(m_alive)](FileError error) {
                                              if (!alive.expired())
                                                  onCopyWritten(error);
                                          });
}

void Recovery::onCopyWritten(FileError error)
{
    m_writing = false;
    if (error != FileError::None) {
        // Editing goes on; the next pause in typing tries again.
        noteFailure();
    } else if (m_adopted) {
        removeSlotFiles(m_adopted->id);
        m_adopted.reset();
    }
    if (std::exchange(m_writeAgain, false) && m_document.IsTextModified())
        m_gui.startSingleShotTimer(Form::恢复时钟, 0);
}

void Recovery::noteFailure()
{
    if (std::exchange(m_failureNoted, true))
        return;
    m_gui.showNote(QStringLiteral("无法保存未保存文本的恢复副本，程序意外退出时这些文本可能丢失。"), title);
}

void Recovery::discardCopy()
{
    m_copyBuffer = QByteArray();
    m_delay.reset();
    m_gui.stopTimer(Form::恢复时钟);
    m_writeAgain = false;
    if (m_adopted) {
        removeSlotFiles(m_adopted->id);
        m_adopted.reset();
    }
    // Queued behind any write still under way, so that write cannot bring the copy back.
    if (std::exchange(m_copyMayExist, false))
        m_system.removeFileInBackground(copyPath(m_id));
}
