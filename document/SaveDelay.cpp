#include "document/SaveDelay.h"

#include <algorithm>

SaveDelay::SaveDelay(int pauseMilliseconds, int longestWaitMilliseconds)
    : m_pause(pauseMilliseconds)
    , m_longestWait(longestWaitMilliseconds)
{
}

int SaveDelay::delayAfterChange(const QDateTime& now)
{
    // A clock set back would otherwise postpone the deadline by as much as it moved.
    if (!m_firstUnwrittenChange.isValid() || now < m_firstUnwrittenChange)
        m_firstUnwrittenChange = now;
    const qint64 waited = m_firstUnwrittenChange.msecsTo(now);
    const qint64 left = std::max<qint64>(0, m_longestWait - waited);
    return static_cast<int>(std::min<qint64>(m_pause, left));
}

void SaveDelay::reset()
{
    m_firstUnwrittenChange = QDateTime();
}
