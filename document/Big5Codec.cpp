#include "document/Big5Codec.h"

#include "platform/RawByte.h"
#include "document/Utf8.h"

#include <algorithm>
#include <array>
#include <memory>

// Raw bytes cannot join their neighbours: each is a whole character of its own, and decoding writes
// every other character whole. Nothing in code page 950 decodes to a raw byte's character, so those
// characters in the edit box can only be raw bytes.

namespace {

constexpr int kFirstLead = 0xA1;
constexpr int kLeadCount = 0xF9 - kFirstLead + 1;
constexpr int kTrailCount = 157;

// Microsoft's code page 950 as glibc's CP950 converter gives it; tools/make_big5_table.py builds it.
constexpr char16_t kPairs[kLeadCount][kTrailCount] = {
#include "document/Big5Table.inc"
};

constexpr qsizetype kPieceSize = qsizetype(1) << 20;
// A step writes at most eight bytes: two raw bytes' characters.
constexpr qsizetype kSlack = 8;

// Trail bytes 40..7E and A1..FE, numbered from 0.
int trailIndex(uchar trail)
{
    if (trail >= 0x40 && trail <= 0x7E)
        return trail - 0x40;
    if (trail >= 0xA1 && trail <= 0xFE)
        return trail - 0xA1 + 0x3F;
    return -1;
}

struct Codes {
    // The code of each BMP character, lead byte high, or 0 when code page 950 has none.
    std::array<std::uint16_t, 0x10000> ofCharacter{};
};

std::unique_ptr<const Codes> buildCodes()
{
    auto codes = std::make_unique<Codes>();
    for (int lead = 0; lead < kLeadCount; ++lead) {
        for (int trail = 0; trail < kTrailCount; ++trail) {
            if (const char16_t character = kPairs[lead][trail]) {
                const int trailByte = trail < 0x3F ? 0x40 + trail : 0xA1 + trail - 0x3F;
                codes->ofCharacter[character] = std::uint16_t((kFirstLead + lead) << 8 | trailByte);
            }
        }
    }
    return codes;
}

const Codes& codes()
{
    static const std::unique_ptr<const Codes> instance = buildCodes();
    return *instance;
}

const uchar* bytesOf(QByteArrayView view)
{
    return reinterpret_cast<const uchar*>(view.data());
}

// The code for the character of the UTF-8 at p, with its length, or code 0 when Big5 has none. A code
// below 0x100 is the byte itself: ASCII, a raw byte, or a byte of broken UTF-8.
struct Source {
    std::uint16_t code;
    int length;
    bool held;
};

Source sourceAt(const uchar* p, const uchar* end, const Codes& c)
{
    if (*p < 0x80)
        return {*p, 1, true};
    if (RawByte::startsAt(p, end))
        return {RawByte::byteAt(p), RawByte::utf8Length, true};
    char32_t codePoint = 0;
    const int length = Utf8::sequence(p, end, codePoint);
    if (length == 0)
        return {*p, 1, true};
    const std::uint16_t code = codePoint < 0x10000 ? c.ofCharacter[codePoint] : 0;
    return {code, length, code != 0};
}

} // namespace

char16_t Big5Codec::character(uchar lead, uchar trail)
{
    const int index = trailIndex(trail);
    if (lead < kFirstLead || lead >= kFirstLead + kLeadCount || index < 0)
        return 0;
    return kPairs[lead - kFirstLead][index];
}

void Big5Codec::decode(QByteArrayView fileBytes, const std::function<void(QByteArrayView utf8)>& sink)
{
    QByteArray piece(std::min(kPieceSize, 4 * fileBytes.size()) + kSlack, Qt::Uninitialized);
    char* const begin = piece.data();
    char* const full = begin + piece.size() - kSlack;
    char* out = begin;
    const uchar* p = bytesOf(fileBytes);
    const uchar* const end = p + fileBytes.size();
    while (p < end) {
        if (out >= full) {
            sink(QByteArrayView(begin, out - begin));
            out = begin;
        }
        if (*p < 0x80) {
            *out++ = char(*p++);
            continue;
        }
        const char16_t codePoint = end - p >= 2 ? character(p[0], p[1]) : 0;
        if (codePoint != 0) {
            out += Utf8::put(codePoint, out);
            p += 2;
            continue;
        }
        // A pair without a character stays two raw bytes, as Windows and WHATWG read it, unless its second
        // byte is ASCII, which then reads as itself. A lone 80 or FF leads no pair.
        out += RawByte::put(*p, out);
        if (*p != 0x80 && *p != 0xFF && end - p >= 2 && p[1] >= 0x80) {
            out += RawByte::put(p[1], out);
            ++p;
        }
        ++p;
    }
    if (out != begin)
        sink(QByteArrayView(begin, out - begin));
}

QByteArray Big5Codec::decode(QByteArrayView fileBytes)
{
    QByteArray text;
    // Chinese text grows by half: two Big5 bytes become three UTF-8 bytes.
    text.reserve(fileBytes.size() + fileBytes.size() / 2);
    decode(fileBytes, [&text](QByteArrayView piece) { text.append(piece); });
    return text;
}

qsizetype Big5Codec::unencodableAt(QByteArrayView utf8)
{
    const Codes& c = codes();
    const uchar* const begin = bytesOf(utf8);
    const uchar* const end = begin + utf8.size();
    for (const uchar* p = begin; p < end;) {
        const Source source = sourceAt(p, end, c);
        if (!source.held)
            return p - begin;
        p += source.length;
    }
    return -1;
}

bool Big5Codec::encode(QByteArrayView utf8, const std::function<void(QByteArrayView bytes)>& sink)
{
    if (unencodableAt(utf8) >= 0)
        return false;
    const Codes& c = codes();
    // No character grows: a two-byte code comes from at least two bytes of UTF-8.
    QByteArray piece(std::min(kPieceSize, utf8.size()) + kSlack, Qt::Uninitialized);
    char* const begin = piece.data();
    char* const full = begin + piece.size() - kSlack;
    char* out = begin;
    const uchar* p = bytesOf(utf8);
    const uchar* const end = p + utf8.size();
    while (p < end) {
        if (out >= full) {
            sink(QByteArrayView(begin, out - begin));
            out = begin;
        }
        const Source source = sourceAt(p, end, c);
        if (source.code > 0xFF)
            *out++ = char(source.code >> 8);
        *out++ = char(source.code & 0xFF);
        p += source.length;
    }
    if (out != begin)
        sink(QByteArrayView(begin, out - begin));
    return true;
}

std::optional<QByteArray> Big5Codec::encode(QByteArrayView utf8)
{
    QByteArray bytes;
    bytes.reserve(utf8.size());
    if (!encode(utf8, [&bytes](QByteArrayView piece) { bytes.append(piece); }))
        return std::nullopt;
    return bytes;
}
