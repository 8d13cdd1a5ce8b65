#pragma once

#include "document/CharacterPrice.h"

#include <vector>

// Prices one reading of a text, character by character, by how likely each character is in its script and
// setting. CharacterPrice gives each character's price by its block, or for a living script by what the
// Unicode Character Database says it is; the setting then makes it cheaper or dearer. Letters are cheap in a
// run of their own script and dear when glued to a letter of another; an accented letter is cheap inside a
// word with ASCII letters; a symbol such as © is cheap on a line with words or numbers. No word list is
// involved.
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

private:
    std::vector<CharacterPrice> m_characters;
};
