/*
 * Builds small PDFs in memory, passes each with a list of glyph texts per font to
 * PdfTextMapUpdate::forPdf, and checks the bytes that come back. Those bytes are an addition to
 * the PDF, not a new copy, so the test appends them before following any offset. A mended map has
 * to arrive with its own cross-reference section chained to the first one. In the rows where map
 * and glyph list do not call for a change, or do not fit each other, the result has to be empty.
 */
#include "platform/qt/PdfTextMapUpdate.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// A PDF laid out as Qt writes one: numbered objects, one cross-reference table, a trailer. Object 1 is
// a font whose text map is object 2.
QByteArray pdfWithTextMap(const QByteArray& textMapDictionary, const QByteArray& ranges)
{
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
        + ranges + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    // The dictionary's %1 becomes the byte count of the map, so /Length agrees with the stream
    // that follows it.
    const QList<QByteArray> objects = {"<< /Type /Font /Subtype /Type0 /ToUnicode 2 0 R>>",
        QString::fromLatin1(textMapDictionary).arg(cmap.size()).toLatin1() + "\nstream\n" + cmap + "endstream"};
    QByteArray pdf = "%PDF-1.4\n";
    QByteArray table = "xref\n0 3\n0000000000 65535 f \n";
    for (qsizetype index = 0; index < objects.size(); ++index) {
        // The offset is taken before the object is appended, so it points at the object's first
        // byte. Zero padding to ten digits keeps the entry at the fixed 20 bytes.
        table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const qsizetype start = pdf.size();
    return pdf + table + "trailer\n<<\n/Size 3\n/Root 1 0 R\n>>\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
}

TEST(PdfTextMapUpdateTest, MendsOnlyATextMapThatNamesEachGlyphAsExpected)
{
    struct Row {
        const char* name;
        QByteArray dictionary;
        QList<QList<PdfGlyphText>> fonts;
        QByteArray mended;
    };
    const QByteArray plain = "<< /Length %1 >>";
    // Glyph 1 is 一, which the font also gives the Kangxi radical U+2F00; glyph 2 is A.
    const QByteArray ranges = "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0002> [<2F00> <0041> ]\nendbfrange\n";
    // Each pair holds the code point the map is expected to name for a glyph, then the text that
    // was really printed with it.
    const QList<PdfGlyphText> printed = {{0x2f00, "一"}, {0x0041, "A"}};
    const Row rows[] = {
        {"radical-named-for-hanzi", plain, {printed}, "<0001> <4e00>\n<0002> <0041>\n"},
        {"named-as-printed", plain, {{{0x2f00, "⼀"}, {0x0041, "A"}}}, ""},
        {"glyph-qt-names-otherwise", plain, {{{0x4e00, "一"}, {0x0041, "A"}}}, ""},
        {"glyph-not-drawn", plain, {{{0x2f00, "一"}}}, ""},
        {"another-number-of-fonts", plain, {printed, printed}, ""},
        {"compressed-text-map", "<< /Length %1 /Filter /FlateDecode >>", {printed}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray pdf = pdfWithTextMap(row.dictionary, ranges);
        const QByteArray update = PdfTextMapUpdate::forPdf(pdf, row.fonts);
        // An empty expectation means that forPdf must leave the PDF alone, so there are no offsets
        // to follow.
        if (row.mended.isEmpty()) {
            EXPECT_EQ(update, "");
            continue;
        }
        EXPECT_TRUE(update.contains(row.mended)) << update.toStdString();
        const QByteArray whole = pdf + update;
        // The header is 9 bytes long, so entry is where the ten-digit offset of object 2 begins.
        const qsizetype entry = update.indexOf("xref\n2 1\n") + 9;
        // Offsets count from the start of the whole file, hence the look into the joined bytes and
        // not into the update.
        EXPECT_TRUE(whole.sliced(update.mid(entry, 10).toLongLong()).startsWith("2 0 obj\n"));
        EXPECT_TRUE(update.contains("/Prev " + QByteArray::number(pdf.indexOf("xref"))));
        EXPECT_TRUE(update.endsWith("startxref\n" + QByteArray::number(pdf.size() + update.indexOf("xref")) + "\n%%EOF\n"));
    }
}

} // namespace
