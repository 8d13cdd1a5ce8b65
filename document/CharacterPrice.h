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
    // Other is a script nobody writes today. The living scripts that the Unicode Character Database's table
    // (ScriptTable.inc) prices, from Arabic to Yi, follow Living, one value each, so that a letter glued to
    // a letter of another of them shows.
    enum class Script : std::uint8_t { None, Latin, Greek, Cyrillic, Han, Kana, Hangul, Other, Living };
    // A living script's combining marks and digits are letters of its script here, since they stand inside
    // its words; Punctuation is its own punctuation, such as the danda and the Armenian full stop.
    enum class Kind : std::uint8_t { Letter, Mark, Symbol, Joiner, Emoji, LineEnd, Plain, Punctuation };

    static CharacterPrice of(char32_t codePoint, HanFrequency frequency);
    // What a byte that starts no character of the reading costs, shown as U+FFFD.
    static CharacterPrice strayByte();

    // Whether the script is one of the living scripts of the table, whose letters come in runs.
    static bool isLiving(Script script) { return script >= Script::Living; }

    // A hanzi's frequency by the more generous of GB2312's and Big5's levels, for text read as Unicode.
    static HanFrequency hanFrequency(char32_t codePoint);

    char32_t codePoint;
    std::int16_t price;
    Script script;
    Kind kind;
    bool upper;
};
