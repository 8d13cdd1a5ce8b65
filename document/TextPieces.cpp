#include "document/TextPieces.h"

#include <algorithm>

namespace {
// Copying a stretch shorter than this costs less than an extra piece would.
constexpr qsizetype passedUncopiedFrom = qsizetype(64) << 10;
} // namespace

TextPieces::TextPieces(const PieceSink& sink)
    : m_sink(sink)
{
    m_buffer.reserve(pieceSize);
}

void TextPieces::append(QByteArrayView text)
{
    if (text.size() >= passedUncopiedFrom) {
        flush();
        passWhole(text, m_sink);
        return;
    }
    char* out = reserve(text.size());
    std::copy(text.begin(), text.end(), out);
    commit(text.size());
}

void TextPieces::flush()
{
    if (m_buffer.isEmpty())
        return;
    m_sink(m_buffer);
    // Shrinking keeps the room for the next piece.
    m_buffer.resize(0);
}

void TextPieces::passWhole(QByteArrayView text, const PieceSink& sink)
{
    const auto isContinuation = [](char byte) { return (uchar(byte) & 0xC0) == 0x80; };
    while (!text.isEmpty()) {
        qsizetype size = std::min(pieceSize, text.size());
        // Cut before the lead byte of a character, which is at most four bytes long.
        const qsizetype shortest = size - 3;
        while (size < text.size() && size > shortest && isContinuation(text[size]))
            --size;
        sink(text.first(size));
        text = text.sliced(size);
    }
}
