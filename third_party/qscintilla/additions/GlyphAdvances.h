#pragma once

#include <QGlyphRun>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QFont;
class QPaintDevice;

// Measures and draws text whose characters look and advance the same wherever they stand: CJK ideographs,
// kana, Hangul syllables, full-width forms, CJK and general punctuation, and printed Latin-1, ASCII
// included. Such text needs no shaping, so each character's advance is looked up once per font and
// summed, and the text is drawn glyph by glyph at exactly those sums, never kerned or ligated, so that
// the caret and the selection stay on the glyphs. Any other text is left to Qt's shaping.
class GlyphAdvances {
public:
    // The font as the device resolves it: the device's resolution decides the advances.
    GlyphAdvances(const QFont& font, const QPaintDevice& device);

    int dpi() const { return m_dpi; }

    // For UTF-8 text every character of which this class measures: sets positions[i] to the x at which
    // the character holding byte i ends, and returns true. Returns false, with positions left unspecified,
    // for any other text.
    bool measure(const char* utf8, int length, float* positions);
    // The same text's width, or a negative number where measure() returns false.
    float width(const char* utf8, int length);
    // The same text's glyphs, placed where measure() ends each character; null where it returns false.
    const QGlyphRun* glyphRun(const char* utf8, int length);

    // A stretch of text measured and drawn as one: here, or by shaping.
    struct Run {
        int start;
        int length;
        bool shaped;
    };
    // The text cut into runs, for text that measure() refuses; the list lasts until the next call. A
    // character that stands alone between neighbours that do too goes to a run measured here, the others go
    // to shaping, and two runs of them are cut apart only between two characters that stand alone. A piece
    // of a text cut at such a place, such as the part before a selection or a wrapped line's end, is
    // therefore cut into the same runs as the whole text.
    const std::vector<Run>& runs(const char* utf8, int length);

private:
    struct Glyph {
        enum class State : std::uint8_t { Unknown, Measured, Shaped };
        State state = State::Unknown;
        std::uint32_t index = 0;
        float advance = 0;
    };
    using Page = std::array<Glyph, 256>;

    // The character's entry, looked up in the font the first time it is met.
    const Glyph& glyphOf(char16_t character)
    {
        const Page* page = m_pages[character >> 8].get();
        if (page != nullptr && (*page)[character & 0xFF].state != Glyph::State::Unknown)
            return (*page)[character & 0xFF];
        return lookUp(character);
    }
    const Glyph& lookUp(char16_t character);
    struct Character {
        int length;
        bool alone;
    };
    // The character at the start of the text, however it is encoded.
    Character characterAt(const unsigned char* utf8, int length);
    // Calls visit(glyph, byteIndex, byteCount) for each character in turn, while every one so far is
    // measured here; returns whether all were.
    template <typename Visit>
    bool forEachGlyph(const char* utf8, int length, Visit&& visit);

    QRawFont m_font;
    int m_dpi;
    std::vector<std::unique_ptr<Page>> m_pages;
    QGlyphRun m_run;
    QList<quint32> m_runGlyphs;
    QList<QPointF> m_runPositions;
    std::vector<Run> m_runs;
};
