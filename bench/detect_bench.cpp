// Times encoding detection on a 50 MB GBK file and the same text as UTF-8, against the rule it replaced (one
// pass that checks the whole file is UTF-8 and looks for Chinese in it) in the same run, and against
// decoding the GBK file, where opening it starts. Prints medians of five runs.
#include "bench/support/BenchSupport.h"
#include "document/EncodingDetector.h"
#include "document/GbkCodec.h"
#include "document/Utf8.h"
#include "tests/support/GbkText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <time.h>
#include <vector>

namespace {

constexpr qsizetype kTextSize = 50'000'000;

// The rule before the detector weighed readings: the file is UTF-8 when every byte is well-formed UTF-8,
// and the pass also notes whether any character is Chinese.
TextEncoding formerRule(QByteArrayView file)
{
    const auto* p = reinterpret_cast<const uchar*>(file.data());
    const uchar* const end = p + file.size();
    bool chinese = false;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        char32_t codePoint = 0;
        const int length = Utf8::sequence(p, end, codePoint);
        if (length == 0)
            return TextEncoding::GBK;
        chinese = chinese || (codePoint >= 0x2E80 && codePoint <= 0x9FFF);
        p += length;
    }
    return chinese ? TextEncoding::UTF8 : TextEncoding::GBK;
}

volatile int g_sink;

void measure(const char* what, const QByteArray& file, TextEncoding expected)
{
    if (EncodingDetector::detect(file) != expected || formerRule(file) != expected) {
        std::fprintf(stderr, "%s: a detector misreads the benchmark file\n", what);
        std::exit(1);
    }
    const Timing ours = median([&] { g_sink = int(EncodingDetector::detect(file)); });
    const Timing former = median([&] { g_sink = int(formerRule(file)); });
    std::printf("%s, %.1f MB: detect wall %.2f ms, cpu %.2f ms; former rule wall %.2f ms, cpu %.2f ms\n", what,
                double(file.size()) / 1e6, ours.wall * 1e3, ours.cpu * 1e3, former.wall * 1e3, former.cpu * 1e3);
}

} // namespace

int main()
{
    const QByteArray gbk = makeGbkText(kTextSize);
    const QByteArray utf8 = GbkCodec::decode(gbk, TextEncoding::GBK);
    std::printf("medians of 5 runs\n");
    measure("GBK", gbk, TextEncoding::GBK);
    measure("UTF-8", utf8, TextEncoding::UTF8);
    // Decoding is where opening a GBK file starts; detection should stay a small part of it.
    qsizetype decoded = 0;
    const Timing decode = median(
        [&] { GbkCodec::decode(gbk, TextEncoding::GBK, [&decoded](QByteArrayView piece) { decoded += piece.size(); }); });
    std::printf("decoding the GBK file for comparison: wall %.2f ms, cpu %.2f ms\n", decode.wall * 1e3, decode.cpu * 1e3);
    return 0;
}
