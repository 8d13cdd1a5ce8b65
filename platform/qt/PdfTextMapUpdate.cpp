/*
 * Builds the incremental update in one pass over a finished PDF held in memory. forPdf goes from
 * the last startxref to the cross-reference table, from there to the fonts' text maps, and pairs
 * these by position with the caller's glyph lists. Each map is then parsed, checked against its
 * glyphs, corrected and written out as a new copy of the same object. The helpers return nullopt
 * for input they do not recognise, which makes forPdf skip that font or, before the fonts are
 * reached, give up on the file. Many of the views passed around point into the caller's bytes,
 * which must stay unchanged meanwhile.
 */
#include "platform/qt/PdfTextMapUpdate.h"

#include "platform/qt/PdfTokens.h"

#include <QHash>
#include <QList>
#include <QMap>

#include <optional>

namespace {

// An empty token, which PdfTokens gives at the end of the text, is no number either, so truncated
// input fails here without a check of its own.
std::optional<qint64> number(QByteArrayView token)
{
    bool ok = false;
    const qint64 value = token.toLongLong(&ok);
    return ok && value >= 0 ? std::optional(value) : std::nullopt;
}

// The empty string <> passes. A string that is never closed fails, because its token runs to the
// end of the text without a '>'.
bool isHexString(QByteArrayView token)
{
    return token.size() >= 2 && token.front() == '<' && token.back() == '>' && token != "<<" && token != ">>";
}

// Call it only on a token that isHexString accepts: slicing off the brackets needs at least two
// bytes.
QByteArray hexBytes(QByteArrayView token)
{
    return QByteArray::fromHex(token.sliced(1, token.size() - 2).toByteArray());
}

// The inside of the dictionary that tokens is at, up to its closing ">>"; nothing when it is not there.
std::optional<QByteArrayView> dictionary(QByteArrayView text, PdfTokens& tokens)
{
    if (tokens.next() != "<<")
        return std::nullopt;
    const qsizetype start = tokens.position();
    for (int depth = 1;;) {
        // Taken before the token is read, so that the slice stops short of the closing ">>". For
        // "<< /A << /B 1 >> >>" depth goes 1, 2, 1, 0, and only the last ">>" ends the search.
        const qsizetype before = tokens.position();
        const QByteArrayView token = tokens.next();
        if (token.isEmpty())
            return std::nullopt;
        if (token == "<<")
            ++depth;
        else if (token == ">>" && --depth == 0)
            return text.sliced(start, before - start);
    }
}

struct CrossReference {
    // Byte offset in the file by object number, for objects in use only; free entries are checked
    // but not kept.
    QHash<qint64, qint64> offsets;
    QByteArray trailer;
};

// The cross-reference table that the last "startxref" points to, with the inside of its trailer.
std::optional<CrossReference> crossReference(const QByteArray& pdf, qint64 start)
{
    PdfTokens tokens(pdf, start);
    if (tokens.next() != "xref")
        return std::nullopt;
    CrossReference table;
    for (;;) {
        const QByteArrayView token = tokens.next();
        if (token == "trailer")
            break;
        // A subsection starts with its first object number and its count: "4 2" is followed by the
        // entries of objects 4 and 5. At the end of the text both are missing, which ends the
        // loop.
        const auto first = number(token);
        const auto count = number(tokens.next());
        if (!first || !count)
            return std::nullopt;
        for (qint64 entry = 0; entry < *count; ++entry) {
            const auto offset = number(tokens.next());
            // Skips the generation number, which stands between the offset and the kind.
            tokens.next();
            const QByteArrayView kind = tokens.next();
            if (!offset || (kind != "n" && kind != "f"))
                return std::nullopt;
            if (kind == "n")
                table.offsets.insert(*first + entry, *offset);
        }
    }
    const auto trailer = dictionary(pdf, tokens);
    if (!trailer)
        return std::nullopt;
    table.trailer = trailer->toByteArray();
    return table;
}

// The object numbers of the text maps, in the order of the numbers of the font objects that name them.
QList<qint64> textMapObjects(const QByteArray& pdf, const CrossReference& table)
{
    // The table turned round and sorted by offset, so that a position in the file can be traced to
    // the object it lies in.
    QMap<qint64, qint64> objectAt;
    for (auto entry = table.offsets.cbegin(); entry != table.offsets.cend(); ++entry)
        objectAt.insert(entry.value(), entry.key());
    QMap<qint64, qint64> textMapOfFont;
    constexpr QByteArrayView key("/ToUnicode");
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + key.size())) {
        // upperBound finds the first object that starts after the key, so the one before it holds
        // the key. With objects at 15, 200 and 500, a key at 260 gives 500, and the step back
        // gives 200. A key ahead of the first object belongs to none.
        auto font = objectAt.upperBound(at);
        if (font == objectAt.cbegin())
            continue;
        --font;
        PdfTokens tokens(pdf, at + key.size());
        const auto object = number(tokens.next());
        const auto generation = number(tokens.next());
        // Only a reference such as "12 0 R" counts. Keying by the font's object number makes
        // values() return the maps in font order, whatever their order in the file.
        if (object && generation == 0 && tokens.next() == "R")
            textMapOfFont.insert(font.value(), *object);
    }
    return textMapOfFont.values();
}

