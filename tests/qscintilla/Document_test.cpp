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
} // namespace
