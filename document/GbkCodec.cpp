#include "document/GbkCodec.h"

#include "document/Big5Codec.h"
#include "document/EncodingDetector.h"
#include "document/Utf16Codec.h"
#include "document/Utf8.h"
#include "document/Utf8Codec.h"
#include "platform/RawByte.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// The two-byte codes: Microsoft's CP936 table, plus GB18030's two-byte codes for the characters that
// table lacks (tools/make_codec_tables.py builds both tables). Most of those are the user-defined areas
// AA A1..AF FE, F8 A1..FE FE and A1 40..A7 A0, which GB18030 and Windows both map to the private-use
// characters U+E000..U+E765, so private-use characters round-trip through them. GB18030's A2 E3 is left
// out: this code page writes the euro sign as 0x80.
constexpr char16_t kTwoByteCodes[126][191] = {
#include "document/GbkTwoByteTable.inc"
};

struct FourByteRange {
    std::uint32_t index;
    char32_t codePoint;
    std::uint32_t length;
};

// GB18030's four-byte codes for the rest of the BMP, numbered from 81 30 81 30 (index 0). Where glibc's
// converter cannot write a private-use character, the code is the one GB 18030-2022 gives it.
constexpr FourByteRange kFourByteRanges[] = {
#include "document/Gb18030FourByteRanges.inc"
};

constexpr std::uint32_t kBmpFourByteCount = 39420;
// GB18030 numbers the supplementary planes in order from 90 30 81 30, which is index 189000.
constexpr std::uint32_t kSupplementaryFirstIndex = 189000;

constexpr qsizetype kPieceSize = qsizetype(1) << 20;
// Decoding and encoding may write this much past the piece size: up to three bytes past a run's limit and
// a whole word.
constexpr qsizetype kSlack = 32;

struct Tables {
    // Indexed by pairKey(). A pair's character as UTF-8 in the first bytes and its length in the last, so
    // that one four-byte copy writes it; 0 marks a pair without a character.
    std::array<std::uint32_t, 0x10000> pairs{};
    // The code of each BMP character: a pair, 0x80 for the euro sign, or 0 for ASCII, surrogates and
    // characters that take four bytes.
    std::array<std::uint16_t, 0x10000> codes{};
    std::array<FourByteRange, std::size(kFourByteRanges)> rangesByCodePoint{};
};

// The pair at p as the machine reads two bytes, so that one load finds its table entry.
std::uint16_t pairKey(const uchar* p)
{
    std::uint16_t key;
    std::memcpy(&key, p, 2);
    return key;
}

int utf8Length(std::uint32_t utf8)
{
    return int(std::endian::native == std::endian::little ? utf8 >> 24 : utf8 & 0xFF);
}

std::unique_ptr<const Tables> buildTables()
{
    auto tables = std::make_unique<Tables>();
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char32_t codePoint = kTwoByteCodes[lead - 0x81][trail - 0x40];
            if (codePoint == 0)
                continue;
            std::array<char, 4> utf8{};
            utf8[3] = char(Utf8::put(codePoint, utf8.data()));
            const uchar pair[] = {uchar(lead), uchar(trail)};
            std::memcpy(&tables->pairs[pairKey(pair)], utf8.data(), 4);
            tables->codes[codePoint] = std::uint16_t(lead << 8 | trail);
        }
    }
    // A lone 0x80 is the euro sign in this code page, not a lead byte.
    tables->codes[0x20AC] = 0x80;
    std::copy(std::begin(kFourByteRanges), std::end(kFourByteRanges), tables->rangesByCodePoint.begin());
    std::sort(tables->rangesByCodePoint.begin(), tables->rangesByCodePoint.end(),
              [](const FourByteRange& a, const FourByteRange& b) { return a.codePoint < b.codePoint; });
    return tables;
}

const Tables& tables()
{
    static const std::unique_ptr<const Tables> instance = buildTables();
    return *instance;
}

const uchar* bytesOf(QByteArrayView view)
{
    return reinterpret_cast<const uchar*>(view.data());
}

// Copies the ASCII bytes at the start of [p, limit) to out and returns how many there are. It copies eight
// bytes at a time where end allows, so it may write up to seven bytes more than it counts.
qsizetype copyAscii(const uchar* p, const uchar* limit, const uchar* end, char* out)
{
    const uchar* const start = p;
    for (; p < limit && end - p >= 8; p += 8, out += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        std::memcpy(out, &word, 8);
        if (const std::uint64_t high = word & 0x8080808080808080u) {
            const int ascii =
                (std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high)) / 8;
            return p - start + ascii;
        }
    }
    while (p < limit && *p < 0x80)
        *out++ = char(*p++);
    return p - start;
}

