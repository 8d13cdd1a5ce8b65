#pragma once

#include "document/SaveDelay.h"
#include "platform/PlatformServices.h"

#include <QSet>
#include <memory>

class Document;

// Keeps a copy of the text while it is unsaved, titled or not, in the program's state folder, so that
// a crash, a killed process or a power cut loses nothing typed; and at the next start offers the
// copy that a program no longer running left behind. Each running program writes its own copy and
// holds a lock on it, so a live window's copy is never offered to another. The user's own files are
// never touched here.
class Recovery {
public:
    Recovery(PlatformServices& platform, Document& document);
    ~Recovery();
    Recovery(const Recovery&) = delete;
    Recovery& operator=(const Recovery&) = delete;

    // At start, before the command-line file is loaded: asks whether to bring back the newest copy
    // left behind. True when its text is now in the edit box.
    bool offerRecovery();
    void onTextChanged();
    void onTimerTick();
    // The unsaved text is in danger, such as about to give way to its file's newer bytes: the copy takes
    // it now, and keeps it until the next clean save or exit, or until newer unsaved text takes its place.
    void keepCopyNow();
    // An event ended in a fault the program went on after, such as a broken invariant in the edit box:
    // the unsaved text goes to its copy at once, and the user is told, once, to save and start again.
    void onFault(const QString& what);
    // The text matches its file again, or the user dropped it: no copy is needed.
    void discardCopy();

private:
    struct Slot;
    struct Candidate;

    bool claimOwnSlot();
    std::optional<Candidate> newestAbandonedCopy();
    void removeSlotFiles(const QString& id);
    void prepareCopyBuffer();
    void writeCopy();
    void onCopyWritten(FileError error);
    void noteFailure();
    QString copyPath(const QString& id) const;
    QString lockPath(const QString& id) const;

    GuiRuntime& m_gui;
    SystemServices& m_system;
    Document& m_document;
    // About two seconds after typing pauses, and at least every fifteen seconds while it goes on.
    SaveDelay m_delay{2000, 15000};
    QString m_folder;
    QString m_id;
    std::unique_ptr<FileLock> m_lock;
    // The copy of a program that is gone whose text is on screen: removed once this program's own
    // copy holds the text, or once the text needs no copy.
    std::unique_ptr<Slot> m_adopted;
    // The last copy's bytes, kept for the next copy to fill; an eighth more than the text, so that
    // typing does not outgrow it at once.
    QByteArray m_copyBuffer;
    bool m_bufferAsked = false;
    bool m_slotTried = false;
    bool m_writing = false;
    bool m_writeAgain = false;
    bool m_copyMayExist = false;
    bool m_failureNoted = false;
    bool m_faultNoted = false;
    // Reports of background writes check this, so none runs after the program's state is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
