#pragma once

#include <QTextLayout>

class QFont;
class QPainter;
class QPaintDevice;

// A piece of UTF-8 text laid out the way Scintilla sees a line: every character in the order it is stored,
// from left to right, whatever its script. Scintilla gives each byte one x and expects the x to grow
// through the line; it finds the caret, the selection and a click's character from those x alone. Qt's own
// layout puts a right-to-left run at the right of its line and orders its glyphs from the right, so its
// cursor x fall from left to right, and a line that starts right to left is placed against a right edge
// that an unlimited line does not have. Here the bidirectional algorithm is overridden, with a
// LEFT-TO-RIGHT OVERRIDE before the text, so that x only grows; letters still take the forms their
// neighbours in the stored order give them, so Arabic letters keep their joined forms.
//
// A grapheme cluster (a Devanagari syllable, a Thai consonant with its marks) is measured and drawn whole:
// every character inside it ends where the cluster ends, so a caret stop inside it is drawn at its edge,
// never through its glyphs, and a wrapped row ends before the cluster rather than inside it.
class StoredOrderText {
public:
    StoredOrderText(const char* utf8, int length, const QFont& font, QPaintDevice* device);

    // Sets positions[i] for each byte i of the text to the x at which the grapheme cluster holding the
    // character of byte i ends.
    void measure(float* positions) const;
    float width() const;
    // Draws the text with its baseline starting at the point, in the painter's pen.
    void draw(QPainter& painter, QPointF baselineStart) const;

private:
    const char* m_utf8;
    int m_length;
    QTextLayout m_layout;
};
