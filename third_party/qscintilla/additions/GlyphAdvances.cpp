#include "GlyphAdvances.h"

#include <QFont>
#include <QPaintDevice>

#include <algorithm>

namespace {
constexpr int pageCount = 0x10000 / 256;

// Characters that no font shapes with their neighbours and that are no formatting characters: Latin-1
// (ASCII included), spaces, general punctuation, letter-like and number forms, arrows, mathematical and
// technical signs, enclosed numbers, box drawing and shapes, the CJK blocks, Hangul syllables and the
// full-width and half-width forms. Controls, joiners, direction marks, invisible operators, fillers, the
// soft hyphen, combining marks and conjoining jamo are left out, and so is everything outside the Basic
// Multilingual Plane.
bool standsAlone(char16_t c)
{
    if (c < 0x2000)
        return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF && c != 0xAD);
    if (c < 0x2E80)
        return c <= 0x200A || (c >= 0x2010 && c <= 0x2027) || (c >= 0x202F && c <= 0x205F)
               || (c >= 0x2070 && c <= 0x20CF) || (c >= 0x2100 && c <= 0x27BF);
    if (c < 0xA000)
        return (c < 0x302A || c > 0x302F) && c != 0x3099 && c != 0x309A && c != 0x3164;
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE1F)
           || (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF01 && c <= 0xFFEE && c != 0xFFA0);
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Reads one character of at most three bytes; returns its length, or 0 for anything else (four-byte
// characters, stray or truncated bytes, overlong forms and surrogates).
int decode(const unsigned char* s, int available, char16_t& character)
{
    const unsigned char lead = s[0];
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF && available >= 2 && isContinuation(s[1])) {
        character = static_cast<char16_t>(((lead & 0x1F) << 6) | (s[1] & 0x3F));
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF && available >= 3 && isContinuation(s[1]) && isContinuation(s[2])) {
        character = static_cast<char16_t>(((lead & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
        const bool overlong = character < 0x800;
        const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
        return overlong || surrogate ? 0 : 3;
    }
    return 0;
}

// The length of a character decode() does not read, as its lead byte tells it, so that a character of four
// bytes goes to shaping whole.
int undecodedLength(const unsigned char* s, int available)
{
    const int length = s[0] >= 0xF0 ? 4 : s[0] >= 0xE0 ? 3 : s[0] >= 0xC0 ? 2 : 1;
    return std::min(length, available);
}
} // namespace

GlyphAdvances::GlyphAdvances(const QFont& font, const QPaintDevice& device)
    // The primary face only: a character it lacks is drawn from a fallback face, which shaping chooses.
    : m_font(QRawFont::fromFont(QFont(font, &device)))
    , m_dpi(device.logicalDpiY())
    , m_pages(pageCount)
{
}

const GlyphAdvances::Glyph& GlyphAdvances::lookUp(char16_t character)
{
    std::unique_ptr<Page>& page = m_pages[character >> 8];
    if (!page)
        page = std::make_unique<Page>();
    Glyph& glyph = (*page)[character & 0xFF];
    glyph.state = Glyph::State::Shaped;
    if (!standsAlone(character) || !m_font.isValid())
        return glyph;
    const QList<quint32> indexes = m_font.glyphIndexesForString(QString(QChar(character)));
    if (indexes.size() != 1 || indexes.front() == 0)
        return glyph;
    const QList<QPointF> advances = m_font.advancesForGlyphIndexes(indexes);
    glyph.state = Glyph::State::Measured;
    glyph.index = indexes.front();
    glyph.advance = static_cast<float>(advances.front().x());
    return glyph;
}

template <typename Visit>
bool GlyphAdvances::forEachGlyph(const char* utf8, int length, Visit&& visit)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    for (int i = 0; i < length;) {
        char16_t character = 0;
        const int size = decode(bytes + i, length - i, character);
        if (size == 0)
            return false;
        const Glyph& glyph = glyphOf(character);
        if (glyph.state != Glyph::State::Measured)
            return false;
        visit(glyph, i, size);
        i += size;
    }
    return true;
}

bool GlyphAdvances::measure(const char* utf8, int length, float* positions)
{
    float x = 0;
    return forEachGlyph(utf8, length, [&](const Glyph& glyph, int start, int size) {
        x += glyph.advance;
        std::fill(positions + start, positions + start + size, x);
    });
}

float GlyphAdvances::width(const char* utf8, int length)
{
    float x = 0;
    const bool measured = forEachGlyph(utf8, length, [&x](const Glyph& glyph, int, int) { x += glyph.advance; });
    return measured ? x : -1;
}

const QGlyphRun* GlyphAdvances::glyphRun(const char* utf8, int length)
{
    m_runGlyphs.clear();
    m_runPositions.clear();
    float x = 0;
    const bool measured = forEachGlyph(utf8, length, [&](const Glyph& glyph, int, int) {
        m_runGlyphs.append(glyph.index);
        m_runPositions.append(QPointF(x, 0));
        x += glyph.advance;
    });
    if (!measured)
        return nullptr;
    m_run.setRawFont(m_font);
    m_run.setGlyphIndexes(m_runGlyphs);
    m_run.setPositions(m_runPositions);
    return &m_run;
}

GlyphAdvances::Character GlyphAdvances::characterAt(const unsigned char* utf8, int length)
{
    char16_t character = 0;
    const int size = decode(utf8, length, character);
    if (size == 0)
        return {undecodedLength(utf8, length), false};
    return {size, glyphOf(character).state == Glyph::State::Measured};
}

const std::vector<GlyphAdvances::Run>& GlyphAdvances::runs(const char* utf8, int length)
{
    m_runs.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    // The ends of the text count as characters that stand alone.
    bool previousAlone = true;
    Character current = length > 0 ? characterAt(bytes, length) : Character{0, true};
    for (int start = 0; start < length;) {
        const int next = start + current.length;
        const Character following = next < length ? characterAt(bytes + next, length - next) : Character{0, true};
        const bool shaped = !(previousAlone && current.alone && following.alone);
        const bool cut = previousAlone && current.alone;
        if (m_runs.empty() || m_runs.back().shaped != shaped || (shaped && cut))
            m_runs.push_back({start, 0, shaped});
        m_runs.back().length += current.length;
        previousAlone = current.alone;
        current = following;
        start = next;
    }
    return m_runs;
}
