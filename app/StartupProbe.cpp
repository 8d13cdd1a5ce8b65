#include "app/StartupProbe.h"

#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {
using namespace std::chrono_literals;

// The watchdog ticks every millisecond; a gap between two ticks is the time the loop could not run it.
constexpr auto tickInterval = 1ms;
// The program counts as idle once no idle-time work has run for this long.
constexpr auto calmPeriod = 200ms;

// A repeating zero-interval timer is how a Qt program works in idle time; Scintilla wraps long texts in
// slices of about 10 ms from one. Its timer events say that work is still pending, which a watch on the
// loop's pace alone cannot tell apart from a busy machine delaying the program.
bool isIdleWork(QObject* object)
{
    const auto* timer = qobject_cast<QTimer*>(object);
    return timer != nullptr && timer->interval() == 0 && !timer->isSingleShot();
}

double seconds(std::chrono::steady_clock::time_point at)
{
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}

double milliseconds(std::chrono::steady_clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}
} // namespace

StartupProbe::StartupProbe(MainWindow& window)
    : m_window(window)
{
    const QString logPath = qEnvironmentVariable("VANTELLO_PROBE_LOG");
    if (logPath.isEmpty())
        return;
    m_log = std::fopen(logPath.toLocal8Bit().constData(), "w");
    if (m_log == nullptr)
        return;
    // The window's expose event reaches its QWindow, which exists only once it is shown, so the probe
    // watches every object and picks out the two events it needs.
    qApp->installEventFilter(this);
    m_watchdog = new QTimer(this);
    m_watchdog->setTimerType(Qt::PreciseTimer);
    m_watchdog->setInterval(tickInterval);
    connect(m_watchdog, &QTimer::timeout, this, [this] { onTick(); });
    m_lastTick = Clock::now();
    m_watchdog->start();
    // That paint is flushed to the display before the signal comes, in the middle of the load.
    connect(window.editBox(), &EditBox::firstScreenShown, this, [this] {
        if (!m_textPaintSeen) {
            m_textPaintSeen = true;
            note("first-paint", Clock::now());
        }
    });
}

StartupProbe::~StartupProbe()
{
    if (m_log != nullptr)
        std::fclose(m_log);
}

void StartupProbe::markTextLoaded()
{
    if (m_log == nullptr)
        return;
    m_loaded = true;
    const Clock::time_point now = Clock::now();
    note("text-loaded", now);
    if (m_textPaintSeen)
        startSettling(now);
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && !m_shown && watched == m_window.windowHandle()
        && static_cast<QWindow*>(watched)->isExposed()) {
        m_shown = true;
        note("window-shown", Clock::now());
    } else if (event->type() == QEvent::Timer && isIdleWork(watched)) {
        m_idleWorkRan = true;
    } else if (event->type() == QEvent::Paint && m_loaded && !m_textPaintSeen
               && watched == m_window.editBox()->viewport()) {
        // The paint runs after this filter and the picture reaches the screen once the window's update
        // ends; a queued call runs after both.
        m_textPaintSeen = true;
        QTimer::singleShot(0, this, [this] { onTextPainted(); });
    }
    return false;
}

void StartupProbe::onTextPainted()
{
    const Clock::time_point now = Clock::now();
    note("first-paint", now);
    startSettling(now);
}

void StartupProbe::startSettling(Clock::time_point at)
{
    m_settling = true;
    m_settlingFrom = at;
    m_idleWorkEnd = at;
}

void StartupProbe::onTick()
{
    const Clock::time_point now = Clock::now();
    const Clock::duration gap = now - m_lastTick;
    const bool whileSettling = m_settling && m_lastTick >= m_settlingFrom;
    m_lastTick = now;
    if (!whileSettling) {
        m_stallBeforeSettling = std::max(m_stallBeforeSettling, gap);
        return;
    }
    if (gap > m_stallWhileSettling) {
        m_stallWhileSettling = gap;
        m_stallWhileSettlingEnd = now;
    }
    if (m_idleWorkRan) {
        m_idleWorkRan = false;
        m_idleWorkEnd = now;
    } else if (now - m_idleWorkEnd >= calmPeriod) {
        finish(m_idleWorkEnd);
    }
}

void StartupProbe::finish(Clock::time_point idleAt)
{
    m_watchdog->stop();
    qApp->removeEventFilter(this);
    note("idle", idleAt);
    std::fprintf(m_log, "stall-before-settling-ms %.3f\n", milliseconds(m_stallBeforeSettling));
    std::fprintf(m_log, "stall-while-settling-ms %.3f %.6f\n", milliseconds(m_stallWhileSettling),
                 seconds(m_stallWhileSettlingEnd));
    std::fflush(m_log);
}

void StartupProbe::note(const char* event, Clock::time_point at)
{
    std::fprintf(m_log, "%s %.6f\n", event, seconds(at));
    std::fflush(m_log);
}
