// Editing a 50 MB GBK file in the real edit box, against a 1 MB file in the same run: a keystroke until the
// edit box has repainted (median and 99th percentile), select all followed by copy, and the longest stall of
// the event loop when the wrap mode changes. Then Ctrl+End right after opening a 10 MB novel, until its last
// line is on screen. Then, in the novel and in the 50 MB file, keys at the end against the same keys at the
// start, once wrapping has finished: a typed character, and the caret keys. Then the processor time from
// opening the 50 MB file until it is idle, with and without Ctrl+End right after it opens. Last, what the
// first question of assistive technology costs after opening 50 MB, the character count, which makes the
// line character index that offsets come from, and opening the file again while that index is kept up.
// Each file is loaded
// the way the program opens one, through Document, the real window and the real file reader. Runs offscreen
// unless QT_QPA_PLATFORM says otherwise.
//
// Besides wall time, each figure is also taken in the processor time of the GUI thread. On a busy machine
// the wall time includes waiting for a processor; the thread's own time shows what the work itself costs.
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/DocumentWindow.h"
#include "document/Document.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtGuiRuntime.h"
#include "platform/qt/QtSystemServices.h"
#include "tests/support/GbkText.h"
#include "ui/FormLayout.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <time.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr qsizetype largeSize = 50'000'000;
constexpr qsizetype baselineSize = 1'000'000;
constexpr int runs = 3;
constexpr int keystrokes = 200;
// Keys of each kind at each end of a file. Where a key costs seconds, as it did at the end of 50 MB, fewer
// keys keep the run bearable, and each key is a sample of its own.
constexpr int keysAtEachEnd = 30;
// The processor time below which a quarter of a second counts as idle: Scintilla has wrapped the whole text.
constexpr auto idleSpan = 250ms;
constexpr double idleCpuMilliseconds = 12.5;
constexpr auto idleTimeout = 10min;
// Long enough for Scintilla to work through many idle slices of re-wrapping after a wrap change.
constexpr auto wrapWatch = 3s;

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// A span of time measured both ways, in milliseconds.
struct Cost {
    double wall = 0;
    double cpu = 0;
};

// A moment on the wall clock and on this thread's processor clock.
struct Stamp {
    Clock::time_point wall = Clock::now();
    double cpu = threadMilliseconds();

    static double threadMilliseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    Cost until(const Stamp& later) const { return {milliseconds(later.wall - wall), later.cpu - cpu}; }
};

// Runs the event loop for `period` with a 1 ms timer and returns the longest gap between its ticks, once by
// the wall clock and once by the thread's processor time. The action runs from inside the loop, so its own
// time counts as a stall too.
Cost longestStall(const std::function<void()>& action, Clock::duration period)
{
    Cost longest;
    Stamp lastTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1ms);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Stamp now;
        const Cost gap = lastTick.until(now);
        longest = {std::max(longest.wall, gap.wall), std::max(longest.cpu, gap.cpu)};
        lastTick = now;
    });
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        lastTick = Stamp();
        ticker.start();
        action();
    });
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(period), &loop, &QEventLoop::quit);
    loop.exec();
    return longest;
}

struct RunFigures {
    Cost load;
    Cost keyMedian;
    Cost keyP99;
    Cost selectAllCopy;
    Cost wrapOffStall;
    Cost wrapOnStall;
};

// The program's window and services, with a file opened the way the program opens one.
struct OpenFile : DocumentWindow {
    explicit OpenFile(const QString& path)
    {
        // As in the program: the window shows first, then the file fills it.
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            std::fprintf(stderr, "edit_bench: the window was never exposed\n");
            std::exit(1);
        }
        const Stamp loadStart;
        if (!document.LoadTextFile(path)) {
            std::fprintf(stderr, "edit_bench: could not load %s\n", qPrintable(path));
            std::exit(1);
        }
        box.viewport()->repaint();
        load = loadStart.until(Stamp());
    }

    Cost load;
};

