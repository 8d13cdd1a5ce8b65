#include "settings/IniFile.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Lead and trail byte ranges of Microsoft's CP936 table (third_party/unicode-cp936/CP936.TXT).
// A trail byte may look like an ASCII letter or a bracket, so scanning for either has
// to step over whole characters.
bool isLeadByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x81 && byte <= 0xFE;
}

bool isTrailByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// The length of the character at i: two bytes for a lead byte followed by a trail byte,
// otherwise one, so that invalid and cut-off pairs still move the scan forward.
qsizetype charLength(QByteArrayView text, qsizetype i)
{
    return i + 1 < text.size() && isLeadByte(text[i]) && isTrailByte(text[i + 1]) ? 2 : 1;
}

char foldAsciiCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares names character by character: ASCII letters without regard to case, GBK
// pairs byte for byte, so that 0xB0 0x41 and 0xB0 0x61 stay two different characters.
bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size();) {
        const qsizetype length = charLength(a, i);
        if (length == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
        } else if (foldAsciiCase(a[i]) != foldAsciiCase(b[i])) {
            return false;
        }
        i += length;
    }
    return true;
}

// Blanks are below 0x40 and so never trail bytes: trimming from either end is safe.
QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QByteArrayView firstLine(QByteArrayView text)
{
    qsizetype end = 0;
    while (end < text.size() && !isLineBreak(text[end]))
        ++end;
    return text.first(end);
}

QByteArrayView callerName(QByteArrayView name)
{
    return trimmed(firstLine(name));
}

struct Line {
    qsizetype start = 0;
    qsizetype contentEnd = 0; // where the line end begins
    qsizetype end = 0;        // behind the line end
};

Line lineAt(QByteArrayView file, qsizetype start)
{
    Line line{start, start, start};
    while (line.contentEnd < file.size() && !isLineBreak(file[line.contentEnd]))
        ++line.contentEnd;
    line.end = line.contentEnd;
    if (line.end < file.size() && file[line.end] == '\r')
        ++line.end;
    if (line.end < file.size() && file[line.end] == '\n')
        ++line.end;
    return line;
}

enum class LineKind { Blank, Comment, Section, Key, Unknown };

struct ParsedLine {
    LineKind kind = LineKind::Unknown;
    QByteArrayView name;
    QByteArrayView value;
};

qsizetype lastClosingBracket(QByteArrayView text)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < text.size(); i += charLength(text, i)) {
        if (text[i] == ']')
            found = i;
    }
    return found;
}

ParsedLine parseLine(QByteArrayView content)
{
    const QByteArrayView text = trimmed(content);
    if (text.isEmpty())
        return {LineKind::Blank, {}, {}};
    if (text[0] == ';')
        return {LineKind::Comment, {}, {}};
    if (text[0] == '[') {
        const qsizetype close = lastClosingBracket(text);
        if (close > 0)
            return {LineKind::Section, trimmed(text.sliced(1, close - 1)), {}};
    }
    // '=' is below 0x40, so the first one found byte by byte is never half of a character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '=')
            return {LineKind::Key, trimmed(text.first(i)), trimmed(text.sliced(i + 1))};
    }
    return {LineKind::Unknown, {}, {}};
}

// Where an item is, or where it would go.
struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    QByteArrayView keySpelling; // the key as the file spells it
    QByteArrayView value;       // blanks trimmed, quotes still on
    qsizetype keyStart = 0;     // the key line's bytes from here to keyLineEnd are rewritten
    qsizetype keyLineEnd = 0;
    qsizetype insertAt = 0;         // where a new key goes in the section
    bool insertNeedsLineEnd = false; // the line before insertAt is the file's unfinished last line
};

qsizetype leadingBlanks(QByteArrayView text)
{
    qsizetype count = 0;
    while (count < text.size() && isBlank(text[count]))
        ++count;
    return count;
}

// Windows reads only the first section of a name and, within it, the first key of a
// name; later duplicates are never read nor written.
Location locate(QByteArrayView file, QByteArrayView section, QByteArrayView key)
{
    Location location;
    for (qsizetype position = 0; position < file.size();) {
        const Line line = lineAt(file, position);
        position = line.end;
        const QByteArrayView content = file.sliced(line.start, line.contentEnd - line.start);
        const ParsedLine parsed = parseLine(content);
        if (parsed.kind == LineKind::Section) {
            if (location.sectionFound)
                break;
            if (!sameName(parsed.name, section))
                continue;
            location.sectionFound = true;
        } else if (!location.sectionFound || parsed.kind == LineKind::Blank
                   || parsed.kind == LineKind::Comment) {
            continue;
        } else if (parsed.kind == LineKind::Key && sameName(parsed.name, key)) {
            location.keyFound = true;
            location.keySpelling = parsed.name;
            location.value = parsed.value;
            location.keyStart = line.start + leadingBlanks(content);
            location.keyLineEnd = line.contentEnd;
            return location;
        }
        // A new key goes behind the header or the section's last key or unknown line. Blank
        // lines and comments at a section's end tend to belong to the next section, so the
        // new key goes before them.
        location.insertAt = line.end;
        location.insertNeedsLineEnd = line.end == line.contentEnd;
    }
    return location;
}

QByteArrayView withoutQuotePair(QByteArrayView value)
{
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

QByteArray IniFile::readItem(QByteArrayView fileBytes, QByteArrayView section, QByteArrayView key)
{
    const Location location = locate(fileBytes, callerName(section), callerName(key));
    if (!location.keyFound)
        return {};
    return withoutQuotePair(location.value).toByteArray();
}

QByteArray IniFile::writeItem(QByteArrayView fileBytes, QByteArrayView section, QByteArrayView key,
                              QByteArrayView value)
{
    const QByteArrayView sectionName = callerName(section);
    const QByteArrayView keyName = callerName(key);
    const QByteArrayView line = firstLine(value);
    const Location location = locate(fileBytes, sectionName, keyName);

    QByteArray result;
    result.reserve(fileBytes.size() + sectionName.size() + keyName.size() + line.size() + 9);
    if (location.keyFound) {
        result.append(fileBytes.first(location.keyStart));
        result.append(location.keySpelling).append('=').append(line);
        result.append(fileBytes.sliced(location.keyLineEnd));
    } else if (location.sectionFound) {
        result.append(fileBytes.first(location.insertAt));
        if (location.insertNeedsLineEnd)
            result.append("\r\n");
        result.append(keyName).append('=').append(line).append("\r\n");
        result.append(fileBytes.sliced(location.insertAt));
    } else {
        result.append(fileBytes);
        if (!fileBytes.isEmpty() && !isLineBreak(fileBytes.back()))
            result.append("\r\n");
        result.append('[').append(sectionName).append("]\r\n");
        result.append(keyName).append('=').append(line).append("\r\n");
    }
    return result;
}
