// Keys on a 5 MB GBK file that is one line, against the same keys on a 1 MB file of short lines in the same
// run: a typed character, Backspace, Delete, a paste of a short text, undo of that paste and the caret keys
// (Left, Right, Home, End, Page Up, Page Down, Ctrl+End, Ctrl+Home), at the line's end, start and middle,
// wrapped as the program starts and with wrapping off. For each key, the processor time of the GUI thread
// until the edit box has repainted, and until the window is quiet again (50 ms with under 2.5 ms of processor
// time), medians and 99th percentiles. Each file is opened the way the program opens one. Runs offscreen
// unless QT_QPA_PLATFORM says otherwise. For a profile of one case, LONG_LINE_ONLY names a place, or a mode
// and a place ("start", "wrapped start", "not wrapped middle"): other cases are skipped.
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

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int keysEach = 12;
constexpr double quietSpanMilliseconds = 50;
constexpr double quietCpuMilliseconds = 2.5;

double cpuMilliseconds()
{
    return threadCpuSeconds() * 1e3;
}

// The event loop runs until a span passes nearly without processor time; the time until that span began.
double cpuUntilQuiet()
{
    const double start = cpuMilliseconds();
    for (int spans = 0; spans < 2000; ++spans) {
        const double spanStart = cpuMilliseconds();
        QTest::qWait(int(quietSpanMilliseconds));
        if (cpuMilliseconds() - spanStart < quietCpuMilliseconds)
            return spanStart - start;
    }
    std::fprintf(stderr, "long_line_bench: the edit box never became quiet\n");
    std::exit(1);
}

struct OpenFile : DocumentWindow {
    explicit OpenFile(const QString& path, ScrollBarMode mode)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            std::fprintf(stderr, "long_line_bench: the window was never exposed\n");
            std::exit(1);
        }
        gui.setScrollBarMode(mode);
        if (!document.LoadTextFile(path)) {
            std::fprintf(stderr, "long_line_bench: could not load %s\n", qPrintable(path));
            std::exit(1);
        }
        box.setFocus();
        cpuUntilQuiet();
    }
};

struct Samples {
    std::vector<double> repaint;
    std::vector<double> quiet;
};

// One key: until the edit box has repainted, and until the window is quiet again.
void press(EditBox& box, Samples& samples, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const double start = cpuMilliseconds();
    QTest::keyClick(&box, key, modifiers);
    box.viewport()->repaint();
    samples.repaint.push_back(cpuMilliseconds() - start);
    samples.quiet.push_back(cpuMilliseconds() - start + cpuUntilQuiet());
}

struct Place {
    const char* name;
    long position;
};

void report(const char* what, const Samples& samples, const Samples& baseline)
{
    const double median = ::median(samples.quiet);
    std::printf("%-34s %8.1f %8.1f %8.1f %8.1f %9.1f %7.1fx\n", what, ::median(samples.repaint),
                percentile(samples.repaint, 99), median, percentile(samples.quiet, 99), ::median(baseline.quiet),
                median / std::max(0.1, ::median(baseline.quiet)));
}

const char* const kindNames[]{"a typed", "Backspace", "Delete", "Ctrl+V of five hanzi", "Ctrl+Z of a paste",
                              "caret keys"};

// Typing, Backspace, Delete, a paste, undo and the caret keys at each place; returns the samples by kind.
std::vector<Samples> keysAt(EditBox& box, long position)
{
    std::vector<Samples> kinds(std::size(kindNames));
    box.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position));
    cpuUntilQuiet();
    QApplication::clipboard()->setText(QStringLiteral("粘贴的文字"));
    for (int i = 0; i < keysEach; ++i)
        press(box, kinds[0], Qt::Key_A);
    for (int i = 0; i < keysEach; ++i)
        press(box, kinds[1], Qt::Key_Backspace);
    // At the end there is nothing to delete, and Delete costs what a key that changes nothing costs.
    for (int i = 0; i < keysEach; ++i)
        press(box, kinds[2], Qt::Key_Delete);
    for (int i = 0; i < keysEach / 2; ++i)
        press(box, kinds[3], Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < keysEach / 2; ++i)
        press(box, kinds[4], Qt::Key_Z, Qt::ControlModifier);
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    const Key round[]{{Qt::Key_Left},     {Qt::Key_Right},
                      {Qt::Key_Home},     {Qt::Key_End},
                      {Qt::Key_PageUp},   {Qt::Key_PageDown},
                      {Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}};
    for (int i = 0; i < 2 * int(std::size(round)); ++i)
        press(box, kinds[5], round[i % std::size(round)].key, round[i % std::size(round)].modifiers);
    return kinds;
}

bool wanted(ScrollBarMode mode, const char* place)
{
    const QString only = qEnvironmentVariable("LONG_LINE_ONLY");
    if (only.isEmpty())
        return true;
    const QString name =
        QString::fromLatin1(mode == ScrollBarMode::VerticalOnly ? "wrapped " : "not wrapped ") + QLatin1String(place);
    return only == name || only == QLatin1String(place);
}

} // namespace

int main(int argc, char** argv)
{
    const BenchApplication application(argc, argv);
    const QTemporaryDir& folder = application.folder();

    QByteArray line = makeNovel(4'000);
    line.replace("\r\n", "");
    line.truncate(5'000'000);
    const QString linePath = writeBenchFile(folder, "line.txt", line);
    const QString baselinePath = writeBenchFile(folder, "lines.txt", makeGbkText(1'000'000));

    std::printf("long_line_bench: processor time of the GUI thread in ms, %d keys of each kind at each place\n",
                keysEach);
    for (const ScrollBarMode mode : {ScrollBarMode::VerticalOnly, ScrollBarMode::Both}) {
        std::vector<Samples> baseline;
        {
            OpenFile lines(baselinePath, mode);
            const long end = lines.box.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            baseline = keysAt(lines.box, end);
        }
        OpenFile file(linePath, mode);
        const long length = file.box.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        std::printf("\n%s; 1 MB of short lines, at the end, as the baseline\n",
                    mode == ScrollBarMode::VerticalOnly ? "wrapped" : "not wrapped");
        std::printf("%-34s %8s %8s %8s %8s %9s %8s\n", "5 MB line", "paint", "p99", "quiet", "p99", "baseline",
                    "ratio");
        // The middle is moved to a character's start, as a click there would put it.
        const long middle =
            file.box.SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, static_cast<unsigned long>(length / 2 + 1));
        for (const Place place : {Place{"end", length}, Place{"start", 0}, Place{"middle", middle}}) {
            if (!wanted(mode, place.name))
                continue;
            const std::vector<Samples> samples = keysAt(file.box, place.position);
            for (std::size_t kind = 0; kind < samples.size(); ++kind) {
                const std::string what = std::string(kindNames[kind]) + " at the " + place.name;
                report(what.c_str(), samples[kind], baseline[kind]);
            }
        }
    }
    return 0;
}
