#include "document/TextPricer.h"

#include <algorithm>

namespace {

using Script = CharacterPrice::Script;
using Kind = CharacterPrice::Kind;
using Character = CharacterPrice;

// What a reading of GBK asks for codes that GBK files seldom hold.
constexpr int kEuroByte = 60;
constexpr int kFourByteCode = 100;
// What a setting adds or asks.
constexpr int kGlued = 90;
// An ASCII letter in a word of another alphabet is most often a look-alike typed in place of one of its
// letters ("Булgариа"); two readings of the same bytes seldom differ there, as they do where GBK read as
// UTF-8 puts Cyrillic beside Greek.
constexpr int kGluedToAscii = 30;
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
constexpr int kLatinInAsciiWord = 4;
constexpr int kCyrillicInWord = 8;
// A line with one or two letters of a living script is seldom text in it: one hanzi read as UTF-8 is a lone
// Arabic letter, a doubled one ("冥冥") a word of two.
constexpr int kFewLivingLetters = 25;
constexpr int kLivingCapitals = 10;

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

struct Word {
    const Character* end;
    bool hasCoreLetters;
};

// The price of the letters of the Latin word that starts at first, and where it ends. A word with ASCII
// letters is the usual home of accented letters; a lone one is a word itself, as "è" and "à" are.
Word priceLatinWord(const Character* first, const Character* end, const Line& line, long& total)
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
    return {last, ascii};
}

// The Cyrillic word that starts at first: where it ends, and whether it has letters of the Russian alphabet.
Word cyrillicWord(const Character* first, const Character* end)
{
    bool core = false;
    for (; first < end && isLetter(first) && first->script == Script::Cyrillic; ++first)
        core = core || (first->codePoint >= 0x410 && first->codePoint <= 0x44F);
    return {first, core};
}

// A letter that Latin or Cyrillic added for another language, such as ə, ɛ, ʻ, ә or ԥ, is common in a word
// with the script's core letters, ASCII or those of Russian: "Rəsm", "oʻngga", "Җөмһүриәте". Old Cyrillic
// is left dear.
Character inWord(const Character& c, const Word& word)
{
    Character priced = c;
    if (word.hasCoreLetters && c.script == Script::Latin)
        priced.price = std::int16_t(std::min<int>(c.price, kLatinInAsciiWord));
    if (word.hasCoreLetters && c.script == Script::Cyrillic && c.codePoint >= 0x48A)
        priced.price = std::int16_t(std::min<int>(c.price, kCyrillicInWord));
    return priced;
}

long priceCharacter(const Character* c, const Character* previous, const Character* next, const Line& line)
{
    switch (c->kind) {
    case Kind::Letter: {
        if (c->codePoint < 0x80)
            return 0;
        long price = c->price;
        const bool gluedBefore = glued(*c, previous);
        const bool gluedAfter = glued(*c, next);
        if ((gluedBefore && previous->codePoint >= 0x80) || (gluedAfter && next->codePoint >= 0x80))
            price += kGlued;
        else if (gluedBefore || gluedAfter)
            price += kGluedToAscii;
        const bool sameScriptBefore = isLetter(previous) && previous->script == c->script;
        const bool sameScriptAfter = isLetter(next) && next->script == c->script;
        if (CharacterPrice::isLiving(c->script) && line.letters <= 2)
            price += kFewLivingLetters;
        if (isAlphabet(c->script) && !sameScriptBefore) {
            price += kRunStart;
            if (!sameScriptAfter)
                price += line.letters == 1 ? kOnlyLetter : kLoneLetter;
        }
        if (c->upper && sameScriptBefore && !previous->upper)
            price += kCaseInsideWord;
        // Armenian and the other cased living scripts write a capital at the start of a word; a run of
        // capitals is rare in them, though common in Latin and Cyrillic ("URL", "ОК").
        if (c->upper && sameScriptBefore && previous->upper && CharacterPrice::isLiving(c->script))
            price += kLivingCapitals;
        return price;
    }
    case Kind::Symbol: {
        // Beside an ASCII letter a symbol is in a word of its own, whatever its other side: "Alg·èrie".
        const bool besideAscii = (isLetter(previous) && previous->codePoint < 0x80)
                                 || (isLetter(next) && next->codePoint < 0x80);
        return (line.hasAsciiAlphanumerics || line.letters > 0)
                       && (besideAscii || (!isForeignLetter(previous) && !isForeignLetter(next)))
                   ? c->price
                   : kSymbolOutOfPlace;
    }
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
            const bool latin = isLetter(c) && c->script == Script::Latin;
            if (latin || (isLetter(c) && c->script == Script::Cyrillic)) {
                const Word word = latin ? priceLatinWord(c, lineEnd, line, total) : cyrillicWord(c, lineEnd);
                for (; c < word.end; ++c) {
                    // An ASCII letter costs nothing, and a word is mostly ASCII letters.
                    if (isLetter(c) && c->codePoint < 0x80)
                        continue;
                    const Character priced = inWord(*c, word);
                    total += priceCharacter(&priced, c > lineBegin ? c - 1 : nullptr, c + 1 < lineEnd ? c + 1 : nullptr,
                                            line);
                }
                continue;
            }
            total += priceCharacter(c, c > lineBegin ? c - 1 : nullptr, c + 1 < lineEnd ? c + 1 : nullptr, line);
            ++c;
        }
        lineBegin = lineEnd + 1;
    }
    return total;
}
