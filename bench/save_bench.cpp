// Saving a 50 MB file over an existing one, against `cp` + `sync` of the same file in the same
// run. A save from the editor also encodes the edit box's UTF-8 back to GBK first; that whole
// path is the one with the targets. Usage: save_bench [folder]; the folder defaults to the current one, so that the run hits
// a real disk rather than a tmpfs /tmp.
#include "document/GbkCodec.h"
#include "platform/posix/SafeFileWriter.h"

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
constexpr int runs = 5;

// GBK text lines: "中文" is D6D0 CEC4 in code page 936.
QByteArray makeText()
{
    const QByteArray line = "\xd6\xd0\xce\xc4 line of saved text 0123456789\r\n";
    QByteArray text;
    text.reserve(fileSize);
    while (text.size() + line.size() <= fileSize)
        text += line;
    text += QByteArray(fileSize - text.size(), 'x');
    return text;
}

double medianSeconds(const std::function<bool()>& run)
{
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!run()) {
            std::fprintf(stderr, "save_bench: run %d failed\n", i + 1);
            std::exit(1);
        }
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[runs / 2];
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
        std::fprintf(stderr, "save_bench: cannot create a folder: %s\n",
                     qPrintable(dir.errorString()));
        return 1;
    }
    const QString saved = dir.filePath("saved.txt");
    const QString copied = dir.filePath("copied.txt");
    const QByteArray text = makeText();
    if (writeFileSafely(saved, text) != FileError::None) {
        std::fprintf(stderr, "save_bench: cannot write %s\n", qPrintable(saved));
        return 1;
    }

    const QByteArray editorText = GbkCodec::decode(text, TextEncoding::GBK);
    if (GbkCodec::encode(editorText, TextEncoding::GBK) != text) {
        std::fprintf(stderr, "save_bench: the text does not survive a round trip through the codec\n");
        return 1;
    }

    const double save = medianSeconds([&] { return writeFileSafely(saved, text) == FileError::None; });
    const double encodeAndSave = medianSeconds([&] {
        return writeFileSafely(saved, GbkCodec::encode(editorText, TextEncoding::GBK)) == FileError::None;
    });
    const std::string copyCommand = "cp " + quoted(saved) + " " + quoted(copied) + " && sync";
    const double copy = medianSeconds([&] { return std::system(copyCommand.c_str()) == 0; });

    std::printf("save_bench: %lld bytes, median of %d runs, in %s\n",
                static_cast<long long>(fileSize), runs, qPrintable(dir.path()));
    std::printf("  encode + save    %.3f s  (target <= 0.5 s)\n", encodeAndSave);
    std::printf("  writeFileSafely  %.3f s  (the save alone)\n", save);
    std::printf("  cp + sync        %.3f s  (baseline)\n", copy);
    std::printf("  ratio            %.2f    (encode + save against the copy, target <= 2.0)\n",
                encodeAndSave / copy);
    return 0;
}