bool inRange(uchar byte, uchar low, uchar high)
{
    return byte >= low && byte <= high;
}

// The character of the GB18030 four-byte code at p, or 0 when the four bytes are not one.
char32_t fourByteCharacter(const uchar* p)
{
    if (!inRange(p[0], 0x81, 0xFE) || !inRange(p[1], 0x30, 0x39) || !inRange(p[2], 0x81, 0xFE)
        || !inRange(p[3], 0x30, 0x39))
        return 0;
    const std::uint32_t index =
        ((std::uint32_t(p[0] - 0x81) * 10 + std::uint32_t(p[1] - 0x30)) * 126 + std::uint32_t(p[2] - 0x81)) * 10
        + std::uint32_t(p[3] - 0x30);
    if (index < kBmpFourByteCount) {
        const FourByteRange* range =
            std::upper_bound(std::begin(kFourByteRanges), std::end(kFourByteRanges), index,
                             [](std::uint32_t value, const FourByteRange& r) { return value < r.index; })
            - 1;
        return range->codePoint + (index - range->index);
    }
    if (index >= kSupplementaryFirstIndex && index - kSupplementaryFirstIndex < 0x100000)
        return 0x10000 + (index - kSupplementaryFirstIndex);
    return 0;
}

char* putFourByte(std::uint32_t index, char* out)
{
    out[3] = char(0x30 + index % 10);
    index /= 10;
    out[2] = char(0x81 + index % 126);
    index /= 126;
    out[1] = char(0x30 + index % 10);
    out[0] = char(0x81 + index / 10);
    return out + 4;
}

char* putGbk(char32_t codePoint, char* out, const Tables& t)
{
    if (codePoint >= 0x10000)
        return putFourByte(kSupplementaryFirstIndex + (codePoint - 0x10000), out);
    const std::uint16_t code = t.codes[codePoint];
    if (code > 0xFF) {
        out[0] = char(code >> 8);
        out[1] = char(code & 0xFF);
        return out + 2;
    }
    if (code != 0) {
        out[0] = char(code);
        return out + 1;
    }
    const FourByteRange* range =
        std::upper_bound(t.rangesByCodePoint.begin(), t.rangesByCodePoint.end(), codePoint,
                         [](char32_t value, const FourByteRange& r) { return value < r.codePoint; })
        - 1;
    return putFourByte(range->index + (codePoint - range->codePoint), out);
}

struct Step {
    int read;
    int written;
};

// Decodes what the pair table does not cover: the euro sign, a four-byte code, or a byte that is not GBK
// and becomes a raw byte's character. The four-byte code of such a character is read as its raw bytes.
Step decodeUncommon(const uchar* p, const uchar* end, char* out)
{
    if (*p == 0x80)
        return {1, Utf8::put(0x20AC, out)};
    if (end - p >= 4) {
        const char32_t codePoint = fourByteCharacter(p);
        if (codePoint != 0 && !RawByte::isRawByte(codePoint))
            return {4, Utf8::put(codePoint, out)};
    }
    return {1, RawByte::put(*p, out)};
}

// Decodes the steps that start before stop, which lies before end so that every step can read a second
// byte. A step may read up to three bytes past stop, never past end, and writes no more than four bytes
// for each byte it reads.
char* decodeGbkRun(const uchar*& position, const uchar* stop, const uchar* end, char* out, const Tables& t)
{
    // A local copy, because a store through out could otherwise change position as far as the compiler knows.
    const uchar* p = position;
    while (p < stop) {
        if (*p < 0x80) {
            const qsizetype ascii = copyAscii(p, stop, end, out);
            p += ascii;
            out += ascii;
            continue;
        }
        // Chinese text comes in runs of pairs, so take two at a time while they last. An entry is 0 unless
        // its bytes are a pair, so an ASCII byte ends the run too.
        for (; p < stop && end - p >= 4; p += 4) {
            const std::uint32_t first = t.pairs[pairKey(p)];
            const std::uint32_t second = t.pairs[pairKey(p + 2)];
            if (first == 0 || second == 0)
                break;
            std::memcpy(out, &first, 4);
            out += utf8Length(first);
            std::memcpy(out, &second, 4);
            out += utf8Length(second);
        }
        if (p >= stop || *p < 0x80)
            continue;
        if (const std::uint32_t utf8 = t.pairs[pairKey(p)]) {
            std::memcpy(out, &utf8, 4);
            out += utf8Length(utf8);
            p += 2;
            continue;
        }
        const Step step = decodeUncommon(p, end, out);
        p += step.read;
        out += step.written;
    }
    position = p;
    return out;
}