// The data of the stream object at offset, when it is a plain stream whose length is given in place.
std::optional<QByteArrayView> plainStream(const QByteArray& pdf, qint64 object, qint64 offset)
{
    PdfTokens tokens(pdf, offset);
    // The header at the offset must name the very object that was looked up, which also catches a
    // wrong offset. A missing number compares unequal and fails too.
    if (number(tokens.next()) != object || number(tokens.next()) != 0 || tokens.next() != "obj")
        return std::nullopt;
    const auto entries = dictionary(pdf, tokens);
    // Filtered data would have to be decoded before its CMap could be read, so such a stream is
    // refused.
    if (!entries || entries->contains("/Filter"))
        return std::nullopt;
    PdfTokens entry(*entries, 0);
    std::optional<qint64> length;
    for (QByteArrayView token = entry.next(); !token.isEmpty() && !length; token = entry.next()) {
        if (token == "/Length") {
            length = number(entry.next());
            if (entry.next() == "R")
                return std::nullopt;
        }
    }
    if (!length || tokens.next() != "stream")
        return std::nullopt;
    qsizetype data = tokens.position();
    const QByteArrayView rest = QByteArrayView(pdf).sliced(data);
    // The line end after "stream" is not part of the data: CR LF counts two bytes, LF one, and a
    // lone CR is refused.
    if (rest.startsWith("\r\n"))
        data += 2;
    else if (rest.startsWith("\n"))
        data += 1;
    else
        return std::nullopt;
    if (data + *length > pdf.size())
        return std::nullopt;
    return QByteArrayView(pdf).sliced(data, *length);
}

// The character codes of a text map and the UTF-16BE text each stands for, from its bfchar and bfrange
// blocks (Adobe technical note 5014 on CMap and CIDFont files, 5.2; ISO 32000-1, 9.10.3).
struct TextMap {
    // Width of a code in bytes, set by the first code read and used again to pad the codes when
    // they are written.
    qsizetype codeBytes = 2;
    QMap<quint32, QByteArray> text;
};

// Adds step to the text as one big-endian number, carrying from the last byte forward: 00FF plus 1
// gives 00 and carries 1, so the result is 0100. Empty text stays empty.
QByteArray plus(QByteArray utf16, quint32 step)
{
    for (qsizetype at = utf16.size() - 1; at >= 0 && step > 0; --at) {
        const quint32 sum = quint8(utf16[at]) + step;
        utf16[at] = char(sum & 0xff);
        step = sum >> 8;
    }
    return utf16;
}

quint32 codeOf(const QByteArray& bytes)
{
    quint32 code = 0;
    // The cast to quint8 keeps bytes from 0x80 up from being sign-extended over the bytes already
    // gathered.
    for (const char byte : bytes)
        code = code << 8 | quint8(byte);
    return code;
}

