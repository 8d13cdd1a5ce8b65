#pragma once

#include "editing/TextSearch.h"
#include "platform/FindRequest.h"
#include "platform/PlatformServices.h"

#include <memory>
#include <vector>

// Find, replace, replace all and count, asked for in the modeless find dialog. A search of a large text
// goes in slices between which the window stays live: it shows how far it has got, Esc stops it, and any
// change to the text ends it, since the places it found are then no longer the text's.
class FindCommands {
public:
    explicit FindCommands(PlatformServices& platform);
    ~FindCommands();

    // Ctrl+F and Ctrl+H: the dialog on 查找 or 替换, with a short selection on one line as its text.
    void showFind(FindMode mode);
    void onFindRequested(const FindRequest& request);
    // True when a search was under way and has stopped, the text as it was.
    bool onEscape();
    void onTimerTick();
    void onTextChanged();
    // A search under way stops, its matches and replacements never going into the new text; a result
    // shown for the old text is cleared.
    void onTextReplaced();

private:
    struct Run;

    void start(const FindRequest& request);
    // False when the replacement cannot be made; the search then says why.
    bool replaceSelectedMatch(TextSearch& search, const FindRequest& request);
    // Runs the search for a share of time; false while there is more to do.
    bool advance();
    bool advanceForward(QByteArrayView text);
    bool advanceBackward(QByteArrayView text);
    void finish();
    void reportProgress();
    void stop();

    PlatformServices& m_platform;
    std::unique_ptr<Run> m_run;
};
