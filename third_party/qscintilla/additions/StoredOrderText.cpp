#include "StoredOrderText.h"

#include <QPainter>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace {
// U+202D LEFT-TO-RIGHT OVERRIDE: every character after it takes an even (left-to-right) level, so none is
// reordered (Unicode Standard Annex 9, rule X5). It is invisible and has no advance.
constexpr char16_t leftToRightOverride = 0x202D;
// The override takes one code unit before the text.
constexpr int textStart = 1;

// The bytes and UTF-16 code units of the character that starts with this byte, read from the lead byte as
// QString::fromUtf8 reads a valid sequence.
struct Sizes {
    int bytes;
    int codeUnits;
};
Sizes sizesOf(unsigned char lead)
{
    if (lead >= 0xF0)
        return {4, 2};
    if (lead >= 0xE0)
        return {3, 1};
    if (lead >= 0x80)
        return {2, 1};
    return {1, 1};
}
} // namespace

StoredOrderText::StoredOrderText(const char* utf8, int length, const QFont& font, QPaintDevice* device)
    : m_utf8(utf8)
    , m_length(length)
    , m_layout(QString(QChar(leftToRightOverride)) + QString::fromUtf8(utf8, length), font, device)
{
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    m_layout.createLine();
    m_layout.endLayout();
}

void StoredOrderText::measure(float* positions) const
{
    const QTextLine line = m_layout.lineAt(0);
    const int codeUnits = static_cast<int>(m_layout.text().size());
    // Where each character ends, in code units of the layout's text.
    struct Character {
        int firstByte;
        int bytes;
        int end;
    };
    std::vector<Character> characters;
    int unit = textStart;
    for (int byte = 0; byte < m_length && unit < codeUnits;) {
        const Sizes sizes = sizesOf(static_cast<unsigned char>(m_utf8[byte]));
        const int bytes = std::min(sizes.bytes, m_length - byte);
        unit = std::min(unit + sizes.codeUnits, codeUnits);
        characters.push_back({byte, bytes, unit});
        byte += bytes;
    }
    // Bytes past the characters read, should the decoded text hold fewer code units than they take, end where
    // the text ends.
    float x = static_cast<float>(line.cursorToX(codeUnits));
    const int covered = characters.empty() ? 0 : characters.back().firstByte + characters.back().bytes;
    std::fill(positions + covered, positions + m_length, x);
    // From the end, so that a character inside a cluster takes the x of the cluster's end, the next place the
    // caret can stand. The text's end is always such a place.
    for (auto character = characters.rbegin(); character != characters.rend(); ++character) {
        if (m_layout.isValidCursorPosition(character->end))
            x = static_cast<float>(line.cursorToX(character->end));
        std::fill(positions + character->firstByte, positions + character->firstByte + character->bytes, x);
    }
}

float StoredOrderText::width() const
{
    const QTextLine line = m_layout.lineAt(0);
    return static_cast<float>(line.cursorToX(static_cast<int>(m_layout.text().size())));
}

void StoredOrderText::draw(QPainter& painter, QPointF baselineStart) const
{
    const QTextLine line = m_layout.lineAt(0);
    m_layout.draw(&painter, baselineStart - QPointF(0, line.ascent()));
}
