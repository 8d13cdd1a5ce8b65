// Times GbkCodec against glibc iconv on the same 50 MB GBK text, in the same run, and prints the medians of
// five runs and how many times faster the codec is.
#include "bench/support/BenchSupport.h"
#include "document/GbkCodec.h"
#include "tests/support/GbkText.h"
#include "tests/support/Iconv.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <time.h>
#include <vector>

namespace {

constexpr qsizetype kTextSize = 50'000'000;
constexpr qsizetype kPieceSize = qsizetype(1) << 20;

[[noreturn]] void failIconv()
{
    std::perror("iconv");
    std::exit(1);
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
    const QByteArray gbk = makeGbkText(kTextSize);
    const Iconv iconvDecoder("UTF-8", "CP936");
    const Iconv iconvEncoder("CP936", "UTF-8");
    const QByteArray utf8 = GbkCodec::decode(gbk, TextEncoding::GBK);
    if (utf8 != iconvDecoder(gbk) || GbkCodec::encode(utf8, TextEncoding::GBK) != gbk || iconvEncoder(utf8) != gbk) {
        std::fprintf(stderr, "the codec and iconv disagree on the benchmark text\n");
        return 1;
    }

    // Both decoders hand the text on in pieces of about 1 MiB; the sink only counts, like a cheap append.
    qsizetype received = 0;
    const auto count = [&received](QByteArrayView piece) { received += piece.size(); };
    QByteArray iconvPiece(kPieceSize, Qt::Uninitialized);
    const Timing decodeOurs = median([&] { GbkCodec::decode(gbk, TextEncoding::GBK, count); });
    const Timing decodeIconv = median([&] {
        if (!iconvDecoder.convertInPieces(gbk, iconvPiece, count))
            failIconv();
    });
    if (received != 10 * utf8.size()) {
        std::fprintf(stderr, "a decoder lost text\n");
        return 1;
    }
    // Both encoders return the whole file in one new buffer.
    const Timing encodeOurs = median([&] { GbkCodec::encode(utf8, TextEncoding::GBK); });
    const Timing encodeIconv = median([&] {
        if (!iconvEncoder(utf8))
            failIconv();
    });

    std::printf("%.1f MB of GBK (%.1f MB as UTF-8), medians of 5 runs\n", double(gbk.size()) / 1e6,
                double(utf8.size()) / 1e6);
    report("decode", gbk.size(), decodeOurs, decodeIconv);
    report("encode", gbk.size(), encodeOurs, encodeIconv);

    // A UTF-8 file is checked for bytes that are not UTF-8 on its way in; iconv's UTF-8 to UTF-8 does the
    // same check, so it is the baseline here.
    const Iconv iconvUtf8("UTF-8", "UTF-8");
    const Timing utf8Ours = median([&] { GbkCodec::decode(utf8, TextEncoding::UTF8, count); });
    const Timing utf8Iconv = median([&] {
        if (!iconvUtf8.convertInPieces(utf8, iconvPiece, count))
            failIconv();
    });
    std::printf("%.1f MB of UTF-8\n", double(utf8.size()) / 1e6);
    report("decode UTF-8", utf8.size(), utf8Ours, utf8Iconv);
    return 0;
}