RunFigures measureOnce(const QString& path)
{
    RunFigures figures;
    OpenFile file(path);
    QtGuiRuntime& gui = file.gui;
    EditBox& box = file.box;
    figures.load = file.load;

    // Typed where the caret is after opening, at the start, while Scintilla still wraps in idle time. Between
    // two keystrokes the loop runs once, as it would between a person's keys.
    std::vector<double> keysWall;
    std::vector<double> keysCpu;
    for (int i = 0; i < keystrokes; ++i) {
        const Stamp start;
        QTest::keyClick(&box, Qt::Key_A);
        box.viewport()->repaint();
        const Cost key = start.until(Stamp());
        keysWall.push_back(key.wall);
        keysCpu.push_back(key.cpu);
        QCoreApplication::processEvents();
    }
    figures.keyMedian = {median(keysWall), median(keysCpu)};
    figures.keyP99 = {percentile(keysWall, 99), percentile(keysCpu, 99)};

    const Stamp copyStart;
    gui.runEditCommand(EditCommand::SelectAll);
    gui.runEditCommand(EditCommand::Copy);
    box.viewport()->repaint();
    figures.selectAllCopy = copyStart.until(Stamp());
    if (QApplication::clipboard()->text().size() < box.length() / 3) {
        std::fprintf(stderr, "edit_bench: the copy did not reach the clipboard\n");
        std::exit(1);
    }
    QApplication::clipboard()->clear();
    box.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0UL);

    figures.wrapOffStall = longestStall([&box] { box.applyScrollBarMode(ScrollBarMode::Both); }, wrapWatch);
    figures.wrapOnStall = longestStall([&box] { box.applyScrollBarMode(ScrollBarMode::VerticalOnly); }, wrapWatch);
    return figures;
}

// Ctrl+End as soon as the file is on screen, until the edit box has repainted with the last line in view.
Cost ctrlEndOnce(const QString& path)
{
    OpenFile file(path);
    EditBox& box = file.box;
    const Stamp start;
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    box.viewport()->repaint();
    const Cost cost = start.until(Stamp());
    const long lastLine = box.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    const long shownAt = box.SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(lastLine));
    const long top = box.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    if (shownAt < top || shownAt >= top + box.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) {
        std::fprintf(stderr, "edit_bench: Ctrl+End left the last line off screen\n");
        std::exit(1);
    }
    return cost;
}

Cost medianCtrlEnd(const QString& path)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        const Cost cost = ctrlEndOnce(path);
        wall.push_back(cost.wall);
        cpu.push_back(cost.cpu);
    }
    return {median(wall), median(cpu)};
}

// Runs the event loop until a quarter of a second passes nearly without processor time, and returns the cost
// until then.
Cost runUntilIdle()
{
    const Stamp start;
    for (;;) {
        const Stamp spanStart;
        QTest::qWait(std::chrono::duration_cast<std::chrono::milliseconds>(idleSpan).count());
        if (spanStart.until(Stamp()).cpu < idleCpuMilliseconds)
            return start.until(Stamp());
        if (Clock::now() - start.wall > idleTimeout) {
            std::fprintf(stderr, "edit_bench: the edit box never became idle\n");
            std::exit(1);
        }
    }
}

// Each key's cost until the edit box has repainted, one sample a key; the loop runs once between keys.
struct KeySamples {
    std::vector<double> wall;
    std::vector<double> cpu;

    void press(EditBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Stamp start;
        QTest::keyClick(&box, key, modifiers);
        box.viewport()->repaint();
        const Cost cost = start.until(Stamp());
        wall.push_back(cost.wall);
        cpu.push_back(cost.cpu);
        QCoreApplication::processEvents();
    }
    Cost medianCost() const { return {median(wall), median(cpu)}; }
    Cost p99Cost() const { return {percentile(wall, 99), percentile(cpu, 99)}; }
};

struct KeysAtOneEnd {
    KeySamples typing;
    KeySamples caret;
};

// Typed characters, then the caret keys in a round that comes back to where it began. The round goes into
// the text from the caret's end, so that every key moves the caret.
KeysAtOneEnd keysAt(EditBox& box, const std::array<Qt::Key, 4>& round)
{
    KeysAtOneEnd keys;
    for (int i = 0; i < keysAtEachEnd; ++i)
        keys.typing.press(box, Qt::Key_A);
    for (int i = 0; i < keysAtEachEnd; ++i)
        keys.caret.press(box, round[std::size_t(i) % round.size()]);
    return keys;
}

struct KeysAtBothEnds {
    KeysAtOneEnd start;
    KeysAtOneEnd end;
};

// Opens the file, waits until it is wrapped and idle, and presses the keys at its start and then at its end.
KeysAtBothEnds keysAtBothEnds(const QString& path)
{
    OpenFile file(path);
    EditBox& box = file.box;
    runUntilIdle();
    KeysAtBothEnds keys;
    keys.start = keysAt(box, {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left});
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    box.viewport()->repaint();
    runUntilIdle();
    keys.end = keysAt(box, {Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right});
    return keys;
}

