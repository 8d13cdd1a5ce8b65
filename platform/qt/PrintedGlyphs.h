#pragma once

#include "platform/qt/PdfTextMapUpdate.h"

#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>

class QTextLayout;

// The glyphs of a printout, font by font, in the order Qt's PDF writer first meets them, with the text
// each stood for. The writer numbers a font's glyphs in that order, and names each by the lowest code
// point the font's cmap gives it: where a font gives several code points one glyph (Noto CJK draws the
// Kangxi radical ⼀ U+2F00 with the glyph of 一 U+4E00) the name is wrong, and a glyph that shaping chose
// and no code point reaches (Noto CJK's digits after a Latin letter) gets no name and drops out of the
// text. Fed with every laid-out line in the order they are painted, this gives PdfTextMapUpdate what
// it needs to put that right.
class PrintedGlyphs {
public:
    // Notes the glyphs of a laid-out text, line by line, and the characters they were shaped from.
    void add(const QTextLayout& layout);

    // For each font in the order it was first drawn, its glyphs in the order they were first drawn.
    QList<QList<PdfGlyphText>> fonts() const;

private:
    struct Font {
        QRawFont raw;
        // The lowest code point of the Basic Multilingual Plane that reaches each glyph.
        QHash<quint32, char16_t> lowestCode;
        QHash<char32_t, quint32> glyphOfCode;
        QHash<quint32, qsizetype> drawn;
        QList<PdfGlyphText> glyphs;
    };

    Font& fontOf(const QRawFont& raw);
    QString textOf(const QTextLayout& layout, int from, int length, Font& font, quint32 glyph);

    QList<Font> m_fonts;
};
