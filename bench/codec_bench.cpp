// Times GbkCodec against glibc iconv on the same 50 MB GBK text, in the same run, and prints the medians of
// five runs and how many times faster the codec is.
#include "document/GbkCodec.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iconv.h>
#include <random>
#include <time.h>
#include <vector>

namespace {

constexpr qsizetype kTextSize = 50'000'000;
constexpr qsizetype kPieceSize = qsizetype(1) << 20;

// Lines of GB2312 hanzi with full-width punctuation alternate at random with lines of ASCII, as in
// Chinese prose with code, numbers and English mixed in.
QByteArray makeGbkText()
{
    std::mt19937 rng(936);
    const auto uniform = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    QByteArray text;
    text.reserve(kTextSize + 256);
    while (text.size() < kTextSize) {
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

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts into a buffer of 1 MiB that is handed to sink whenever it fills, as a loader would.
    void convertInPieces(QByteArrayView input, QByteArray& buffer, const std::function<void(QByteArrayView)>& sink) const
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = std::size_t(input.size());
        while (inLeft > 0) {
            char* out = buffer.data();
            std::size_t outLeft = std::size_t(buffer.size());
            if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == std::size_t(-1) && errno != E2BIG) {
                std::perror("iconv");
                std::exit(1);
            }
            sink(QByteArrayView(buffer.data(), out - buffer.data()));
        }
    }

    // Converts into one new buffer in a single call.
    QByteArray convert(QByteArrayView input) const
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray output(input.size() * 3 / 2 + 16, Qt::Uninitialized);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = std::size_t(input.size());
        char* out = output.data();
        std::size_t outLeft = std::size_t(output.size());
        if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == std::size_t(-1)) {
            std::perror("iconv");
            std::exit(1);
        }
        output.truncate(out - output.data());
        return output;
    }

private:
    iconv_t m_cd;
};

struct Timing {
    double wall;
    double cpu;
};

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Medians of five runs, by the wall clock and by this thread's processor time; the second is steadier
// while other programs share the machine.
Timing median(const std::function<void()>& run)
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
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[2], cpu[2]};
}

void report(const char* what, qsizetype bytes, Timing ours, Timing baseline)
{
    std::printf("%s wall: ours %.4f s (%.0f MB/s), iconv %.4f s (%.0f MB/s), ours is %.1fx faster\n", what, ours.wall,
                double(bytes) / ours.wall / 1e6, baseline.wall, double(bytes) / baseline.wall / 1e6,
                baseline.wall / ours.wall);
    std::printf("%s cpu:  ours %.4f s (%.0f MB/s), iconv %.4f s (%.0f MB/s), ours is %.1fx faster\n", what, ours.cpu,
                double(bytes) / ours.cpu / 1e6, baseline.cpu, double(bytes) / baseline.cpu / 1e6,
                baseline.cpu / ours.cpu);
}

} // namespace

int main()
{
    const QByteArray gbk = makeGbkText();
    const Iconv iconvDecoder("UTF-8", "CP936");
    const Iconv iconvEncoder("CP936", "UTF-8");
    const QByteArray utf8 = GbkCodec::decode(gbk, TextEncoding::GBK);
    if (utf8 != iconvDecoder.convert(gbk) || GbkCodec::encode(utf8, TextEncoding::GBK) != gbk
        || iconvEncoder.convert(utf8) != gbk) {
        std::fprintf(stderr, "the codec and iconv disagree on the benchmark text\n");
        return 1;
    }

    // Both decoders hand the text on in pieces of about 1 MiB; the sink only counts, like a cheap append.
    qsizetype received = 0;
    const auto count = [&received](QByteArrayView piece) { received += piece.size(); };
    QByteArray iconvPiece(kPieceSize, Qt::Uninitialized);
    const Timing decodeOurs = median([&] { GbkCodec::decode(gbk, TextEncoding::GBK, count); });
    const Timing decodeIconv = median([&] { iconvDecoder.convertInPieces(gbk, iconvPiece, count); });
    if (received != 10 * utf8.size()) {
        std::fprintf(stderr, "a decoder lost text\n");
        return 1;
    }
    // Both encoders return the whole file in one new buffer.
    const Timing encodeOurs = median([&] { GbkCodec::encode(utf8, TextEncoding::GBK); });
    const Timing encodeIconv = median([&] { iconvEncoder.convert(utf8); });

    std::printf("%.1f MB of GBK (%.1f MB as UTF-8), medians of 5 runs\n", double(gbk.size()) / 1e6,
                double(utf8.size()) / 1e6);
    report("decode", gbk.size(), decodeOurs, decodeIconv);
    report("encode", gbk.size(), encodeOurs, encodeIconv);
    return 0;
}
