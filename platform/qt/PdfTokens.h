#pragma once

#include <QByteArrayView>

// The tokens of PDF syntax (ISO 32000-1, 7.2), as far as the trailer, an object's header and a CMap
// need them: "<<", ">>", "[", "]", a hex string with its brackets, a name, a literal string, a word.
class PdfTokens {
public:
    PdfTokens(QByteArrayView text, qsizetype from)
        : m_text(text)
        , m_at(from)
    {
    }

    qsizetype position() const { return m_at; }

    // The next token, empty at the end of the text.
    QByteArrayView next();

private:
    void skipBlanks();
    void skipLiteralString();

    QByteArrayView m_text;
    qsizetype m_at;
};
