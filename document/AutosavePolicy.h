#pragma once

#include <QDateTime>

// Decides when the text is saved without asking: about a second after typing pauses, and no
// later than ten seconds after the first change that is not yet saved, so steady typing is
// still saved regularly. It only computes delays; the caller owns the timer.
class AutosavePolicy {
public:
    static constexpr int pauseMilliseconds = 1000;
    static constexpr int longestWaitMilliseconds = 10000;

    // The text changed at now: milliseconds until it should be saved.
    int delayAfterChange(const QDateTime& now);
    // The text is saved, or was replaced: the next change starts a new wait.
    void reset();

private:
    QDateTime m_firstUnsavedChange;
};