void decodeGbk(QByteArrayView fileBytes, const std::function<void(QByteArrayView)>& sink)
{
    const Tables& t = tables();
    const qsizetype capacity = std::min(kPieceSize, RawByte::utf8Length * fileBytes.size());
    QByteArray piece(capacity + kSlack, Qt::Uninitialized);
    char* const begin = piece.data();
    char* out = begin;
    const uchar* p = bytesOf(fileBytes);
    const uchar* const end = p + fileBytes.size();
    while (end - p > 1) {
        // Decode only as many bytes as surely fit, since one byte can become four.
        const qsizetype room = (capacity - (out - begin)) / RawByte::utf8Length;
        if (room < 64 && out != begin) {
            sink(QByteArrayView(begin, out - begin));
            out = begin;
            continue;
        }
        out = decodeGbkRun(p, p + std::min(room, qsizetype(end - p - 1)), end, out, t);
    }
    // The last byte cannot start a pair.
    if (p < end && *p < 0x80)
        *out++ = char(*p);
    else if (p < end)
        out += decodeUncommon(p, end, out).written;
    if (out != begin)
        sink(QByteArrayView(begin, out - begin));
}

char* putTwoByte(std::uint16_t code, char* out)
{
    out[0] = char(code >> 8);
    out[1] = char(code & 0xFF);
    return out + 2;
}

// The two-byte code of the three-byte UTF-8 character at p, or 0 when the three bytes from p are not one
// or its character takes another form here. Chinese text is almost all such characters.
std::uint16_t twoByteCodeAt(const uchar* p, const Tables& t)
{
    const std::uint32_t bytes = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    if ((bytes & 0xC0C0F0) != 0x8080E0)
        return 0;
    const std::uint32_t codePoint = (bytes & 0x0F) << 12 | (bytes >> 2 & 0xFC0) | (bytes >> 16 & 0x3F);
    // Below U+0800 the bytes are an overlong form, not a character. Surrogates have no code in the table.
    const std::uint16_t code = t.codes[codePoint];
    return codePoint >= 0x800 && code > 0xFF ? code : 0;
}

// Encodes the characters that start before stop, which lies before end. A character may read up to three
// bytes past stop, never past end, and writes no more than twice the bytes it reads; ASCII is copied a word
// at a time, so a run may also read up to seven bytes past stop and write as many scratch bytes past its end.
char* encodeGbkRun(const uchar*& position, const uchar* stop, const uchar* end, char* out, const Tables& t)
{
    // A local copy, because a store through out could otherwise change position as far as the compiler knows.
    const uchar* p = position;
    while (p < stop) {
        if (*p < 0x80) {
            const qsizetype ascii = copyAscii(p, stop, end, out);
            p += ascii;
            out += ascii;
            continue;
        }
        // Chinese text comes in runs of characters with two-byte codes. Taking them one at a time keeps the
        // lookup inlined; two at a time measured a third slower in save_bench.
        for (; p < stop && end - p >= 3; p += 3) {
            const std::uint16_t code = twoByteCodeAt(p, t);
            if (code == 0)
                break;
            out = putTwoByte(code, out);
        }
        if (p >= stop || *p < 0x80)
            continue;
        char32_t codePoint = 0;
        if (const int length = Utf8::sequence(p, end, codePoint)) {
            out = RawByte::isRawByte(codePoint) ? (*out = char(RawByte::byteOf(codePoint)), out + 1)
                                                : putGbk(codePoint, out, t);
            p += length;
        } else {
            // Text from before raw bytes had characters of their own holds them as they are.
            *out++ = char(*p++);
        }
    }
    position = p;
    return out;
}

void encodeGbk(QByteArrayView utf8, const std::function<void(QByteArrayView)>& sink)
{
    const Tables& t = tables();
    // No character takes more than twice its UTF-8 length: U+0080 is C2 80 in UTF-8 and 81 30 81 30 here.
    const qsizetype capacity = std::min(kPieceSize, 2 * utf8.size());
    QByteArray piece(capacity + kSlack, Qt::Uninitialized);
    char* const begin = piece.data();
    const uchar* p = bytesOf(utf8);
    const uchar* const end = p + utf8.size();
    while (p < end) {
        const char* out = encodeGbkRun(p, p + std::min(capacity / 2, qsizetype(end - p)), end, begin, t);
        sink(QByteArrayView(begin, out - begin));
    }
}

