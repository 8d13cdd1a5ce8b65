#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QFont>

class PrintedGlyphs;
class QPainter;
class QPrinter;

// The printed pages of the edit box's text: each line as the edit box shows it, in the edit box's
// font and colour, wrapped at the right edge of the printable area (at a word boundary where there
// is one, anywhere otherwise), and continued on a new page when the page is full.
class PrintLayout {
public:
    PrintLayout(QPrinter& printer, const QFont& font, const QColor& colour);

    // Paints the text with painter, which is active on the printer and positioned on an empty page.
    // With glyphs, notes there every laid-out line, for mending the text maps of a PDF.
    void paint(QPainter& painter, QByteArrayView utf8, PrintedGlyphs* glyphs = nullptr) const;

private:
    QPrinter& m_printer;
    QFont m_font;
    QColor m_colour;
};
