// F3 on a 50 MB file: the edit box's UTF-8 encoded to GBK and saved safely over the old file, against
// `cp` + `sync` of the same bytes in the same run. The rounds take turns, so a change in the machine's
// load falls on every measure alike. The edit box lends its text in place (SCI_GETCHARACTERPOINTER, which at
// worst first closes its gap: one memmove, a few milliseconds for this text), so the run starts from the
// UTF-8 in memory. Usage: save_bench [folder]; the folder defaults to the current one, so that the run hits
// a real disk rather than a tmpfs /tmp.
#include "document/GbkCodec.h"
#include "platform/posix/SafeFileWriter.h"
#include "tests/support/GbkText.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr qsizetype fileSize = 50 * 1000 * 1000;
constexpr int rounds = 7;

struct Measure {
    const char* name;
    const char* note;
    std::function<bool()> run;
    std::vector<double> seconds;

    double median()
    {
        std::sort(seconds.begin(), seconds.end());
        return seconds[seconds.size() / 2];
    }
};

double secondsOf(const std::function<bool()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    if (!run()) {
        std::fprintf(stderr, "save_bench: a run failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string quoted(const QString& path)
{
    return "'" + path.toStdString() + "'";
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir(QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath())
                          .filePath("save_bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "save_bench: cannot create a folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    const QString saved = dir.filePath("saved.txt");
    const QString copied = dir.filePath("copied.txt");
    // Short lines of hanzi and of ASCII, as in the 50 MB file of the wrapping benchmarks.
    const QByteArray file = makeGbkText(fileSize);
    const QByteArray editorText = GbkCodec::decode(file, TextEncoding::GBK);
    if (writeFileSafely(saved, file) != FileError::None) {
        std::fprintf(stderr, "save_bench: cannot write %s\n", qPrintable(saved));
        return 1;
    }
    // As Document::writeText saves: the codec's pieces go straight to the file.
    const ByteSource encoded = [&editorText](const ByteSink& sink) {
        GbkCodec::encode(editorText, TextEncoding::GBK, sink);
    };
    if (GbkCodec::encode(editorText, TextEncoding::GBK) != file) {
        std::fprintf(stderr, "save_bench: the text does not survive a round trip through the codec\n");
        return 1;
    }

    const std::string copyCommand = "cp " + quoted(saved) + " " + quoted(copied) + " && sync";
    qsizetype received = 0;
    std::vector<Measure> measures = {
        {"encode alone", "the codec's pieces only counted",
         [&] {
             received = 0;
             GbkCodec::encode(editorText, TextEncoding::GBK, [&received](QByteArrayView piece) {
                 received += piece.size();
             });
             return received == file.size();
         },
         {}},
        {"encode + save", "F3",
         [&] { return writeFileSafely(saved, encoded) == FileError::None; }, {}},
        {"save alone", "bytes already encoded",
         [&] { return writeFileSafely(saved, file) == FileError::None; }, {}},
        {"cp + sync", "the baseline", [&] { return std::system(copyCommand.c_str()) == 0; }, {}},
    };
    for (int round = 0; round < rounds; ++round) {
        for (Measure& measure : measures)
            measure.seconds.push_back(secondsOf(measure.run));
    }

    std::printf("save_bench: %.1f MB of GBK (%.1f MB as UTF-8), medians of %d rounds, in %s\n",
                double(file.size()) / 1e6, double(editorText.size()) / 1e6, rounds, qPrintable(dir.path()));
    for (Measure& measure : measures)
        std::printf("  %-14s %.3f s  (%s)\n", measure.name, measure.median(), measure.note);
    std::printf("  ratio          %.2f     (encode + save against cp + sync, target <= 2.0)\n",
                measures[1].median() / measures[3].median());
    return 0;
}