std::optional<TextMap> readTextMap(QByteArrayView cmap)
{
    enum class Block { None, Chars, Ranges } block = Block::None;
    TextMap map;
    bool sized = false;
    PdfTokens tokens(cmap, 0);
    for (QByteArrayView token = tokens.next(); !token.isEmpty(); token = tokens.next()) {
        if (token == "beginbfchar") {
            block = Block::Chars;
        } else if (token == "beginbfrange") {
            block = Block::Ranges;
        } else if (token == "endbfchar" || token == "endbfrange") {
            // Hex strings outside the two kinds of block, such as the codespace range, are passed
            // over.
            block = Block::None;
        } else if (block != Block::None && isHexString(token)) {
            const QByteArray first = hexBytes(token);
            if (!sized) {
                map.codeBytes = first.size();
                sized = true;
            }
            // The codes that open an entry must all have the same width, one to four bytes, since
            // codeOf packs them into 32 bits.
            if (first.isEmpty() || first.size() != map.codeBytes || first.size() > 4)
                return std::nullopt;
            if (block == Block::Chars) {
                const QByteArrayView text = tokens.next();
                if (!isHexString(text))
                    return std::nullopt;
                map.text.insert(codeOf(first), hexBytes(text));
                continue;
            }
            const QByteArrayView lastToken = tokens.next();
            const QByteArrayView target = tokens.next();
            if (!isHexString(lastToken))
                return std::nullopt;
            const quint32 low = codeOf(first);
            const quint32 high = codeOf(hexBytes(lastToken));
            // Refuses a range that runs backwards or spans more than 65536 codes.
            if (high < low || high - low > 0xffff)
                return std::nullopt;
            // One target for the whole range counts up with the code: <0003> <0005> <0041> maps 3
            // to 0041, 4 to 0042 and 5 to 0043.
            if (isHexString(target)) {
                const QByteArray text = hexBytes(target);
                for (quint32 code = low; code <= high; ++code)
                    map.text.insert(code, plus(text, code - low));
            } else if (target == "[") {
                quint32 code = low;
                // An array gives each code its own text. Fewer texts than codes are accepted, more
                // are refused; if the "]" is missing, the empty token at the end fails isHexString
                // and stops the loop.
                for (QByteArrayView text = tokens.next(); text != "]"; text = tokens.next(), ++code) {
                    if (!isHexString(text) || code > high)
                        return std::nullopt;
                    map.text.insert(code, hexBytes(text));
                }
            } else {
                return std::nullopt;
            }
        }
    }
    return map;
}

// High byte first, as in the CMap; a character outside the basic plane is two units and so four
// bytes.
QByteArray utf16(const QString& text)
{
    QByteArray bytes;
    for (const QChar unit : text) {
        bytes += char(unit.unicode() >> 8);
        bytes += char(unit.unicode() & 0xff);
    }
    return bytes;
}

// The text map with each glyph's printed text, when Qt's map names every glyph as expected.
std::optional<TextMap> mended(TextMap map, const QList<PdfGlyphText>& glyphs)
{
    // Glyph index i has code i + 1, so three glyphs use codes 1 to 3, and a map that names code 4
    // belongs to other glyphs.
    if (!map.text.isEmpty() && map.text.lastKey() > quint32(glyphs.size()))
        return std::nullopt;
    bool changed = false;
    for (qsizetype index = 0; index < glyphs.size(); ++index) {
        const quint32 code = quint32(index + 1);
        const PdfGlyphText& glyph = glyphs[index];
        const auto named = map.text.constFind(code);
        const bool asExpected = glyph.qtCode == 0 ? named == map.text.cend()
                                                  : named != map.text.cend() && *named == utf16(QChar(glyph.qtCode));
        // One surprise rejects the whole font: the pairing rests on order alone, so the other
        // codes could be off as well.
        if (!asExpected)
            return std::nullopt;
        // Unknown text leaves Qt's entry as it is, and text that is already right does not count
        // as a change.
        if (glyph.text.isEmpty() || (named != map.text.cend() && *named == utf16(glyph.text)))
            continue;
        map.text.insert(code, utf16(glyph.text));
        changed = true;
    }
    return changed ? std::optional(map) : std::nullopt;
}

