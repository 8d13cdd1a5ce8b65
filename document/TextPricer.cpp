#include "document/TextPricer.h"

namespace {

using Script = CharacterPrice::Script;
using Kind = CharacterPrice::Kind;
using Character = CharacterPrice;

// What a reading of GBK asks for codes that GBK files seldom hold.
constexpr int kEuroByte = 60;
constexpr int kFourByteCode = 100;
// What a setting adds or asks.
constexpr int kGlued = 90;
constexpr int kRunStart = 4;
constexpr int kLoneLetter = 20;
constexpr int kOnlyLetter = 45;
constexpr int kCaseInsideWord = 30;
constexpr int kLatinWordWithoutAscii = 10;
constexpr int kLoneLatinLetter = 3;
constexpr int kSymbolOutOfPlace = 60;
constexpr int kMarkAfterLetter = 20;
constexpr int kMarkAlone = 100;
constexpr int kJoinerAlone = 60;
constexpr int kJoinerInWord = 5;

bool isLetter(const Character* c)
{
    return c && c->kind == Kind::Letter;
}

// A letter in another script than the one its neighbour is in, as when Cyrillic and Greek take turns.
// Chinese and Japanese sit next to anything: "Qt学习", "α粒子", "Windowsの".
bool glued(const Character& c, const Character* neighbour)
{
    if (!isLetter(neighbour) || neighbour->script == c.script)
        return false;
    const auto sitsAnywhere = [](Script s) { return s == Script::Han || s == Script::Kana || s == Script::Hangul; };
    return !sitsAnywhere(c.script) && !sitsAnywhere(neighbour->script);
}

// The scripts whose letters come in runs: a word of Greek or Cyrillic is cheap, a lone letter is not.
bool isAlphabet(Script script)
{
    return script == Script::Greek || script == Script::Cyrillic || script == Script::Other
           || CharacterPrice::isLiving(script);
}

// A living script's punctuation stands by a word of one: "Բարեւ։", "है।". The danda serves many of the
// scripts of India, so any living script will do.
bool isLivingLetter(const Character* c)
{
    return isLetter(c) && CharacterPrice::isLiving(c->script);
}

bool isForeignLetter(const Character* c)
{
    return isLetter(c) && c->codePoint >= 0x80 && (c->script == Script::Latin || isAlphabet(c->script));
}

struct Line {
    bool hasAsciiLetters = false;
    bool hasAsciiAlphanumerics = false;
    int letters = 0;
};

// The price of the letters of the Latin word that starts at first, and where it ends. A word with ASCII
// letters is the usual home of accented letters; a lone one is a word itself, as "è" and "à" are.
const Character* priceLatinWord(const Character* first, const Character* end, const Line& line, long& total)
{
    const Character* last = first;
    bool ascii = false;
    int letters = 0;
    for (; last < end && (last->kind == Kind::Mark || (isLetter(last) && last->script == Script::Latin)); ++last) {
        ascii = ascii || (isLetter(last) && last->codePoint < 0x80);
        letters += isLetter(last) ? 1 : 0;
    }
    if (!ascii) {
        for (const Character* c = first; c < last; ++c) {
            if (isLetter(c))
                total += letters > 1               ? kLatinWordWithoutAscii
                         : line.letters == 1       ? kOnlyLetter
                         : line.hasAsciiLetters    ? kLoneLatinLetter
                                                   : kLatinWordWithoutAscii;
        }
    }
    return last;
}

long priceCharacter(const Character* c, const Character* previous, const Character* next, const Line& line)
{
    switch (c->kind) {
    case Kind::Letter: {
        if (c->codePoint < 0x80)
            return 0;
        long price = c->price;
        if (glued(*c, previous) || glued(*c, next))
            price += kGlued;
        const bool sameScriptBefore = isLetter(previous) && previous->script == c->script;
        const bool sameScriptAfter = isLetter(next) && next->script == c->script;
        if (isAlphabet(c->script) && !sameScriptBefore) {
            price += kRunStart;
            if (!sameScriptAfter)
                price += line.letters == 1 ? kOnlyLetter : kLoneLetter;
        }
        if (c->upper && sameScriptBefore && !previous->upper)
            price += kCaseInsideWord;
        return price;
    }
    case Kind::Symbol:
        return (line.hasAsciiAlphanumerics || line.letters > 0) && !isForeignLetter(previous) && !isForeignLetter(next)
                   ? c->price
                   : kSymbolOutOfPlace;
    case Kind::Mark:
        return previous && (previous->kind == Kind::Letter || previous->kind == Kind::Mark) ? kMarkAfterLetter
                                                                                             : kMarkAlone;
    case Kind::Joiner:
        if (previous && (previous->kind == Kind::Emoji || previous->kind == Kind::Joiner))
            return 0;
        return isLetter(previous) && CharacterPrice::isLiving(previous->script) && isLetter(next)
                       && next->script == previous->script
                   ? kJoinerInWord
                   : kJoinerAlone;
    case Kind::Punctuation:
        return isLivingLetter(previous) || isLivingLetter(next) ? c->price : kSymbolOutOfPlace;
    case Kind::Emoji:
    case Kind::LineEnd:
    case Kind::Plain:
        return c->price;
    }
    return c->price;
}

} // namespace

void TextPricer::add(char32_t codePoint, HanFrequency frequency, int surcharge)
{
    Character c = CharacterPrice::of(codePoint, frequency);
    c.price = std::int16_t(c.price + surcharge);
    m_characters.push_back(c);
}

void TextPricer::addStrayByte()
{
    m_characters.push_back(CharacterPrice::strayByte());
}

void TextPricer::addEuroByte()
{
    Character c = CharacterPrice::of(0x20AC, HanFrequency::Rare);
    c.price = kEuroByte;
    m_characters.push_back(c);
}

void TextPricer::addFourByteCode(char32_t codePoint)
{
    Character c = CharacterPrice::of(codePoint, HanFrequency::Rare);
    c.price = kFourByteCode;
    m_characters.push_back(c);
}

long TextPricer::total() const
{
    long total = 0;
    const Character* const begin = m_characters.data();
    const Character* const end = begin + m_characters.size();
    for (const Character* lineBegin = begin; lineBegin < end;) {
        const Character* lineEnd = lineBegin;
        Line line;
        for (; lineEnd < end && lineEnd->kind != Kind::LineEnd; ++lineEnd) {
            const bool asciiLetter = isLetter(lineEnd) && lineEnd->codePoint < 0x80;
            line.hasAsciiLetters = line.hasAsciiLetters || asciiLetter;
            line.hasAsciiAlphanumerics = line.hasAsciiAlphanumerics || asciiLetter
                                         || (lineEnd->codePoint >= '0' && lineEnd->codePoint <= '9');
            line.letters += isLetter(lineEnd) ? 1 : 0;
        }
        for (const Character* c = lineBegin; c < lineEnd;) {
            if (isLetter(c) && c->script == Script::Latin) {
                const Character* wordEnd = priceLatinWord(c, lineEnd, line, total);
                for (; c < wordEnd; ++c)
                    total += priceCharacter(c, c > lineBegin ? c - 1 : nullptr, c + 1 < lineEnd ? c + 1 : nullptr, line);
                continue;
            }
            total += priceCharacter(c, c > lineBegin ? c - 1 : nullptr, c + 1 < lineEnd ? c + 1 : nullptr, line);
            ++c;
        }
        lineBegin = lineEnd + 1;
    }
    return total;
}
