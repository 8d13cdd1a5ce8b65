// Where the time goes between launch and the first text on screen, phase by phase: reading a file,
// detecting its encoding, decoding it, appending it to the edit box, ending the load, switching wrapping on
// and the first paint. Usage: load_bench file...; each file is opened `runs` times in the real window after
// one opening that warms the fonts, and the medians are printed with each phase's share. Runs offscreen
// unless QT_QPA_PLATFORM says otherwise.
#include "bench/support/BenchSupport.h"
#include "document/GbkCodec.h"
#include "platform/posix/FileReader.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/SongTypeface.h"
#include "ui/FormLayout.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int runs = 3;

enum Phase { Read, Detect, SizeHint, Decode, Append, EndLoad, Wrap, Paint, PhaseCount };
constexpr const char* phaseNames[PhaseCount] = {"read",        "detect",      "size hint",  "decode",
                                                "append",      "end of load", "wrapping on", "first paint"};

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

using Times = std::vector<double>;

// Opens the file the way Document::showFile does, timing each step. Wrapping is off while the load ends and
// switched on afterwards, as endLoad would, so that its cost shows on its own.
Times openOnce(const QString& path)
{
    Times times(PhaseCount, 0.0);
    MainWindow window(FormLayout::mainWindow());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "load_bench: the window was never exposed\n");
        std::exit(1);
    }
    EditBox& box = *window.editBox();
    box.applyScrollBarMode(ScrollBarMode::Both);

    auto start = Clock::now();
    const auto lap = [&times, &start](Phase phase) {
        const auto now = Clock::now();
        times[phase] += milliseconds(now - start);
        start = now;
    };
    const FileReadResult file = readWholeFile(path);
    if (file.error != FileError::None) {
        std::fprintf(stderr, "load_bench: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    lap(Read);
    const TextEncoding encoding = GbkCodec::detect(file.bytes);
    lap(Detect);
    // Document::showFile's hint: two GBK bytes become three bytes of UTF-8.
    const auto highBytes =
        std::count_if(file.bytes.begin(), file.bytes.end(), [](char byte) { return (byte & 0x80) != 0; });
    lap(SizeHint);
    box.beginLoad(file.bytes.size() + highBytes / 2);
    lap(Append);
    GbkCodec::decode(file.bytes, encoding, [&](QByteArrayView piece) {
        lap(Decode);
        box.appendText(piece);
        lap(Append);
    });
    lap(Decode);
    box.endLoad();
    lap(EndLoad);
    box.applyScrollBarMode(ScrollBarMode::VerticalOnly);
    lap(Wrap);
    box.viewport()->repaint();
    lap(Paint);
    return times;
}

void report(const QString& path)
{
    std::vector<Times> all;
    openOnce(path);
    for (int i = 0; i < runs; ++i)
        all.push_back(openOnce(path));
    std::printf("%s (%.1f MB)\n", qPrintable(QFileInfo(path).fileName()), double(QFileInfo(path).size()) / 1e6);
    const auto median = [&all](const auto& pick) {
        Times values;
        for (const Times& times : all)
            values.push_back(pick(times));
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double total =
        median([](const Times& times) { return std::accumulate(times.begin(), times.end(), 0.0); });
    for (int phase = 0; phase < PhaseCount; ++phase) {
        const double value = median([phase](const Times& times) { return times[phase]; });
        std::printf("  %-12s %8.1f ms %5.1f%%\n", phaseNames[phase], value, 100 * value / total);
    }
    std::printf("  %-12s %8.1f ms\n", "total", total);
}
} // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication application(argc, argv);
    mapSongTypeface();
    if (argc < 2) {
        std::fprintf(stderr, "usage: load_bench file...\n");
        return 2;
    }
    std::printf("load_bench: medians of %d openings, wall time\n", runs);
    for (int i = 1; i < argc; ++i)
        report(QString::fromLocal8Bit(argv[i]));
    return 0;
}
