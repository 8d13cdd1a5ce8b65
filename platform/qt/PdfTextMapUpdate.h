#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One glyph of a font as printed: the code point Qt's PDF writer names it by (0 for none), and the
// text it stood for (empty when not known).
struct PdfGlyphText {
    char16_t qtCode = 0;
    QString text;
};

// A mend for the text maps of a PDF that Qt wrote. Each embedded font carries a ToUnicode CMap that
// tells a reader which text each glyph stands for; Qt builds it from the font's cmap alone, so 一 is
// read back as the Kangxi radical ⼀ and some glyphs get no text at all (see PrintedGlyphs). The mend
// is a PDF incremental update (ISO 32000-1, 7.5.6): new copies of the text maps, giving each glyph the
// text it was printed for, with a cross-reference section and trailer for them. Appended to the file,
// it leaves every byte Qt wrote where it was.
namespace PdfTextMapUpdate {

// The bytes to append to pdf so that its text maps give the printed text. fonts holds, for each font in
// the order it was first drawn, its glyphs in the order they were first drawn: Qt numbers the fonts'
// objects and their glyphs in those orders. A font whose text map does not name each glyph as expected
// is left alone, as is the whole file when it has another number of fonts or is not laid out as Qt
// writes it (a cross-reference table, text maps as plain streams). Empty when nothing needs mending.
QByteArray forPdf(const QByteArray& pdf, const QList<QList<PdfGlyphText>>& fonts);

} // namespace PdfTextMapUpdate
