#include "document/AutosavePolicy.h"

#include <algorithm>

int AutosavePolicy::delayAfterChange(const QDateTime& now)
{
    // A clock set back would otherwise postpone the deadline by as much as it moved.
    if (!m_firstUnsavedChange.isValid() || now < m_firstUnsavedChange)
        m_firstUnsavedChange = now;
    const qint64 waited = m_firstUnsavedChange.msecsTo(now);
    const qint64 left = std::max<qint64>(0, longestWaitMilliseconds - waited);
    return static_cast<int>(std::min<qint64>(pauseMilliseconds, left));
}

void AutosavePolicy::reset()
{
    m_firstUnsavedChange = QDateTime();
}
