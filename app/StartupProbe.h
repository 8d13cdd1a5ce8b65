#pragma once

#include <QObject>
#include <chrono>
#include <cstdio>

class MainWindow;
class QTimer;

// Notes when the window shows, when the loaded text is first painted (a large text's first screen is painted
// while the rest goes in), how long the event loop stalls once the text is in and when it settles, for
// bench/open_bench.py. Under a real window manager no outside tool can see a paint or
// a stall, so the program reports them itself. It is active only when the environment variable
// VANTELLO_PROBE_LOG names a log file; otherwise it installs nothing and every call returns at once.
//
// Each line of the log is an event and a time in seconds on the monotonic clock, the one Python's
// time.monotonic() reads, so the benchmark measures from the moment it launched the program.
class StartupProbe : public QObject {
public:
    explicit StartupProbe(MainWindow& window);
    ~StartupProbe() override;
    StartupProbe(const StartupProbe&) = delete;
    StartupProbe& operator=(const StartupProbe&) = delete;

    // Called once the start-up handler has put the command-line file's text into the edit box.
    void markTextLoaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;

    void onTextPainted();
    void startSettling(Clock::time_point at);
    void onTick();
    void finish(Clock::time_point idleAt);
    void note(const char* event, Clock::time_point at);

    MainWindow& m_window;
    std::FILE* m_log = nullptr;
    QTimer* m_watchdog = nullptr;
    bool m_shown = false;
    bool m_loaded = false;
    bool m_textPaintSeen = false;
    // Set once the text is both in and painted; stalls after it are the ones the user meets while it wraps.
    bool m_settling = false;
    Clock::time_point m_settlingFrom;
    Clock::time_point m_lastTick;
    bool m_idleWorkRan = false;
    Clock::time_point m_idleWorkEnd;
    Clock::duration m_stallBeforeSettling{};
    Clock::duration m_stallWhileSettling{};
    Clock::time_point m_stallWhileSettlingEnd;
};