// The cost from opening the file until it is idle, with Ctrl+End pressed as soon as it is on screen or not.
Cost openUntilIdle(const QString& path, bool pressCtrlEnd)
{
    const Stamp start;
    OpenFile file(path);
    if (pressCtrlEnd) {
        QTest::keyClick(&file.box, Qt::Key_End, Qt::ControlModifier);
        file.box.viewport()->repaint();
    }
    runUntilIdle();
    return start.until(Stamp());
}

struct IndexFigures {
    long lines = 0;
    Cost firstCount;
    Cost load;
    Cost loadWithIndex;
};

// The accessible text interface is asked as assistive technology asks it; offscreen nobody listens, and
// only the question itself is measured.
IndexFigures lineIndexCosts(const QString& path)
{
    IndexFigures figures;
    OpenFile file(path);
    figures.load = file.load;
    figures.lines = file.box.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&file.box);
    QAccessibleTextInterface* text = accessible != nullptr ? accessible->textInterface() : nullptr;
    if (text == nullptr) {
        std::fprintf(stderr, "edit_bench: the edit box has no accessible text\n");
        std::exit(1);
    }
    const Stamp countStart;
    const int count = text->characterCount();
    figures.firstCount = countStart.until(Stamp());
    if (count < file.box.length() / 3) {
        std::fprintf(stderr, "edit_bench: the character count is %d\n", count);
        std::exit(1);
    }
    const Stamp loadStart;
    if (!file.document.LoadTextFile(path)) {
        std::fprintf(stderr, "edit_bench: could not load %s again\n", qPrintable(path));
        std::exit(1);
    }
    file.box.viewport()->repaint();
    figures.loadWithIndex = loadStart.until(Stamp());
    return figures;
}

RunFigures medianOfRuns(const QString& path)
{
    std::vector<RunFigures> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(measureOnce(path));
    const auto medianOf = [&all](Cost RunFigures::*field) {
        std::vector<double> wall;
        std::vector<double> cpu;
        for (const RunFigures& figures : all) {
            wall.push_back((figures.*field).wall);
            cpu.push_back((figures.*field).cpu);
        }
        return Cost{median(wall), median(cpu)};
    };
    RunFigures result;
    for (Cost RunFigures::*field : {&RunFigures::load, &RunFigures::keyMedian, &RunFigures::keyP99,
                                    &RunFigures::selectAllCopy, &RunFigures::wrapOffStall, &RunFigures::wrapOnStall})
        result.*field = medianOf(field);
    return result;
}


// One figure: wall time for both files, their ratio, the 50 MB file's thread time, and a target in
// milliseconds (0 for none) judged on the wall time and, as a hint for busy machines, on the thread time.
void printRow(const char* what, const Cost& baseline, const Cost& large, double target = 0)
{
    std::printf("%-30s %9.1f %9.1f %7.1fx %9.1f", what, baseline.wall, large.wall, large.wall / baseline.wall,
                large.cpu);
    if (target > 0)
        std::printf("   <= %.0f ms: %s (thread time: %s)", target, large.wall <= target ? "met" : "MISSED",
                    large.cpu <= target ? "met" : "missed");
    std::printf("\n");
}
// A key's processor time at the end of a file, at most; and what Ctrl+End right after opening may add to the
// processor time of opening a file until it is idle.
constexpr double keyCpuTarget = 20;
constexpr double ctrlEndExtraCpu = 500;

// One kind of key: median and 99th percentile at the start and at the end, by the wall clock and in the
// thread's processor time, judged on the processor time of the keys at the end.
void printKeyRow(const char* what, const KeySamples& start, const KeySamples& end, double cpuTarget)
{
    const auto pair = [](double median, double p99) {
        char text[32];
        std::snprintf(text, sizeof text, "%9.1f %9.1f", median, p99);
        return std::string(text);
    };
    const Cost endP99 = end.p99Cost();
    std::printf("%-26s %20s %20s %20s %20s   <= %.0f ms: %s\n", what,
                pair(start.medianCost().wall, start.p99Cost().wall).c_str(),
                pair(end.medianCost().wall, endP99.wall).c_str(),
                pair(start.medianCost().cpu, start.p99Cost().cpu).c_str(),
                pair(end.medianCost().cpu, endP99.cpu).c_str(), cpuTarget, endP99.cpu <= cpuTarget ? "met" : "MISSED");
}
} // namespace