// The text map again, with Qt's own header and end around one bfchar entry a code: a block holds at
// most 100 entries.
std::optional<QByteArray> writeTextMap(QByteArrayView original, const TextMap& map)
{
    constexpr QByteArrayView headerEnd("endcodespacerange");
    const qsizetype header = original.indexOf(headerEnd);
    const qsizetype end = original.indexOf("endcmap");
    if (header < 0 || end < header)
        return std::nullopt;
    QByteArray cmap = original.first(header + headerEnd.size()).toByteArray() + '\n';
    const QList<quint32> codes = map.text.keys();
    // 250 codes make blocks of 100, 100 and 50. Ranges come out as single entries, since
    // readTextMap has already unrolled them.
    for (qsizetype block = 0; block < codes.size(); block += 100) {
        const qsizetype count = std::min<qsizetype>(100, codes.size() - block);
        cmap += QByteArray::number(count) + " beginbfchar\n";
        for (qsizetype index = block; index < block + count; ++index) {
            const quint32 code = codes[index];
            cmap += '<' + QByteArray::number(code, 16).rightJustified(map.codeBytes * 2, '0') + "> <"
                + map.text[code].toHex() + ">\n";
        }
        cmap += "endbfchar\n";
    }
    return cmap + original.sliced(end).toByteArray();
}

// The new trailer gets a /Prev of its own, so an inherited one is cut out together with its value:
// "/Size 9 /Prev 120" keeps only "/Size 9 ".
QByteArray withoutPrevious(QByteArray trailer)
{
    const qsizetype at = trailer.indexOf("/Prev");
    if (at < 0)
        return trailer;
    PdfTokens tokens(trailer, at + 5);
    tokens.next();
    return trailer.remove(at, tokens.position() - at);
}

} // namespace

namespace PdfTextMapUpdate {

QByteArray forPdf(const QByteArray& pdf, const QList<QList<PdfGlyphText>>& fonts)
{
    // The last one counts, because each incremental update appends another.
    const qsizetype startKeyword = pdf.lastIndexOf("startxref");
    if (startKeyword < 0)
        return {};
    PdfTokens afterStart(pdf, startKeyword + 9);
    const auto start = number(afterStart.next());
    if (!start || *start >= pdf.size())
        return {};
    const auto table = crossReference(pdf, *start);
    if (!table)
        return {};
    const QList<qint64> textMaps = textMapObjects(pdf, *table);
    // Maps and glyph lists are matched by index, so with unequal counts no pair can be relied on.
    if (textMaps.size() != fonts.size())
        return {};

    // Starts the first new object on a line of its own. This byte counts in the offsets below.
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    QByteArray sections;
    for (qsizetype font = 0; font < textMaps.size(); ++font) {
        const qint64 object = textMaps[font];
        const auto offset = table->offsets.constFind(object);
        if (offset == table->offsets.cend())
            continue;
        const auto data = plainStream(pdf, object, *offset);
        if (!data)
            continue;
        const auto map = readTextMap(*data);
        const auto mendedMap = map ? mended(*map, fonts[font]) : std::nullopt;
        const auto cmap = mendedMap ? writeTextMap(*data, *mendedMap) : std::nullopt;
        if (!cmap)
            continue;
        // Must come before update grows, as its size now gives the new object's offset: after a
        // 1000-byte file with nothing added yet, 0000001000. Each entry has to be exactly 20
        // bytes, line end included.
        sections += QByteArray::number(object) + " 1\n"
            + QByteArray::number(pdf.size() + update.size()).rightJustified(10, '0') + " 00000 n \n";
        update += QByteArray::number(object) + " 0 obj\n<< /Length " + QByteArray::number(cmap->size())
            + " >>\nstream\n" + *cmap + "\nendstream\nendobj\n";
    }
    if (sections.isEmpty())
        return {};
    const qint64 sectionsStart = pdf.size() + update.size();
    // The old trailer's entries carry over; /Size still fits because no object number is new.
    // /Prev leads readers to the old table for every object not replaced here.
    return update + "xref\n" + sections + "trailer\n<<" + withoutPrevious(table->trailer) + " /Prev "
        + QByteArray::number(*start) + " >>\nstartxref\n" + QByteArray::number(sectionsStart) + "\n%%EOF\n";
}

} // namespace PdfTextMapUpdate
