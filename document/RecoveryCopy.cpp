/*
 * Turns unsaved text and its details into the bytes of a recovery copy and back. Writing puts a
 * fixed first line, one key=value line per detail and an empty line before the unescaped text;
 * reading finds that empty line, parses the lines above it and takes the rest as text. Both
 * directions share the first line and the encoding names, so changing either makes stored copies
 * that use the old form unreadable.
 */
#include "document/RecoveryCopy.h"

#include <QUrl>
#include <algorithm>
#include <array>
#include <utility>

namespace {
constexpr QByteArrayView firstLine = "Vantello recovery copy 1\n";

struct EncodingName {
    TextEncoding encoding;
    QByteArrayView name;
};
constexpr std::array encodingNames{
    EncodingName{TextEncoding::GBK, "GBK"},
    EncodingName{TextEncoding::UTF8, "UTF-8"},
    EncodingName{TextEncoding::UTF8WithBom, "UTF-8-BOM"},
    EncodingName{TextEncoding::UTF16LE, "UTF-16LE"},
    EncodingName{TextEncoding::UTF16BE, "UTF-16BE"},
    EncodingName{TextEncoding::UTF16LEWithBom, "UTF-16LE-BOM"},
    EncodingName{TextEncoding::UTF16BEWithBom, "UTF-16BE-BOM"},
    EncodingName{TextEncoding::Big5, "Big5"},
};

QByteArrayView nameOf(TextEncoding encoding)
{
    for (const EncodingName& entry : encodingNames) {
        if (entry.encoding == encoding)
            return entry.name;
    }
    return encodingNames[0].name;
}

// Matches the whole name, case included; an unknown one gives nothing, and fromBytes then rejects
// the copy rather than guess the encoding.
std::optional<TextEncoding> encodingNamed(QByteArrayView name)
{
    for (const EncodingName& entry : encodingNames) {
        if (entry.name == name)
            return entry.encoding;
    }
    return std::nullopt;
}
} // namespace

void RecoveryCopy::write(QByteArray& buffer, const QString& filePath, TextEncoding encoding,
                         const QDateTime& savedAt, QByteArrayView text)
{
    // A path may hold any character but "/" and NUL, a line break among them, so it is stored
    // percent-encoded.
    QByteArray header = firstLine.toByteArray();
    header += "file=" + QUrl::toPercentEncoding(filePath) + '\n';
    header += "encoding=" + nameOf(encoding).toByteArray() + '\n';
    header += "saved=" + savedAt.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    header += '\n';
    // Shrinking keeps the room; only a buffer too small grows.
    buffer.resize(0);
    // text must not point into buffer, whose bytes are overwritten from here on.
    buffer.reserve(header.size() + text.size());
    buffer += header;
    buffer += text;
}

std::optional<RecoveryCopy> RecoveryCopy::fromBytes(const QByteArray& bytes)
{
    if (!bytes.startsWith(firstLine))
        return std::nullopt;
    // The search starts at the first line's own line break, so an empty header is found too. No
    // stored value holds a line break, so the first empty line ends the header, whatever the text
    // contains.
    const qsizetype headerEnd = bytes.indexOf("\n\n", firstLine.size() - 1);
    if (headerEnd < 0)
        return std::nullopt;
    RecoveryCopy copy;
    std::optional<TextEncoding> encoding;
    const QByteArray header = bytes.mid(firstLine.size(), headerEnd + 1 - firstLine.size());
    for (const QByteArray& line : header.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // first() needs a length of zero or more, and the split's last part is empty, with equals
        // at -1.
        const QByteArrayView key = QByteArrayView(line).first(std::max<qsizetype>(equals, 0));
        const QByteArray value = line.mid(equals + 1);
        if (equals < 0)
            continue;
        if (key == "file")
            copy.filePath = QUrl::fromPercentEncoding(value);
        else if (key == "encoding")
            encoding = encodingNamed(value);
        else if (key == "saved")
            copy.savedAt = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
    }
    if (!encoding || !copy.savedAt.isValid())
        return std::nullopt;
    copy.encoding = *encoding;
    copy.text = bytes.mid(headerEnd + 2);
    return copy;
}