// Where the first raw byte's character at or after from starts in text, or -1.
qsizetype nextRawByte(QByteArrayView text, qsizetype from)
{
    const uchar* const begin = bytesOf(text);
    const uchar* const end = begin + text.size();
    // Every raw byte's character starts with F4, which text outside the last plane never holds. An empty text
    // has no bytes, and memchr may not be handed its null pointer.
    const uchar* p = begin + from;
    while (p < end && (p = static_cast<const uchar*>(std::memchr(p, 0xF4, end - p))) != nullptr) {
        if (RawByte::startsAt(p, end))
            return p - begin;
        ++p;
    }
    return -1;
}

// Where the stretch of text that starts at a raw byte ends for checking whether it reads back: after three
// characters in a row that are not raw bytes, or at the end. Every decoder decides what a byte is from that
// byte and at most the three after it, and three characters take at least three bytes, so the stretch reads
// as it would inside the whole file.
qsizetype stretchEnd(QByteArrayView text, qsizetype start)
{
    const uchar* const begin = bytesOf(text);
    const uchar* const end = begin + text.size();
    const uchar* p = begin + start;
    for (int plain = 0; p < end && plain < 3;) {
        char32_t codePoint = 0;
        const int length = *p < 0x80 ? 1 : Utf8::sequence(p, end, codePoint);
        // Bytes that are not UTF-8 are written as they are, as raw bytes are.
        plain = length == 0 || RawByte::isRawByte(codePoint) ? 0 : plain + 1;
        p += length == 0 ? 1 : length;
    }
    return p - begin;
}

// Where reading text written as encoding first differs from text, or -1 when it reads back as it is.
qsizetype firstDifference(QByteArrayView text, TextEncoding encoding)
{
    const QByteArray file = GbkCodec::encode(text, encoding);
    qsizetype same = 0;
    bool differs = false;
    GbkCodec::decode(file, encoding, [&](QByteArrayView piece) {
        if (differs)
            return;
        const QByteArrayView expected = text.sliced(same, std::min(piece.size(), text.size() - same));
        const char* const read = std::mismatch(piece.begin(), piece.end(), expected.begin(), expected.end()).first;
        same += read - piece.begin();
        differs = read != piece.end();
    });
    return differs || same < text.size() ? same : -1;
}

} // namespace

qsizetype GbkCodec::unencodableAt(QByteArrayView utf8, TextEncoding encoding)
{
    // Before the first character Big5 has no code for, the text could be written; only that part is read again.
    const qsizetype unheld = encoding == TextEncoding::Big5 ? Big5Codec::unencodableAt(utf8) : -1;
    const QByteArrayView held = unheld < 0 ? utf8 : utf8.first(unheld);
    // Every other character is written whole and read back whole, whatever is around it, so only the stretches
    // from a raw byte on are written and read again, and a large text is never held twice for it. As the
    // stretches before one read back as they were, the whole file's reading stands at its start. They are
    // written without the byte order mark, which reading drops before the text.
    const TextEncoding body = unmarked(encoding);
    for (qsizetype start = nextRawByte(held, 0); start >= 0;) {
        const qsizetype end = stretchEnd(held, start);
        const QByteArrayView stretch = held.sliced(start, end - start);
        if (const qsizetype difference = firstDifference(stretch, body); difference >= 0) {
            // The reading goes astray at a raw byte: at the difference, or before it when the byte took what
            // follows along. Big-endian UTF-16's D8 before "中" (4E 2D) reads as the lone surrogate D8 4E,
            // whose second byte is not the character that was there.
            qsizetype rawByte = 0;
            for (qsizetype next = 0; next >= 0 && next <= difference;
                 next = nextRawByte(stretch, next + RawByte::utf8Length))
                rawByte = next;
            return start + rawByte;
        }
        start = nextRawByte(held, end);
    }
    return unheld;
}

QByteArrayView GbkCodec::byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::UTF8WithBom:
        return "\xEF\xBB\xBF";
    case TextEncoding::UTF16LEWithBom:
        return "\xFF\xFE";
    case TextEncoding::UTF16BEWithBom:
        return "\xFE\xFF";
    default:
        return {};
    }
}

TextEncoding GbkCodec::unmarked(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::UTF8WithBom:
        return TextEncoding::UTF8;
    case TextEncoding::UTF16LEWithBom:
        return TextEncoding::UTF16LE;
    case TextEncoding::UTF16BEWithBom:
        return TextEncoding::UTF16BE;
    default:
        return encoding;
    }
}

TextEncoding GbkCodec::formOf(QByteArrayView fileBytes, TextEncoding encoding)
{
    for (TextEncoding marked : {TextEncoding::UTF8WithBom, TextEncoding::UTF16LEWithBom, TextEncoding::UTF16BEWithBom}) {
        if (unmarked(marked) == unmarked(encoding) && fileBytes.startsWith(byteOrderMark(marked)))
            return marked;
    }
    return unmarked(encoding);
}