int main(int argc, char** argv)
{
    const BenchApplication application(argc, argv);
    const QTemporaryDir& folder = application.folder();

    const QString baselinePath = writeBenchFile(folder, "baseline.txt", makeGbkText(baselineSize));
    const QString largePath = writeBenchFile(folder, "large.txt", makeGbkText(largeSize));
    const RunFigures baseline = medianOfRuns(baselinePath);
    const RunFigures large = medianOfRuns(largePath);
    const QString novelPath = writeBenchFile(folder, "novel.txt", makeNovel(12'000));
    const Cost ctrlEndBaseline = medianCtrlEnd(baselinePath);
    const Cost ctrlEnd = medianCtrlEnd(novelPath);

    // A busy machine stretches every figure here, so the report says how busy it was.
    double load[1] = {0};
    std::printf("edit_bench: medians of %d runs, %d keystrokes a run, milliseconds; load average %.1f at the end\n",
                runs, keystrokes, getloadavg(load, 1) == 1 ? load[0] : -1.0);
    std::printf("%-30s %9s %9s %8s %9s   %s\n", "", "1 MB", "50 MB", "ratio", "50 MB cpu", "target at 50 MB");
    printRow("load and first repaint", baseline.load, large.load);
    printRow("keystroke to repaint, median", baseline.keyMedian, large.keyMedian);
    printRow("keystroke to repaint, p99", baseline.keyP99, large.keyP99, 16);
    printRow("select all + copy", baseline.selectAllCopy, large.selectAllCopy);
    printRow("wrap off: longest loop stall", baseline.wrapOffStall, large.wrapOffStall, 50);
    printRow("wrap on: longest loop stall", baseline.wrapOnStall, large.wrapOnStall, 50);
    std::printf("%-30s %9s %9s\n", "", "1 MB", "novel");
    printRow("Ctrl+End after opening", ctrlEndBaseline, ctrlEnd, 100);

    const KeysAtBothEnds novelKeys = keysAtBothEnds(novelPath);
    const KeysAtBothEnds largeKeys = keysAtBothEnds(largePath);
    std::printf("\nkeys at the start and at the end of the same file, after wrapping has finished: %d of each "
                "kind at each end, milliseconds a key\n",
                keysAtEachEnd);
    std::printf("%-26s %20s %20s %20s %20s   %s\n", "", "start: median, p99", "end: median, p99",
                "start cpu: med, p99", "end cpu: med, p99", "target: end cpu p99");
    printKeyRow("novel: typing", novelKeys.start.typing, novelKeys.end.typing, keyCpuTarget);
    printKeyRow("novel: caret keys", novelKeys.start.caret, novelKeys.end.caret, keyCpuTarget);
    printKeyRow("50 MB: typing", largeKeys.start.typing, largeKeys.end.typing, keyCpuTarget);
    printKeyRow("50 MB: caret keys", largeKeys.start.caret, largeKeys.end.caret, keyCpuTarget);

    const Cost openIdle = openUntilIdle(largePath, false);
    const Cost openCtrlEndIdle = openUntilIdle(largePath, true);
    std::printf("\n%-30s %9s %9s\n", "opening 50 MB until idle", "wall", "cpu");
    std::printf("%-30s %9.0f %9.0f\n", "left alone", openIdle.wall, openIdle.cpu);
    std::printf("%-30s %9.0f %9.0f   cpu at most %.0f ms more: %s\n", "Ctrl+End right after opening",
                openCtrlEndIdle.wall, openCtrlEndIdle.cpu, ctrlEndExtraCpu,
                openCtrlEndIdle.cpu - openIdle.cpu <= ctrlEndExtraCpu ? "met" : "MISSED");

    const IndexFigures index = lineIndexCosts(largePath);
    std::printf("\n%-42s %9s %9s\n", "assistive technology at 50 MB", "wall", "cpu");
    std::printf("%-42s %9.0f %9.0f\n", "first character count after opening", index.firstCount.wall,
                index.firstCount.cpu);
    std::printf("%-42s %9.0f %9.0f\n", "opening and first repaint", index.load.wall, index.load.cpu);
    std::printf("%-42s %9.0f %9.0f\n", "opening again, the character index kept up", index.loadWithIndex.wall,
                index.loadWithIndex.cpu);
    // Scintilla keeps the index as one 32-bit offset a line.
    std::printf("the index holds %ld lines, at 4 bytes each %.1f MB\n", index.lines, double(index.lines) * 4 / 1e6);
    return 0;
}
