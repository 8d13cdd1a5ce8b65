#pragma once

#include <QtGlobal>
#include <cstdint>

// How often a hanzi occurs in text: its level in the character set it was read from. Unicode text holds
// every hanzi, so one that no Chinese character set ranks is only Uncommon there; in GBK it is Rare.
enum class HanFrequency : std::uint8_t { Common, LessCommon, Uncommon, Rare };

// A character as TextPricer sees it: its script and kind, and what it costs by its Unicode block (and, for
// a hanzi, its level in GB2312 or Big5) before its setting is weighed. A common hanzi costs 10 points.
class CharacterPrice {
public:
    enum class Script : std::uint8_t { None, Latin, Greek, Cyrillic, Han, Kana, Hangul, Other };
    enum class Kind : std::uint8_t { Letter, Mark, Symbol, Joiner, Emoji, LineEnd, Plain };

    static CharacterPrice of(char32_t codePoint, HanFrequency frequency);
    // What a byte that starts no character of the reading costs, shown as U+FFFD.
    static CharacterPrice strayByte();

    // A hanzi's frequency by the more generous of GB2312's and Big5's levels, for text read as Unicode.
    static HanFrequency hanFrequency(char32_t codePoint);

    char32_t codePoint;
    std::int16_t price;
    Script script;
    Kind kind;
    bool upper;
};