TextEncoding GbkCodec::detect(QByteArrayView fileBytes)
{
    for (TextEncoding marked : {TextEncoding::UTF8WithBom, TextEncoding::UTF16LEWithBom, TextEncoding::UTF16BEWithBom}) {
        if (fileBytes.startsWith(byteOrderMark(marked)))
            return marked;
    }
    return EncodingDetector::detect(fileBytes);
}

int GbkCodec::character(const uchar* p, const uchar* end, char32_t& codePoint)
{
    if (*p <= 0x80) {
        codePoint = *p == 0x80 ? 0x20AC : *p;
        return 1;
    }
    if (end - p >= 2 && p[0] != 0xFF && inRange(p[1], 0x40, 0xFE)) {
        if (const char16_t pair = kTwoByteCodes[p[0] - 0x81][p[1] - 0x40]) {
            codePoint = pair;
            return 2;
        }
    }
    if (end - p >= 4) {
        if (const char32_t fourByte = fourByteCharacter(p)) {
            codePoint = fourByte;
            return 4;
        }
    }
    return 0;
}

void GbkCodec::decode(QByteArrayView fileBytes, TextEncoding encoding,
                      const std::function<void(QByteArrayView utf8)>& sink)
{
    const QByteArrayView mark = byteOrderMark(encoding);
    if (!mark.isEmpty() && fileBytes.startsWith(mark))
        fileBytes = fileBytes.sliced(mark.size());
    switch (encoding) {
    case TextEncoding::GBK:
        decodeGbk(fileBytes, sink);
        return;
    case TextEncoding::Big5:
        Big5Codec::decode(fileBytes, sink);
        return;
    case TextEncoding::UTF8:
    case TextEncoding::UTF8WithBom:
        Utf8Codec::decode(fileBytes, sink);
        return;
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16LEWithBom:
        Utf16Codec::decode(fileBytes, Utf16Codec::ByteOrder::LittleEndian, sink);
        return;
    case TextEncoding::UTF16BE:
    case TextEncoding::UTF16BEWithBom:
        Utf16Codec::decode(fileBytes, Utf16Codec::ByteOrder::BigEndian, sink);
        return;
    }
}

QByteArray GbkCodec::decode(QByteArrayView fileBytes, TextEncoding encoding)
{
    QByteArray text;
    // Chinese text grows by half: two GBK bytes become three UTF-8 bytes.
    text.reserve(encoding == TextEncoding::GBK ? fileBytes.size() + fileBytes.size() / 2 : fileBytes.size());
    decode(fileBytes, encoding, [&text](QByteArrayView piece) { text.append(piece); });
    return text;
}

qsizetype GbkCodec::decodedSize(QByteArrayView fileBytes, TextEncoding encoding)
{
    qsizetype size = 0;
    decode(fileBytes, encoding, [&size](QByteArrayView piece) { size += piece.size(); });
    return size;
}

bool GbkCodec::encode(QByteArrayView utf8, TextEncoding encoding,
                      const std::function<void(QByteArrayView bytes)>& sink)
{
    if (const QByteArrayView mark = byteOrderMark(encoding); !mark.isEmpty())
        sink(mark);
    switch (encoding) {
    case TextEncoding::GBK:
        encodeGbk(utf8, sink);
        return true;
    case TextEncoding::Big5:
        return Big5Codec::encode(utf8, sink);
    case TextEncoding::UTF8:
    case TextEncoding::UTF8WithBom:
        Utf8Codec::encode(utf8, sink);
        return true;
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16LEWithBom:
        Utf16Codec::encode(utf8, Utf16Codec::ByteOrder::LittleEndian, sink);
        return true;
    case TextEncoding::UTF16BE:
    case TextEncoding::UTF16BEWithBom:
        Utf16Codec::encode(utf8, Utf16Codec::ByteOrder::BigEndian, sink);
        return true;
    }
    return true;
}

QByteArray GbkCodec::encode(QByteArrayView utf8, TextEncoding encoding)
{
    QByteArray bytes;
    // Chinese text shrinks by a third as GBK; a byte order mark adds up to three bytes.
    bytes.reserve(utf8.size() + 3);
    encode(utf8, encoding, [&bytes](QByteArrayView piece) { bytes.append(piece); });
    return bytes;
}

QByteArray GbkCodec::toGbk(const QString& text)
{
    return encode(text.toUtf8(), TextEncoding::GBK);
}

QString GbkCodec::fromGbk(QByteArrayView bytes)
{
    return QString::fromUtf8(decode(bytes, TextEncoding::GBK));
}
