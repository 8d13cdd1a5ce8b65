#include "platform/qt/PrintedGlyphs.h"

#include <QGlyphRun>
#include <QStringView>
#include <QTextLayout>

namespace {

// Every code point of the Basic Multilingual Plane but the surrogates, which reach no glyph alone: the
// code points Qt's PDF writer tries when it names a glyph.
const QList<QChar>& basicPlane()
{
    static const QList<QChar> characters = [] {
        QList<QChar> all;
        for (char32_t code = 1; code < 0x10000; ++code) {
            if (!QChar::isSurrogate(code))
                all.append(QChar(char16_t(code)));
        }
        return all;
    }();
    return characters;
}

// Qt's PDF writer keeps one set of glyphs for each font file; its family and style names tell them apart.
bool sameFace(const QRawFont& one, const QRawFont& other)
{
    return one == other || (one.familyName() == other.familyName() && one.styleName() == other.styleName());
}

} // namespace

void PrintedGlyphs::add(const QTextLayout& layout)
{
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        for (const QGlyphRun& run : line.glyphRuns()) {
            Font& font = fontOf(run.rawFont());
            for (const quint32 glyph : run.glyphIndexes()) {
                if (glyph == 0 || font.drawn.contains(glyph))
                    continue;
                font.drawn.insert(glyph, font.glyphs.size());
                font.glyphs.append(
                    {font.lowestCode.value(glyph), textOf(layout, line.textStart(), line.textLength(), font, glyph)});
            }
        }
    }
}

QList<QList<PdfGlyphText>> PrintedGlyphs::fonts() const
{
    QList<QList<PdfGlyphText>> fonts;
    for (const Font& font : m_fonts)
        fonts.append(font.glyphs);
    return fonts;
}

PrintedGlyphs::Font& PrintedGlyphs::fontOf(const QRawFont& raw)
{
    for (Font& font : m_fonts) {
        if (sameFace(font.raw, raw))
            return font;
    }
    Font font{raw, {}, {}, {}, {}};
    const QList<QChar>& plane = basicPlane();
    QList<quint32> glyphs(plane.size());
    int found = int(plane.size());
    if (raw.glyphIndexesForChars(plane.constData(), int(plane.size()), glyphs.data(), &found) && found == plane.size()) {
        for (qsizetype index = 0; index < glyphs.size(); ++index) {
            if (glyphs[index] != 0 && !font.lowestCode.contains(glyphs[index]))
                font.lowestCode.insert(glyphs[index], plane[index].unicode());
        }
    }
    m_fonts.append(font);
    return m_fonts.last();
}

// The text glyph stands for in the line from..from+length: a character of the line that the font's
// cmap gives it, or else the character that shaping turned into it.
QString PrintedGlyphs::textOf(const QTextLayout& layout, int from, int length, Font& font, quint32 glyph)
{
    const QString text = layout.text();
    const QStringView line = QStringView(text).sliced(from, length);
    for (const char32_t code : line.toUcs4()) {
        auto known = font.glyphOfCode.constFind(code);
        if (known == font.glyphOfCode.cend()) {
            const QList<quint32> glyphs = font.raw.glyphIndexesForString(QString::fromUcs4(&code, 1));
            known = font.glyphOfCode.insert(code, glyphs.size() == 1 ? glyphs.front() : 0);
        }
        if (*known == glyph)
            return QString::fromUcs4(&code, 1);
    }
    for (int position = from; position < from + length; ++position) {
        const int size = QChar::isHighSurrogate(text[position].unicode()) && position + 1 < from + length ? 2 : 1;
        for (const QGlyphRun& run : layout.glyphRuns(position, size)) {
            if (sameFace(run.rawFont(), font.raw) && run.glyphIndexes().contains(glyph))
                return text.sliced(position, size);
        }
        position += size - 1;
    }
    return {};
}
