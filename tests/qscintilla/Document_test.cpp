// Scintilla's headers are not self-contained; they are included in the order its own sources use, and its
// Qt platform header declares a QPainter method.
#include <QPainter>
#include <forward_list>
#include <memory>
#include <string>
#include <vector>

#include "ILexer.h"
#include "ILoader.h"
#include "Platform.h"
#include "Scintilla.h"

#include "CharClassify.h"
#include "Position.h"
#include "SplitVector.h"
#include "Partitioning.h"
#include "RunStyles.h"
#include "CellBuffer.h"
#include "PerLine.h"
#include "Decoration.h"
#include "CaseFolder.h"
#include "Document.h"

#include <gtest/gtest.h>

namespace {
struct StyleClockRow {
    const char* name;
    int options;
    bool clockMoves;
};

// Scintilla asks for styles on every paint of text nobody has styled, and a moved style clock makes every
// kept line layout be compared with the document again and re-wrapped. The edit box styles nothing and
// keeps no styles, so its caret blinking on a line of megabytes re-laid that line out twice a second.
TEST(DocumentStyleClock, StyleRequestsMoveItOnlyWhereStylesAreKept)
{
    const std::vector<StyleClockRow> rows{
        {"document-without-styles", SC_DOCUMENTOPTION_STYLES_NONE, false},
        {"document-with-styles", SC_DOCUMENTOPTION_DEFAULT, true},
    };
    const std::string line(100'000, 'x');
    for (const StyleClockRow& row : rows) {
        SCOPED_TRACE(row.name);
        Scintilla::Document document(row.options);
        document.InsertString(0, line.data(), static_cast<Sci::Position>(line.size()));
        const int before = document.GetStyleClock();
        for (int paint = 0; paint < 3; ++paint)
            document.EnsureStyledTo(document.Length());
        EXPECT_EQ(document.GetStyleClock() != before, row.clockMoves);
    }
}

struct LineEndRow {
    const char* name;
    std::vector<std::string> pieces;
};

// Where lines start, read the plain way: after a LF, and after a CR that no LF follows.
std::vector<Sci::Position> lineStartsOf(const std::string& text)
{
    std::vector<Sci::Position> starts{0};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            starts.push_back(static_cast<Sci::Position>(i + 1));
    }
    return starts;
}

// Scintilla skips the bytes between line ends eight at a time. Whatever stands around them, and however the
// text is cut into the pieces a load appends, it finds the same lines as a byte-by-byte reading.
TEST(DocumentLineEnds, AppendedPiecesGiveTheLinesOfTheWholeText)
{
    std::string ragged;
    const char* const lineEnds[] = {"\r\n", "\n", "\r"};
    for (int length = 0; length < 40; ++length)
        ragged += std::string(static_cast<size_t>(length), 'a') + lineEnds[length % 3];
    // iconv -f UTF-8 -t UTF-8 <<< "学习" is E5 AD A6 E4 B9 A0: bytes from 0x80 up are never line ends.
    const std::string hanzi = "\xE5\xAD\xA6\xE4\xB9\xA0";
    // Control bytes on both sides of the scan's limit, a NUL among them; split literals keep each escape to
    // its own byte.
    static constexpr char controlBytes[] = "a\tb\vc\fd\0e\x01" "f\x0D" "g\x0E" "h\x1F" "i\n";
    const std::vector<LineEndRow> rows{
        {"lf", {"one\ntwo\nthree"}},
        {"crlf", {"one\r\ntwo\r\nthree\r\n"}},
        {"lone-cr", {"one\rtwo\rthree"}},
        {"crlf-cut-between-pieces", {"one\r", "\ntwo\r", "\n"}},
        {"cr-then-text-in-next-piece", {"one\r", "two"}},
        {"control-bytes-below-cr", {std::string(controlBytes, sizeof controlBytes - 1)}},
        {"line-ends-at-every-offset", {ragged}},
        {"line-ends-at-every-offset-in-odd-pieces", {ragged.substr(0, 333), ragged.substr(333, 7), ragged.substr(340)}},
        {"hanzi", {hanzi + hanzi + "\r\n" + hanzi + "\n" + hanzi + hanzi + hanzi + "\r" + hanzi}},
        {"long-line", {std::string(100'000, 'x') + "\n" + std::string(9, 'y')}},
    };
    for (const LineEndRow& row : rows) {
        SCOPED_TRACE(row.name);
        Scintilla::Document document(SC_DOCUMENTOPTION_STYLES_NONE);
        std::string text;
        for (const std::string& piece : row.pieces) {
            document.InsertString(document.Length(), piece.data(), static_cast<Sci::Position>(piece.size()));
            text += piece;
        }
        const std::vector<Sci::Position> expected = lineStartsOf(text);
        std::vector<Sci::Position> starts;
        for (Sci::Line line = 0; line < document.LinesTotal(); ++line)
            starts.push_back(document.LineStart(line));
        EXPECT_EQ(starts, expected);
    }
}
} // namespace

struct DeleteRow {
    const char* name;
    std::string text;
    Sci::Position position;
    std::string left;
};

// Delete and overtype remove the character the caret stands before. A byte that starts no valid sequence
// is a character of its own there, as it is on screen; its lead-byte look must not take its neighbours.
TEST(DocumentDelete, TakesExactlyTheCharacterShown)
{
    const std::vector<DeleteRow> rows{
        {"stray-lead-before-crlf", "\xE4\xB8\xAD\xD6\r\n", 3, "\xE4\xB8\xAD\r\n"},
        {"stray-lead-before-lf", "\xE5\r\nA", 0, "\r\nA"},
        {"stray-lead-before-hanzi", "\xE4\xE4\xB8\xAD", 0, "\xE4\xB8\xAD"},
        {"stray-four-byte-lead-at-end", "A\xF0\x9F", 1, "A\x9F"},
        {"whole-hanzi", "\xE4\xB8\xAD" "A", 0, "A"},
        {"whole-four-byte-character", "\xF0\x9F\x98\x80" "A", 0, "A"},
        {"crlf-together", "A\r\nB", 1, "AB"},
    };
    for (const DeleteRow& row : rows) {
        SCOPED_TRACE(row.name);
        Scintilla::Document document(SC_DOCUMENTOPTION_STYLES_NONE);
        document.SetDBCSCodePage(SC_CP_UTF8);
        document.InsertString(0, row.text.data(), static_cast<Sci::Position>(row.text.size()));
        document.DelChar(row.position);
        std::string left(static_cast<size_t>(document.Length()), '\0');
        document.GetCharRange(left.data(), 0, document.Length());
        EXPECT_EQ(left, row.left);
    }
}
