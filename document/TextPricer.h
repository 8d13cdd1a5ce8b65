#pragma once

#include <QtGlobal>
#include <cstdint>
#include <vector>

// How often a hanzi occurs in text: its level in the character set it was read from. Unicode text holds
// every hanzi, so one that no Chinese character set ranks is only Uncommon there; in GBK it is Rare.
enum class HanFrequency : std::uint8_t { Common, LessCommon, Uncommon, Rare };

// Prices one reading of a text, character by character, by how likely each character is in its script and
// setting. A common hanzi costs 10 points. Letters are cheap in a run of their own script and dear when
// glued to a letter of another; a symbol such as © is cheap between words on a line with letters. The
// prices come from Unicode's blocks and the levels of GB2312 and Big5, not from a word list.
class TextPricer {
public:
    // The next character of the reading. frequency counts for hanzi only; surcharge is what the reading
    // adds for a character that is rarer in its character set than in Unicode text.
    void add(char32_t codePoint, HanFrequency frequency, int surcharge = 0);
    // A byte that starts no character of the reading.
    void addStrayByte();
    // Code page 936's one-byte euro sign.
    void addEuroByte();
    // One of GB18030's four-byte codes, which a GBK file seldom holds.
    void addFourByteCode(char32_t codePoint);

    // What the characters added since the last clear() cost together.
    long total() const;
    void clear() { m_characters.clear(); }

    // A hanzi's frequency by the more generous of GB2312's and Big5's levels, for text read as Unicode.
    static HanFrequency hanFrequency(char32_t codePoint);

    enum class Script : std::uint8_t { None, Latin, Greek, Cyrillic, Han, Kana, Hangul, Other };
    enum class Kind : std::uint8_t { Letter, Mark, Symbol, Joiner, Emoji, LineEnd, Plain };
    struct Character {
        char32_t codePoint;
        std::int16_t price;
        Script script;
        Kind kind;
        bool upper;
    };

private:
    std::vector<Character> m_characters;
};
