/*
 * Cuts PDF text into tokens on demand, moving one position forward through it. Tokens are views
 * into that text, so its bytes must outlive them.
 */
#include "platform/qt/PdfTokens.h"

#include <string_view>

namespace {

bool isWhitespace(char byte)
{
    return byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t' || byte == '\f' || byte == '\0';
}

bool isDelimiter(char byte)
{
    return isWhitespace(byte) || std::string_view("()<>[]{}/%").find(byte) != std::string_view::npos;
}

} // namespace

QByteArrayView PdfTokens::next()
{
    skipBlanks();
    if (m_at >= m_text.size())
        return {};
    const qsizetype start = m_at;
    const char first = m_text[m_at];
    // Tested before the hex string, which would otherwise swallow "<<" and all up to the next '>'.
    if ((first == '<' || first == '>') && m_at + 1 < m_text.size() && m_text[m_at + 1] == first) {
        m_at += 2;
    } else if (first == '<') {
        const qsizetype end = m_text.indexOf('>', m_at);
        m_at = end < 0 ? m_text.size() : end + 1;
    } else if (first == '(') {
        skipLiteralString();
    } else if (first == '[' || first == ']' || first == '>' || first == '{' || first == '}' || first == ')') {
        ++m_at;
    } else {
        // The first byte is taken unchecked, so a name keeps its '/' although that is a delimiter,
        // and the position moves on in any case.
        ++m_at;
        while (m_at < m_text.size() && !isDelimiter(m_text[m_at]))
            ++m_at;
    }
    return m_text.sliced(start, m_at - start);
}

void PdfTokens::skipBlanks()
{
    while (m_at < m_text.size()) {
        if (m_text[m_at] == '%') {
            while (m_at < m_text.size() && m_text[m_at] != '\n' && m_text[m_at] != '\r')
                ++m_at;
        } else if (isWhitespace(m_text[m_at])) {
            ++m_at;
        } else {
            return;
        }
    }
}

void PdfTokens::skipLiteralString()
{
    for (int depth = 0; m_at < m_text.size(); ++m_at) {
        const char byte = m_text[m_at];
        // An escaped byte is skipped, so "\)" closes nothing; in "(a(b)c)" only the last bracket
        // brings depth to 0.
        if (byte == '\\')
            ++m_at;
        else if (byte == '(')
            ++depth;
        else if (byte == ')' && --depth == 0)
            break;
    }
    // Steps past the closing bracket, or stays at the end when there is none.
    m_at = std::min(m_at + 1, m_text.size());
}
