/*
 * Turns one line of UTF-8 into the text the edit box draws for it, in a single pass from the first
 * byte to the last. At each position validLength decides whether a whole character starts there;
 * if not, that single byte becomes "xNN" and the scan moves on by one. Accepted sequences go
 * through codePointOf and are then replaced by a name or kept as they are. The helpers share no
 * state, but codePointOf checks nothing and relies on validLength having accepted the bytes first.
 */
#include "platform/qt/EditorDisplayText.h"

#include "platform/RawByte.h"

#include <array>
#include <cstdint>

namespace {

// The names Scintilla gives the C0 and C1 control characters (ECMA-48 / ISO 6429).
constexpr std::array<const char*, 32> c0Names
    = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF", "VT", "FF", "CR", "SO", "SI", "DLE",
        "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
constexpr std::array<const char*, 32> c1Names
    = {"PAD", "HOP", "BPH", "NBH", "IND", "NEL", "SSA", "ESA", "HTS", "HTJ", "VTS", "PLD", "PLU", "RI", "SS2", "SS3",
        "DCS", "PU1", "PU2", "STS", "CCH", "MW", "SPA", "EPA", "SOS", "SGCI", "SCI", "CSI", "ST", "OSC", "PM", "APC"};

bool isTrail(std::uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid character at the start of bytes, or 0 when its first byte is shown on its
// own. These are Scintilla's rules (UniConversion's UTF8Classify): overlong forms, surrogates, code
// points past U+10FFFF and the non-characters U+FDD0..U+FDEF and U+xxFFFE/U+xxFFFF are invalid.
int validLength(const std::uint8_t* bytes, qsizetype available)
{
    // Read without a check, so available must be at least 1; the loop condition in fromUtf8Line
    // sees to that.
    const std::uint8_t lead = bytes[0];
    if (lead < 0x80)
        return 1;
    // 0x80..0xBF are trail bytes, 0xC0 and 0xC1 could only begin overlong forms of ASCII, and 0xF5
    // upwards would lie past U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (available < length)
        return 0;
    for (int index = 1; index < length; ++index) {
        if (!isTrail(bytes[index]))
            return 0;
    }
    if (length == 3) {
        const bool overlong = lead == 0xE0 && bytes[1] < 0xA0;
        const bool surrogate = lead == 0xED && bytes[1] >= 0xA0;
        const bool endOfPlane = lead == 0xEF && bytes[1] == 0xBF && bytes[2] >= 0xBE;
        const bool arabicNonCharacter = lead == 0xEF && bytes[1] == 0xB7 && bytes[2] >= 0x90 && bytes[2] < 0xB0;
        return overlong || surrogate || endOfPlane || arabicNonCharacter ? 0 : 3;
    }
    if (length == 4) {
        const bool overlong = lead == 0xF0 && bytes[1] < 0x90;
        const bool beyondUnicode = lead == 0xF4 && bytes[1] > 0x8F;
        // U+1FFFE is F0 9F BF BE: the low half of 9F is F, then come BF and BE, so it is refused.
        const bool endOfPlane = (bytes[1] & 0x0F) == 0x0F && bytes[2] == 0xBF && bytes[3] >= 0xBE;
        return overlong || beyondUnicode || endOfPlane ? 0 : 4;
    }
    return 2;
}

char32_t codePointOf(const std::uint8_t* bytes, int length)
{
    // Indexed by length, so entry 0 is only a filler. E2 80 A8 has length 3: 0x02, then 0x80, then
    // 0x2028.
    static constexpr std::uint8_t leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t codePoint = bytes[0] & leadBits[length];
    for (int index = 1; index < length; ++index)
        codePoint = (codePoint << 6) | (bytes[index] & 0x3F);
    return codePoint;
}

QString hexName(std::uint8_t byte)
{
    return QLatin1Char('x') + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString EditorDisplayText::fromUtf8Line(QByteArrayView line)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
    QString shown;
    shown.reserve(line.size());
    qsizetype position = 0;
    while (position < line.size()) {
        const std::uint8_t lead = bytes[position];
        const int length = validLength(bytes + position, line.size() - position);
        if (length == 0) {
            shown += hexName(lead);
            // Only one byte is passed over, so the rest of a broken sequence is tested afresh: E4
            // 41 gives "xE4" and then "A".
            ++position;
            continue;
        }
        const char32_t codePoint = codePointOf(bytes + position, length);
        if (RawByte::isRawByte(codePoint))
            shown += hexName(RawByte::byteOf(codePoint));
        else if (codePoint < 0x20 && codePoint != U'\t')
            shown += QLatin1String(c0Names[codePoint]);
        else if (codePoint >= 0x80 && codePoint < 0xA0)
            shown += QLatin1String(c1Names[codePoint - 0x80]);
        else if (codePoint == 0x2028)
            shown += QStringLiteral("LS");
        else if (codePoint == 0x2029)
            shown += QStringLiteral("PS");
        else
            shown += QChar::fromUcs4(codePoint);
        position += length;
    }
    return shown;
}
