// Editing a 50 MB GBK file in the real edit box, against a 1 MB file in the same run: a keystroke until the
// edit box has repainted (median and 99th percentile), select all followed by copy, and the longest stall of
// the event loop when the wrap mode changes. Each file is loaded the way the program opens one, through
// TextFiles, the real window and the real file reader. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "app/AppState.h"
#include "document/TextFiles.h"
#include "platform/qt/QtGuiRuntime.h"
#include "platform/qt/QtSystemServices.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr qsizetype largeSize = 50'000'000;
constexpr qsizetype baselineSize = 1'000'000;
constexpr int runs = 5;
constexpr int keystrokes = 200;
// Long enough for Scintilla to work through many idle slices of re-wrapping after a wrap change.
constexpr auto wrapWatch = 3s;

// Lines of GB2312 hanzi with full-width punctuation alternate at random with lines of ASCII, as in
// Chinese prose with code, numbers and English mixed in.
QByteArray makeGbkText(qsizetype size)
{
    std::mt19937 rng(936);
    const auto uniform = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    QByteArray text;
    text.reserve(size + 256);
    while (text.size() < size) {
        const int length = uniform(10, 70);
        if (uniform(0, 1)) {
            for (int i = 1; i <= length; ++i) {
                if (i % 13 == 0)
                    text.append("\xA3\xAC"); // full-width comma
                else
                    text.append(char(uniform(0xB0, 0xD6))).append(char(uniform(0xA1, 0xFE)));
            }
            text.append("\xA1\xA3"); // full-width full stop
        } else {
            for (int i = 0; i < length; ++i)
                text.append(char(uniform(0, 6) == 0 ? ' ' : uniform('!', '~')));
        }
        text.append("\r\n");
    }
    return text;
}

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The nearest-rank percentile: the smallest value that at least `percent` of the samples do not exceed.
double percentile(std::vector<double> values, double percent)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * double(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

// Runs the event loop for `period` with a 1 ms timer and returns the longest gap between its ticks. The
// action runs from inside the loop, so its own time counts as a stall too.
double longestStall(const std::function<void()>& action, Clock::duration period)
{
    Clock::duration longest{};
    Clock::time_point lastTick = Clock::now();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1ms);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        lastTick = Clock::now();
        ticker.start();
        action();
    });
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(period), &loop, &QEventLoop::quit);
    loop.exec();
    return milliseconds(longest);
}

struct RunFigures {
    double load = 0;
    double keyMedian = 0;
    double keyP99 = 0;
    double selectAllCopy = 0;
    double wrapOffStall = 0;
    double wrapOnStall = 0;
};

RunFigures measureOnce(const QString& path)
{
    RunFigures figures;
    QtSystemServices system;
    QtGuiRuntime gui;
    PlatformServices platform{gui, system};
    AppState state;
    TextFiles files(platform, state);
    MainWindow& window = gui.window();
    EditBox& box = *window.editBox();
    // As in the program: the window shows first, then the file fills it.
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "edit_bench: the window was never exposed\n");
        std::exit(1);
    }

    const Clock::time_point loadStart = Clock::now();
    if (!files.LoadTextFile(path)) {
        std::fprintf(stderr, "edit_bench: could not load %s\n", qPrintable(path));
        std::exit(1);
    }
    box.viewport()->repaint();
    figures.load = milliseconds(Clock::now() - loadStart);

    // Typed where the caret is after opening, at the start, while Scintilla still wraps in idle time. Between
    // two keystrokes the loop runs once, as it would between a person's keys.
    std::vector<double> keys;
    for (int i = 0; i < keystrokes; ++i) {
        const Clock::time_point start = Clock::now();
        QTest::keyClick(&box, Qt::Key_A);
        box.viewport()->repaint();
        keys.push_back(milliseconds(Clock::now() - start));
        QCoreApplication::processEvents();
    }
    figures.keyMedian = median(keys);
    figures.keyP99 = percentile(keys, 99);

    const Clock::time_point copyStart = Clock::now();
    gui.runEditCommand(EditCommand::SelectAll);
    gui.runEditCommand(EditCommand::Copy);
    box.viewport()->repaint();
    figures.selectAllCopy = milliseconds(Clock::now() - copyStart);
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

RunFigures medianOfRuns(const QString& path)
{
    std::vector<RunFigures> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(measureOnce(path));
    const auto medianOf = [&all](double RunFigures::*field) {
        std::vector<double> values;
        for (const RunFigures& figures : all)
            values.push_back(figures.*field);
        return median(values);
    };
    RunFigures result;
    for (double RunFigures::*field : {&RunFigures::load, &RunFigures::keyMedian, &RunFigures::keyP99,
                                      &RunFigures::selectAllCopy, &RunFigures::wrapOffStall, &RunFigures::wrapOnStall})
        result.*field = medianOf(field);
    return result;
}

QString writeFile(const QTemporaryDir& folder, const char* name, const QByteArray& bytes)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "edit_bench: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

void printRow(const char* what, double baseline, double large, const char* target, bool met)
{
    std::printf("%-34s %10.1f %10.1f %8.1fx   %s%s\n", what, baseline, large, large / baseline, target,
                *target == '\0' ? "" : (met ? " met" : " MISSED"));
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings file goes to a throw-away folder, so a run leaves the user's own alone.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "edit_bench: no temporary folder\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    QApplication application(argc, argv);
    // The program maps the form's 宋体 to a Song-style CJK face; without it fontconfig picks a Latin font
    // and every hanzi is drawn from a fallback, which measures a different thing.
    const QStringList songFaces{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                                QStringLiteral("AR PL UMing CN")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), songFaces);

    const QString baselinePath = writeFile(folder, "baseline.txt", makeGbkText(baselineSize));
    const QString largePath = writeFile(folder, "large.txt", makeGbkText(largeSize));
    const RunFigures baseline = medianOfRuns(baselinePath);
    const RunFigures large = medianOfRuns(largePath);

    // A busy machine stretches every figure here, so the report says how busy it was.
    double load[1] = {0};
    std::printf("edit_bench: medians of %d runs, %d keystrokes a run, milliseconds; load average %.1f at the end\n",
                runs, keystrokes, getloadavg(load, 1) == 1 ? load[0] : -1.0);
    std::printf("%-34s %10s %10s %9s   %s\n", "", "1 MB", "50 MB", "ratio", "target at 50 MB");
    printRow("load and first repaint", baseline.load, large.load, "", true);
    printRow("keystroke to repaint, median", baseline.keyMedian, large.keyMedian, "", true);
    printRow("keystroke to repaint, p99", baseline.keyP99, large.keyP99, "<= 16 ms", large.keyP99 <= 16);
    printRow("select all + copy", baseline.selectAllCopy, large.selectAllCopy, "", true);
    printRow("wrap off: longest loop stall", baseline.wrapOffStall, large.wrapOffStall, "<= 50 ms",
             large.wrapOffStall <= 50);
    printRow("wrap on: longest loop stall", baseline.wrapOnStall, large.wrapOnStall, "<= 50 ms",
             large.wrapOnStall <= 50);
    return 0;
}
