#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <functional>

using PieceSink = std::function<void(QByteArrayView piece)>;

// Gathers converted text into pieces of about 1 MiB for a sink, so a large file is never held twice and
// the sink is not called for every character. A long stretch that needs no conversion goes to the sink as
// it is, uncopied. Pieces are never empty and never split a UTF-8 character the caller wrote whole.
class TextPieces {
public:
    static constexpr qsizetype pieceSize = qsizetype(1) << 20;

    explicit TextPieces(const PieceSink& sink);
    ~TextPieces() { flush(); }
    TextPieces(const TextPieces&) = delete;
    TextPieces& operator=(const TextPieces&) = delete;

    // A stretch of UTF-8 that starts and ends at character boundaries.
    void append(QByteArrayView text);
    // Room for at least bytes more, handing what is gathered to the sink first when needed.
    char* reserve(qsizetype bytes)
    {
        if (m_buffer.size() + bytes > m_buffer.capacity()) {
            flush();
            m_buffer.reserve(std::max(bytes, pieceSize));
        }
        return m_buffer.data() + m_buffer.size();
    }
    // Takes bytes written at reserve()'s pointer.
    void commit(qsizetype bytes) { m_buffer.resize(m_buffer.size() + bytes); }
    void flush();

    // Hands text to sink in pieces of about 1 MiB, cut before the lead byte of a character.
    static void passWhole(QByteArrayView text, const PieceSink& sink);

private:
    const PieceSink& m_sink;
    QByteArray m_buffer;
};
