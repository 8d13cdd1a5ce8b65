#pragma once

#include <QDateTime>

// Decides when changed text is written without asking: once typing has paused for a while, and no
// later than a fixed time after the first change that is not yet written, so steady typing is still
// written regularly. It only computes delays; the caller owns the timer.
class SaveDelay {
public:
    SaveDelay(int pauseMilliseconds, int longestWaitMilliseconds);

    // The text changed at now: milliseconds until it should be written.
    int delayAfterChange(const QDateTime& now);
    // The text is written, or was replaced: the next change starts a new wait.
    void reset();

private:
    int m_pause;
    int m_longestWait;
    QDateTime m_firstUnwrittenChange;
};
