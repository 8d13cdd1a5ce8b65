// Typing into the real program while it keeps recovery copies of the unsaved text: the longest stall of the
// event loop, which is what a keystroke waits for, and how much the copies write to disk. A 1 MB file in the
// same run is the baseline, against 10 MB and 50 MB files. Keys go in at the start of the text, where taking
// the copy costs most: the edit box's gap sits there and the copy needs the text in one piece.
//
// A run types in bursts: a key every 100 ms for a second, then a pause longer than the copy delay, so each
// pause brings one copy. Then a key every 100 ms without a pause for longer than the longest time a copy
// may wait, so a copy is also taken in the middle of typing. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise; the copies go to a throw-away state folder.
#include "app/Program.h"
#include "bench/support/BenchSupport.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtGuiRuntime.h"
#include "platform/qt/QtSystemServices.h"
#include "platform/qt/SongTypeface.h"
#include "tests/support/GbkText.h"
#include "ui/FormLayout.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int runs = 3;
constexpr int bursts = 3;
constexpr auto keyInterval = 100ms;
constexpr auto burstLength = 1s;
// Longer than the two seconds a copy waits for typing to pause.
constexpr auto pauseLength = 2500ms;
// Longer than the fifteen seconds a copy may wait while typing goes on.
constexpr auto steadyTyping = 16s;

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}


// The real services, counting the copies handed to the background writer.
class CountingSystemServices : public QtSystemServices {
public:
    void writePrivateFileInBackground(const QString& path, QByteArray bytes,
                                      std::function<void(FileError)> done) override
    {
        ++copies;
        bytesWritten += bytes.size();
        QtSystemServices::writePrivateFileInBackground(path, std::move(bytes), std::move(done));
    }

    int copies = 0;
    qsizetype bytesWritten = 0;
};

struct RunFigures {
    double longestStall = 0;
    double longestKey = 0;
    int copies = 0;
    double megabytesPerMinute = 0;
};

// Runs the event loop with a 1 ms ticker while keys arrive on a schedule, and returns the longest gap
// between two ticks.
double typeAndWatch(EditBox& box, Clock::duration typing, Clock::duration pause, double& longestKey)
{
    double longest = 0;
    Clock::time_point lastTick = Clock::now();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1ms);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, milliseconds(now - lastTick));
        lastTick = now;
    });
    QTimer keys;
    keys.setTimerType(Qt::PreciseTimer);
    keys.setInterval(keyInterval);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        const Clock::time_point start = Clock::now();
        QTest::keyClick(&box, Qt::Key_A);
        box.viewport()->repaint();
        longestKey = std::max(longestKey, milliseconds(Clock::now() - start));
    });
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        lastTick = Clock::now();
        ticker.start();
        keys.start();
    });
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(typing), &loop, [&keys] { keys.stop(); });
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(typing + pause), &loop,
                       &QEventLoop::quit);
    loop.exec();
    return longest;
}

RunFigures measureOnce(const QString& path, const QString& stateFolder)
{
    // A state folder of its own, so that no copy an earlier run left is offered to this one.
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder));
    CountingSystemServices system;
    QtGuiRuntime gui{FormLayout::mainWindow()};
    PlatformServices platform{gui, system};
    Program program{platform};
    gui.window().show();
    if (!QTest::qWaitForWindowExposed(&gui.window())) {
        std::fprintf(stderr, "recovery_bench: the window was never exposed\n");
        std::exit(1);
    }
    program.OnMainWindowCreated();
    if (!program.document().LoadTextFile(path)) {
        std::fprintf(stderr, "recovery_bench: could not load %s\n", qPrintable(path));
        std::exit(1);
    }
    EditBox& box = *gui.window().editBox();
    // Let the idle wrapping of the whole text finish first, so that the stalls measured are the copies'.
    QTest::qWait(3000);

    RunFigures figures;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < bursts; ++i)
        figures.longestStall = std::max(figures.longestStall,
                                        typeAndWatch(box, burstLength, pauseLength, figures.longestKey));
    figures.longestStall
        = std::max(figures.longestStall, typeAndWatch(box, steadyTyping, pauseLength, figures.longestKey));
    system.finishBackgroundWork();
    const double minutes = milliseconds(Clock::now() - start) / 60'000;
    figures.copies = system.copies;
    figures.megabytesPerMinute = double(system.bytesWritten) / 1e6 / minutes;
    // Every burst and the steady typing each bring a copy at least.
    if (figures.copies < bursts + 1) {
        std::fprintf(stderr, "recovery_bench: only %d copies were written\n", figures.copies);
        std::exit(1);
    }
    return figures;
}

RunFigures medianOfRuns(const QString& path)
{
    std::vector<RunFigures> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(measureOnce(path, path + QStringLiteral(".state%1").arg(i)));
    const auto medianOf = [&all](auto RunFigures::*field) {
        std::vector<double> values;
        for (const RunFigures& figures : all)
            values.push_back(double(figures.*field));
        return median(values);
    };
    return {medianOf(&RunFigures::longestStall), medianOf(&RunFigures::longestKey),
            int(medianOf(&RunFigures::copies)), medianOf(&RunFigures::megabytesPerMinute)};
}

} // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    // Settings, Qt's runtime files and the recovery copies go to a throw-away folder.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "recovery_bench: no temporary folder\n");
        return 1;
    }
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, QFile::encodeName(folder.path()));
    QApplication application(argc, argv);
    mapSongTypeface();

    struct Row {
        const char* name;
        qsizetype size;
        double target;
    };
    const Row rows[] = {{"1 MB", 1'000'000, 0}, {"10 MB", 10'000'000, 16}, {"50 MB", 50'000'000, 50}};
    double baselineStall = 0;
    std::vector<std::pair<Row, RunFigures>> results;
    for (const Row& row : rows) {
        const RunFigures figures = medianOfRuns(writeBenchFile(folder, row.name, makeGbkText(row.size)));
        if (row.target == 0)
            baselineStall = figures.longestStall;
        results.emplace_back(row, figures);
    }

    double load[1] = {0};
    std::printf("recovery_bench: medians of %d runs of %.0f s typing, milliseconds; load average %.1f at the end\n",
                runs, milliseconds(bursts * (burstLength + pauseLength) + steadyTyping + pauseLength) / 1000,
                getloadavg(load, 1) == 1 ? load[0] : -1.0);
    std::printf("%-6s %14s %8s %14s %7s %12s   %s\n", "file", "longest stall", "ratio", "longest key", "copies",
                "MB a minute", "target stall");
    for (const auto& [row, figures] : results) {
        std::printf("%-6s %14.1f %7.1fx %14.1f %7d %12.1f", row.name, figures.longestStall,
                    figures.longestStall / baselineStall, figures.longestKey, figures.copies,
                    figures.megabytesPerMinute);
        if (row.target > 0)
            std::printf("   <= %.0f ms: %s", row.target, figures.longestStall <= row.target ? "met" : "MISSED");
        std::printf("\n");
    }
    return 0;
}
