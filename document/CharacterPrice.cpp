#include "document/CharacterPrice.h"

#include "document/Big5Codec.h"
#include "document/GbkCodec.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

namespace {

using Script = CharacterPrice::Script;
using Kind = CharacterPrice::Kind;
using Character = CharacterPrice;

// What a character costs where nothing about its setting makes it likelier or less likely.
constexpr int kCommonHan = 10;
constexpr int kLessCommonHan = 30;
constexpr int kUncommonHan = 40;
constexpr int kRareHan = 60;
constexpr int kAlphabetLetter = 8;
constexpr int kStrayByte = 250;
constexpr int kPrivateUse = 200;

// A letter of a living script in its own run costs as much as one of Greek or Cyrillic, and so do its marks
// and digits; its punctuation is priced by its setting.
constexpr int kLivingLetter = kAlphabetLetter;
constexpr int kLivingPunctuation = 5;

constexpr char32_t kFirstUnifiedHan = 0x4E00;
constexpr char32_t kLastUnifiedHan = 0x9FFF;

bool in(char32_t codePoint, char32_t low, char32_t high)
{
    return codePoint >= low && codePoint <= high;
}

Character make(char32_t codePoint, int price, Script script = Script::None, Kind kind = Kind::Plain)
{
    const bool cased = script == Script::Latin || script == Script::Greek || script == Script::Cyrillic;
    return {codePoint, std::int16_t(price), script, kind, cased && QChar::isUpper(codePoint)};
}

Character letter(char32_t codePoint, Script script, int price)
{
    return make(codePoint, price, script, Kind::Letter);
}

// Latin-1's symbols that Western text uses often: ¡ £ ¥ § © « ® ° ± ² ³ µ · » ½ ¿ ×.
bool isCommonLatinSymbol(char32_t codePoint)
{
    static constexpr char32_t common[] = {0xA1, 0xA3, 0xA5, 0xA7, 0xA9, 0xAB, 0xAE, 0xB0,
                                          0xB1, 0xB2, 0xB3, 0xB5, 0xB7, 0xBB, 0xBD, 0xBF, 0xD7};
    return std::find(std::begin(common), std::end(common), codePoint) != std::end(common);
}

// Greek as written today: the letters with and without tonos, not the archaic letters and symbols.
bool isModernGreek(char32_t codePoint)
{
    return codePoint == 0x386 || in(codePoint, 0x388, 0x38A) || codePoint == 0x38C || in(codePoint, 0x38E, 0x3A1)
           || in(codePoint, 0x3A3, 0x3CE);
}

// Chinese and Japanese punctuation: ideographic space, 、。〃 々, the brackets 〈〉《》「」『』【】〔〕〖〗〘〙〚〛.
bool isCommonCjkPunctuation(char32_t codePoint)
{
    return in(codePoint, 0x3000, 0x3003) || codePoint == 0x3005 || in(codePoint, 0x3008, 0x3011)
           || in(codePoint, 0x3014, 0x301B);
}

// Full-width ！（），．：；？
bool isCommonFullWidth(char32_t codePoint)
{
    static constexpr char32_t common[] = {0xFF01, 0xFF08, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F};
    return std::find(std::begin(common), std::end(common), codePoint) != std::end(common);
}

Character latinOrSymbol(char32_t c)
{
    if (c <= 0x9F)
        return make(c, kStrayByte); // C1 control characters
    if (c == 0xA0)
        return make(c, 5); // no-break space
    if (c <= 0xBF || c == 0xD7 || c == 0xF7)
        return make(c, isCommonLatinSymbol(c) ? 5 : 8, Script::None, Kind::Symbol);
    if (c <= 0xFF)
        return letter(c, Script::Latin, 4);
    if (c <= 0x17F) {
        // ĸ Ŀ ŀ ŉ ſ are all but gone from today's spelling.
        const bool gone = c == 0x138 || c == 0x13F || c == 0x140 || c == 0x149 || c == 0x17F;
        return letter(c, Script::Latin, gone ? 30 : 6);
    }
    if (c <= 0x24F) {
        // Romanian's ș ț and pinyin's ǎ ǐ ǒ ǔ ǖ..ǜ are the letters of Latin Extended-B in use.
        const bool inUse = in(c, 0x218, 0x21B) || in(c, 0x1CD, 0x1DC);
        return letter(c, Script::Latin, inUse ? 15 : 30);
    }
    if (c <= 0x2AF)
        return letter(c, Script::Latin, 60); // IPA
    // ʻ and ʼ are letters inside transliterated words: "Tāʻizz".
    if (c == 0x2BB || c == 0x2BC)
        return letter(c, Script::Latin, 10);
    // Spacing modifiers; ˇ ˉ ˊ ˋ ˙ mark the tones of bopomofo.
    const bool tone = c == 0x2C7 || in(c, 0x2C9, 0x2CB) || c == 0x2D9;
    return make(c, tone ? 25 : 50);
}

Character alphabet(char32_t c)
{
    if (c <= 0x36F)
        return make(c, 0, Script::None, Kind::Mark);
    if (c <= 0x3FF) {
        if (isModernGreek(c))
            return letter(c, Script::Greek, kAlphabetLetter);
        // ϰ, ϐ, Ϙ and the like: Greek that current text leaves to mathematics and history.
        return c == 0x37E || c == 0x384 || c == 0x385 || c == 0x387 ? make(c, 40) : letter(c, Script::Greek, 150);
    }
    if (c <= 0x45F) {
        // Ѐ ѐ Ѝ ѝ carry a grave accent that only dictionaries write.
        const bool rare = c == 0x400 || c == 0x40D || c == 0x450 || c == 0x45D;
        return letter(c, Script::Cyrillic, rare ? 30 : kAlphabetLetter);
    }
    if (c <= 0x489)
        return letter(c, Script::Cyrillic, 150); // Old Cyrillic: ѡ ѣ ѧ ѩ ѫ ѭ ѯ ѱ ѳ ѵ ҁ
    if (c <= 0x4FF)
        return letter(c, Script::Cyrillic, c == 0x490 || c == 0x491 ? kAlphabetLetter : 40);
    if (c <= 0x52F)
        return letter(c, Script::Cyrillic, 100);
    if (c <= 0x7FF)
        return letter(c, Script::Other, 40); // Armenian, Hebrew, Arabic, Syriac, Thaana, N'Ko
    if (in(c, 0x1DC0, 0x1DFF))
        return make(c, 0, Script::None, Kind::Mark);
    if (in(c, 0x1E00, 0x1EFF))
        return letter(c, Script::Latin, 20); // Vietnamese and other Latin with two marks
    if (in(c, 0x1F00, 0x1FFF))
        return letter(c, Script::Greek, 60); // polytonic Greek
    return letter(c, Script::Other, 60); // the scripts of South and South-East Asia, Georgian, Ethiopic
}

Character punctuationAndSymbols(char32_t c)
{
    if (c <= 0x206F) {
        // The zero-width joiner and non-joiner: inside emoji, and inside the words of Persian and of the
        // scripts of India.
        if (c == 0x200C || c == 0x200D)
            return make(c, 0, Script::None, Kind::Joiner);
        // The narrow and other fixed-width spaces: French sets one before ":", "?" and "!".
        if (c <= 0x200A || c == 0x202F)
            return make(c, 10);
        // Dashes, quotation marks, bullets, the ellipsis, ‰ ′ ″ and ※.
        const bool common = in(c, 0x2010, 0x2027) || c == 0x2030 || c == 0x2032 || c == 0x2033 || c == 0x203B;
        return make(c, common ? 10 : 40);
    }
    if (c <= 0x209F)
        return make(c, 40);
    if (c <= 0x20CF)
        return make(c, c == 0x20AC ? 15 : 30);
    if (c <= 0x20FF)
        return make(c, 0, Script::None, Kind::Mark);
    if (c <= 0x218F)
        return make(c, 20); // ℃ № ™ Ⅱ
    if (c <= 0x23FF)
        return make(c, 30); // arrows, mathematics
    if (c <= 0x245F)
        return make(c, 50);
    if (c <= 0x24FF)
        return make(c, 20); // ① ⑴ ⒈
    if (c <= 0x25FF)
        return make(c, 25); // box drawing, ■ ▲ ○
    if (c <= 0x27BF)
        return make(c, 20, Script::None, Kind::Emoji); // ☆ ♪ ✓ ❤
    if (c <= 0x2BFF)
        return make(c, 50);
    if (c <= 0x2E7F)
        return letter(c, Script::Other, 100);
    return make(c, 80); // CJK radicals
}

Character eastAsian(char32_t c, HanFrequency frequency)
{
    if (c <= 0x303F)
        return make(c, isCommonCjkPunctuation(c) ? 10 : 40);
    if (c <= 0x30FF)
        return letter(c, Script::Kana, kAlphabetLetter);
    if (c <= 0x312F)
        return make(c, 40); // bopomofo
    if (c <= 0x318F)
        return letter(c, Script::Hangul, 60);
    if (c <= 0x31FF)
        return make(c, 50);
    if (c <= 0x33FF)
        return make(c, 30); // ㈠ ㎡
    if (c <= 0x4DBF)
        return letter(c, Script::Han, 80); // Extension A
    if (c < kFirstUnifiedHan)
        return make(c, 100);
    if (c <= kLastUnifiedHan) {
        const int price = frequency == HanFrequency::Common       ? kCommonHan
                          : frequency == HanFrequency::LessCommon ? kLessCommonHan
                          : frequency == HanFrequency::Uncommon   ? kUncommonHan
                                                                  : kRareHan;
        return letter(c, Script::Han, price);
    }
    if (c <= 0xABFF)
        return letter(c, Script::Other, 100);
    if (c <= 0xD7A3)
        return letter(c, Script::Hangul, 15);
    return make(c, 100);
}

Character compatibilityForms(char32_t c)
{
    if (c <= 0xF8FF)
        return make(c, kPrivateUse);
    if (c <= 0xFAFF)
        return letter(c, Script::Han, 100);
    if (c <= 0xFDFF)
        return letter(c, Script::Other, 100);
    if (c <= 0xFE0F)
        return make(c, 0, Script::None, Kind::Joiner);
    if (c <= 0xFE6F)
        return make(c, 50); // vertical and small forms
    if (c <= 0xFEFE)
        return letter(c, Script::Other, 100);
    if (c == 0xFEFF)
        return make(c, 60);
    if (in(c, 0xFF01, 0xFF5E))
        return make(c, isCommonFullWidth(c) ? 10 : 25);
    return make(c, c <= 0xFFEF ? 60 : kPrivateUse);
}

Character supplementary(char32_t c)
{
    if (in(c, 0x1F3FB, 0x1F3FF) || in(c, 0xE0000, 0xE01EF))
        return make(c, 0, Script::None, Kind::Joiner); // skin tones, tags, variation selectors
    if (in(c, 0x1F000, 0x1FAFF))
        return make(c, 20, Script::None, Kind::Emoji);
    if (in(c, 0x20000, 0x3FFFF))
        return letter(c, Script::Han, 100);
    // Icon fonts put their symbols in the private-use planes: Nerd Fonts' Material Design icons start at
    // U+F0001. In the BMP, private use is far more often a stray reading.
    // The other scripts past the BMP are historic or seldom used, such as Shavian, but a run of one is still
    // likelier than the two rare GBK codes its four bytes read as.
    return c >= 0xF0000 ? make(c, 50) : letter(c, Script::Other, 40);
}

struct ScriptRange {
    char32_t first;
    std::uint8_t script;
    std::uint8_t kind;
};

#include "document/ScriptTable.inc"

static_assert(unsigned(Script::Living) + std::size(kLivingScriptNames) <= 255, "a script for each value");

enum TableKind : std::uint8_t { NoKind, TableLetter, TableUpper, TableMark, TablePunctuation, TableDigit };

// The blocks that hold living scripts and nothing the hand-written prices know better: Armenian to
// Mongolian and the scripts after it, Georgian's and Ethiopic's supplements and Tifinagh, Yi to Cherokee's
// supplement, and the supplementary planes' scripts.
bool mayBeLiving(char32_t c)
{
    // Hanzi and kana, most of what a Chinese file's readings hold, are answered first.
    if (c < 0x530 || in(c, 0x2E00, 0x9FFF))
        return false;
    return in(c, 0x530, 0x1C7F) || in(c, 0x1C90, 0x1CBF) || in(c, 0x2D00, 0x2DDF) || in(c, 0xA000, 0xA63F)
           || in(c, 0xA6A0, 0xA6FF) || in(c, 0xA800, 0xA95F) || in(c, 0xA980, 0xABFF) || in(c, 0x10000, 0x1EFFF);
}

// The character's living script and its kind there, by the table; NoKind for a character of no living
// script, or one the table does not price, such as a script's own symbols.
const ScriptRange& livingRange(char32_t c)
{
    const auto startsAfter = [](char32_t codePoint, const ScriptRange& range) { return codePoint < range.first; };
    const auto after = std::upper_bound(std::begin(kScriptRanges), std::end(kScriptRanges), c, startsAfter);
    return after[-1];
}

Character classify(char32_t c, HanFrequency frequency)
{
    if (c < 0x80) {
        if (c == '\n')
            return make(c, 0, Script::None, Kind::LineEnd);
        const bool isLetter = ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
        return isLetter ? letter(c, Script::Latin, 0) : make(c, 0);
    }
    if (mayBeLiving(c)) {
        const ScriptRange& range = livingRange(c);
        if (range.kind != NoKind) {
            const Script script = Script(unsigned(Script::Living) + range.script - 1);
            if (range.kind == TablePunctuation)
                return make(c, kLivingPunctuation, script, Kind::Punctuation);
            Character character = letter(c, script, kLivingLetter);
            character.upper = range.kind == TableUpper;
            return character;
        }
    }
    if (c <= 0x2FF)
        return latinOrSymbol(c);
    if (c <= 0x1FFF)
        return alphabet(c);
    if (c <= 0x2FFF)
        return punctuationAndSymbols(c);
    if (c <= 0xDFFF)
        return eastAsian(c, frequency);
    if (c <= 0xFFFF)
        return compatibilityForms(c);
    return supplementary(c);
}

struct HanTable {
    std::array<HanFrequency, kLastUnifiedHan - kFirstUnifiedHan + 1> frequency;
};

void markFrequency(HanTable& table, char32_t codePoint, HanFrequency frequency)
{
    if (in(codePoint, kFirstUnifiedHan, kLastUnifiedHan)) {
        HanFrequency& entry = table.frequency[codePoint - kFirstUnifiedHan];
        entry = std::min(entry, frequency);
    }
}

std::unique_ptr<const HanTable> buildHanTable()
{
    auto table = std::make_unique<HanTable>();
    table->frequency.fill(HanFrequency::Uncommon);
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const uchar pair[] = {uchar(lead), uchar(trail)};
            char32_t codePoint = 0;
            if (GbkCodec::character(pair, pair + 2, codePoint) == 2)
                markFrequency(*table, codePoint, lead <= 0xD7 ? HanFrequency::Common : HanFrequency::LessCommon);
        }
    }
    for (int lead = 0xA4; lead <= 0xF9; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const unsigned code = unsigned(lead) << 8 | unsigned(trail);
            const bool common = code <= 0xC67E;
            if (common || (code >= 0xC940 && code <= 0xF9D5))
                markFrequency(*table, Big5Codec::character(uchar(lead), uchar(trail)),
                              common ? HanFrequency::Common : HanFrequency::LessCommon);
        }
    }
    return table;
}

} // namespace

CharacterPrice CharacterPrice::of(char32_t codePoint, HanFrequency frequency)
{
    return classify(codePoint, frequency);
}

CharacterPrice CharacterPrice::strayByte()
{
    return make(0xFFFD, kStrayByte);
}

HanFrequency CharacterPrice::hanFrequency(char32_t codePoint)
{
    static const std::unique_ptr<const HanTable> table = buildHanTable();
    return in(codePoint, kFirstUnifiedHan, kLastUnifiedHan) ? table->frequency[codePoint - kFirstUnifiedHan]
                                                            : HanFrequency::Rare;
}
