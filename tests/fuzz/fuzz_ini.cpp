#include "settings/IniFile.h"

#include <cstdint>
#include <cstdlib>

// The input is five length bytes, then the written section, key and value, a second
// section and key that are read before and after the write, and the file itself.
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool hasBlankEnds(QByteArrayView text)
{
    return !text.isEmpty() && (isBlank(text.front()) || isBlank(text.back()));
}

bool holdsAny(QByteArrayView text, QByteArrayView bytes)
{
    for (char c : text) {
        for (char b : bytes) {
            if (c == b)
                return true;
        }
    }
    return false;
}

// A section name that ends in a GBK lead byte would take the closing ']' as its trail.
bool endsInLeadByte(QByteArrayView text)
{
    bool lead = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        lead = byte >= 0x81 && byte <= 0xFE;
        if (lead && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x40 && next <= 0xFE && next != 0x7F) {
                lead = false;
                ++i;
            }
        }
    }
    return lead;
}

// Names a profile file can hold and give back: the same limits as on Windows.
bool isReadableName(QByteArrayView name)
{
    return !holdsAny(name, "[]=\r\n") && !hasBlankEnds(name) && !name.startsWith(';')
           && !endsInLeadByte(name);
}

bool isReadableValue(QByteArrayView value)
{
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
                        && value.back() == value.front();
    return !holdsAny(value, "\r\n") && !hasBlankEnds(value) && !quoted;
}

char foldAsciiCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folding every byte, trail bytes included, only makes more names equal than the file
// rules do, so names that differ here are surely different items.
bool differs(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAsciiCase(a[i]) != foldAsciiCase(b[i]))
            return true;
    }
    return false;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (input.size() < 5)
        return 0;
    QByteArrayView parts[5];
    qsizetype offset = 5;
    for (int i = 0; i < 5; ++i) {
        const qsizetype length = qMin<qsizetype>(static_cast<unsigned char>(input[i]) % 16,
                                                 input.size() - offset);
        parts[i] = input.sliced(offset, length);
        offset += length;
    }
    const QByteArrayView file = input.sliced(offset);
    const auto [section, key, value, otherSection, otherKey] = parts;

    const QByteArray otherBefore = IniFile::readItem(file, otherSection, otherKey);
    const QByteArray written = IniFile::writeItem(file, section, key, value);
    if (!isReadableName(section) || !isReadableName(key))
        return 0;
    if (isReadableValue(value)) {
        check(IniFile::readItem(written, section, key) == value);
        check(IniFile::writeItem(written, section, key, value) == written);
    }
    if (isReadableName(otherSection) && isReadableName(otherKey)
        && (differs(section, otherSection) || differs(key, otherKey))) {
        check(IniFile::readItem(written, otherSection, otherKey) == otherBefore);
    }
    return 0;
}
