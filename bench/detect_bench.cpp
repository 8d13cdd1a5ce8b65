// Times encoding detection on a 50 MB GBK file and a 50 MB UTF-8 file, against the rule it replaced (one
// pass that checks the whole file is UTF-8 and looks for Chinese in it) in the same run, and against
// decoding the same file, which is most of what opening it costs. Prints medians of five runs.
#include "document/EncodingDetector.h"
#include "document/GbkCodec.h"
#include "document/Utf8.h"
#include "tests/support/GbkText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr qsizetype kTextSize = 50'000'000;

double medianSeconds(const std::function<void()>& run)
{
    std::vector<double> seconds;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[2];
}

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
    const double ours = medianSeconds([&] { g_sink = int(EncodingDetector::detect(file)); });
    const double former = medianSeconds([&] { g_sink = int(formerRule(file)); });
    qsizetype decoded = 0;
    const double decode = medianSeconds(
        [&] { GbkCodec::decode(file, expected, [&decoded](QByteArrayView piece) { decoded += piece.size(); }); });
    std::printf("%s (%.1f MB): detect %.2f ms, former rule %.2f ms (%.2fx), decode %.1f ms (detect is %.1f%% of it)\n",
                what, double(file.size()) / 1e6, ours * 1e3, former * 1e3, former / ours, decode * 1e3,
                100 * ours / decode);
}

} // namespace

int main()
{
    const QByteArray gbk = makeGbkText(kTextSize);
    const QByteArray utf8 = GbkCodec::decode(gbk, TextEncoding::GBK);
    std::printf("medians of 5 runs\n");
    measure("GBK", gbk, TextEncoding::GBK);
    measure("UTF-8", utf8, TextEncoding::UTF8);
    return 0;
}
