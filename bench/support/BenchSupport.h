#pragma once

// What the benchmarks share.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <time.h>
#include <vector>

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The nearest-rank percentile: the smallest value that at least `percent` of the samples do not exceed.
inline double percentile(std::vector<double> values, double percent)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * double(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

struct Timing {
    double wall;
    double cpu;
};

// Medians of five runs, by the wall clock and by this thread's processor time; the second is steadier
// while other programs share the machine.
inline Timing median(const std::function<void()>& run)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        run();
        cpu.push_back(threadCpuSeconds() - cpuStart);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return {median(wall), median(cpu)};
}

// Offscreen unless QT_QPA_PLATFORM says otherwise; called before the application is made.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Writes bytes to a file named name in folder and returns its path; a benchmark without its file ends.
inline QString writeBenchFile(const QTemporaryDir& folder, const char* name, const QByteArray& bytes)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write the benchmark file %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

// The settings file, Qt's runtime files and copies of unsaved text go to a throw-away folder, so a run
// leaves the user's own alone and finds none of them.
inline void usePrivateFolders(const QTemporaryDir& folder)
{
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(folder.path()));
}
