// Scintilla's headers are not self-contained; they are included in the order its own sources use.
#include <memory>

#include "Position.h"
#include "ContractionState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct SizeRow {
    const char* name;
    bool largeDocument;
};

// The wrapped view's data for each line is made the first time a line is more than one display line high.
// For a loaded text it is made for all the lines at once, and must hold what inserting them one by one gave.
TEST(ContractionState, DataMadeForAllLinesAtOnceMatchesLinesInsertedOneByOne)
{
    const std::vector<SizeRow> rows{{"small-document", false}, {"large-document", true}};
    constexpr Sci::Line lines = 1000;
    for (const SizeRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Like a document, the state starts with one empty line.
        auto atOnce = Scintilla::ContractionStateCreate(row.largeDocument);
        atOnce->InsertLines(0, lines - 1);
        atOnce->SetHeight(5, 3);
        auto oneByOne = Scintilla::ContractionStateCreate(row.largeDocument);
        oneByOne->SetHeight(0, 2);
        oneByOne->SetHeight(0, 1);
        for (Sci::Line line = 1; line < lines; ++line)
            oneByOne->InsertLines(line, 1);
        oneByOne->SetHeight(5, 3);

        ASSERT_EQ(atOnce->LinesInDoc(), lines);
        ASSERT_EQ(oneByOne->LinesInDoc(), lines);
        EXPECT_EQ(atOnce->LinesDisplayed(), lines + 2);
        EXPECT_EQ(oneByOne->LinesDisplayed(), lines + 2);
        for (Sci::Line line = 0; line < lines; ++line) {
            EXPECT_EQ(atOnce->DisplayFromDoc(line), oneByOne->DisplayFromDoc(line)) << line;
            EXPECT_EQ(atOnce->GetHeight(line), oneByOne->GetHeight(line)) << line;
            EXPECT_TRUE(atOnce->GetVisible(line)) << line;
            EXPECT_TRUE(atOnce->GetExpanded(line)) << line;
            EXPECT_EQ(atOnce->GetFoldDisplayText(line), nullptr) << line;
        }
        for (Sci::Line display = 0; display < lines + 2; ++display)
            EXPECT_EQ(atOnce->DocFromDisplay(display), oneByOne->DocFromDisplay(display)) << display;
        EXPECT_FALSE(atOnce->HiddenLines());

        // Lines typed in and hidden afterwards go where they would have gone.
        atOnce->InsertLines(500, 10);
        oneByOne->InsertLines(500, 10);
        atOnce->SetVisible(700, 709, false);
        oneByOne->SetVisible(700, 709, false);
        EXPECT_EQ(atOnce->LinesDisplayed(), oneByOne->LinesDisplayed());
        EXPECT_EQ(atOnce->DisplayFromDoc(900), oneByOne->DisplayFromDoc(900));
    }
}
// Appending a large text to a wrapped view, or pasting one into it, inserts its lines in one call.
TEST(ContractionState, ManyLinesInsertedInOneCallMatchLinesInsertedOneByOne)
{
    struct Insertion {
        const char* name;
        Sci::Line at;
    };
    const std::vector<Insertion> rows{{"before-a-wrapped-line", 4}, {"after-hidden-lines", 30}, {"at-the-end", 99}};
    constexpr Sci::Line lines = 100;
    constexpr Sci::Line inserted = 300;
    for (const Insertion& row : rows) {
        SCOPED_TRACE(row.name);
        auto inOneCall = Scintilla::ContractionStateCreate(false);
        auto oneByOne = Scintilla::ContractionStateCreate(false);
        for (auto* state : {inOneCall.get(), oneByOne.get()}) {
            state->InsertLines(0, lines - 1);
            state->SetHeight(5, 3);
            state->SetVisible(20, 29, false);
        }
        inOneCall->InsertLines(row.at, inserted);
        for (Sci::Line line = row.at; line < row.at + inserted; ++line)
            oneByOne->InsertLines(line, 1);

        ASSERT_EQ(inOneCall->LinesInDoc(), lines + inserted);
        ASSERT_EQ(inOneCall->LinesDisplayed(), oneByOne->LinesDisplayed());
        for (Sci::Line line = 0; line < lines + inserted; ++line) {
            EXPECT_EQ(inOneCall->DisplayFromDoc(line), oneByOne->DisplayFromDoc(line)) << line;
            EXPECT_EQ(inOneCall->GetHeight(line), oneByOne->GetHeight(line)) << line;
            EXPECT_EQ(inOneCall->GetVisible(line), oneByOne->GetVisible(line)) << line;
            EXPECT_TRUE(inOneCall->GetExpanded(line)) << line;
            EXPECT_EQ(inOneCall->GetFoldDisplayText(line), nullptr) << line;
        }
        for (Sci::Line display = 0; display < inOneCall->LinesDisplayed(); ++display)
            EXPECT_EQ(inOneCall->DocFromDisplay(display), oneByOne->DocFromDisplay(display)) << display;
    }
}
} // namespace
