#pragma once

#include "document/SaveDelay.h"
#include "platform/FileIdentity.h"
#include "platform/PlatformServices.h"

#include <optional>

class Document;
class Recovery;

// Keeps an eye on the document's file, which other programs may write, replace or remove while its
// text is open here: a sync client, a script appending to a log, this program in another window.
// Such a change to a text with no unsaved edits is read in at once. Under unsaved edits the user
// decides, once for each new state of the file, when they are at the window: a change seen while they
// work in another program waits for them to come back. Until the text and the file agree again,
// neither autosave nor Save writes over the file unasked.
//
// The file is recognised by its identity: the program's own writes are known by the identity they
// left, so they never count as changes, and the watch and window activation only say when to look.
class DiskWatch {
public:
    DiskWatch(PlatformServices& platform, Document& document, Recovery& recovery);
    ~DiskWatch();
    DiskWatch(const DiskWatch&) = delete;
    DiskWatch& operator=(const DiskWatch&) = delete;

    // The text was read from its file or written to it, or belongs to another file or none: the watch
    // follows the file now at CurrentFileName.
    void follow();
    void onWindowActivated();
    void onTimerTick();
    // Before autosave writes: true when the file is as the text last saw it. Otherwise nothing may be
    // written, and a change not yet dealt with is dealt with now.
    bool mayAutosave();
    // Before a save the user asked for writes to CurrentFileName: true to go on, after asking when the
    // file is not as the text last saw it. A "no" keeps the text, marked modified.
    bool confirmOverwrite();

private:
    // The file as a look found it: nothing when there is no file at the path.
    using DiskState = std::optional<FileIdentity>;

    void catchUp();
    bool look();
    void onFileChanged();
    void dealWith(const DiskState& now);
    void reload(const DiskState& now);
    void keepText(const DiskState& now);

    GuiRuntime& m_gui;
    SystemServices& m_system;
    Document& m_document;
    Recovery& m_recovery;
    // A program writing in pieces is read once it pauses, and at least once a second while it goes on.
    SaveDelay m_delay{150, 1000};
    // The file the text was last read from or written to, and the identity it had then.
    QString m_path;
    DiskState m_known;
    // The state of the file the user kept the text against; it is not asked about again.
    std::optional<DiskState> m_keptAgainst;
};
