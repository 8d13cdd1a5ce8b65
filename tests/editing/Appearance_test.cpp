/*
 * Checks the commands that change how the text looks: the font dialog, the colour picker, and the
 * wrap warning with the two menu items behind it. Each row builds a fresh Window on fakes, sets
 * the starting state and any dialog answer, triggers the command, and compares what the fakes were
 * left with. Answers go in before the key or click, because the command asks for them while it
 * runs. The checks also cover what a command must leave alone, such as the text.
 */
#include "document/GbkCodec.h"
#include "platform/FormNames.h"
#include "tests/ProgramOnFakes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Turns every field into text, so a failed comparison prints both fonts in full and names the
// field that differs.
std::string describe(const FontSpec& font)
{
    return QStringLiteral("%1 angle=%2 size=%3 bold=%4 italic=%5 underline=%6 strikeout=%7")
        .arg(font.name)
        .arg(font.angle)
        .arg(font.size)
        .arg(font.bold)
        .arg(font.italic)
        .arg(font.underline)
        .arg(font.strikeout)
        .toStdString();
}

std::string describe(Colour colour)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red).arg(colour.green).arg(colour.blue).toStdString();
}

const FontSpec presetFont{0, true, true, true, true, 20, QStringLiteral("黑体")};
// The three parts differ from each other, so swapped channels would show as well.
const Colour presetColour{10, 20, 30};

// A window whose look differs from every value the rows hand in, so that any change shows.
struct Window : ProgramOnFakes {
    Window()
    {
        // The window is shown before the presets go in, so nothing set up on showing it can
        // overwrite them.
        gui.showWindow();
        gui.font = presetFont;
        gui.textColour = presetColour;
        gui.typeText(QStringLiteral("一行很长的文本"));
    }
};

struct FontRow {
    // Printed by SCOPED_TRACE, so a failure inside the loop tells which row it came from.
    const char* name;
    // An empty optional stands for a cancelled dialog; the colour rows use it the same way.
    std::optional<FontChoice> answer;
    FontSpec fontAfter;
    Colour colourAfter;
};

// The font dialog offers a colour as well, and confirming it applies both at once.
TEST(AppearanceTest, FontDialogSetsTheFontAndItsColourTogether)
{
    const FontSpec boldUnderlined{0, true, false, true, false, 14, QStringLiteral("楷体")};
    const FontSpec italicStruckOut{0, false, true, false, true, 11, QStringLiteral("宋体")};
    const Colour maroon{128, 0, 0};
    const Colour black{0, 0, 0};
    // Black is a real choice here: the last row fails if a colour of all zeros is taken for no
    // colour at all.
    const FontRow rows[] = {
        {"cancelled-changes-nothing", std::nullopt, presetFont, presetColour},
        {"font-dialog-colour-was-ignored", FontChoice{boldUnderlined, maroon}, boldUnderlined, maroon},
        {"black-as-the-dialog-starts", FontChoice{italicStruckOut, black}, italicStruckOut, black},
    };
    for (const FontRow& row : rows) {
        SCOPED_TRACE(row.name);
        Window window;
        window.gui.fontDialogAnswers.push_back(row.answer);

        window.gui.pressKey(Qt::Key_F4);

        EXPECT_EQ(window.gui.fontDialogRuns, 1);
        EXPECT_EQ(describe(window.gui.font), describe(row.fontAfter));
        EXPECT_EQ(describe(window.gui.textColour), describe(row.colourAfter));
    }
}

struct ColourRow {
    const char* name;
    std::optional<Colour> answer;
    Colour colourAfter;
};

TEST(AppearanceTest, ColourPickerSetsTheTextColour)
{
    const ColourRow rows[] = {
        {"cancelled-changes-nothing", std::nullopt, presetColour},
        {"picked-colour-applied", Colour{1, 2, 3}, Colour{1, 2, 3}},
    };
    for (const ColourRow& row : rows) {
        SCOPED_TRACE(row.name);
        Window window;
        window.gui.colourPickerAnswers.push_back(row.answer);

        window.showButtonBar();
        window.gui.clickButton(Form::按钮8);

        EXPECT_EQ(describe(window.gui.textColour), describe(row.colourAfter));
        // The picker sets only the colour, so the font must still be the preset one even after a
        // colour was picked.
        EXPECT_EQ(describe(window.gui.font), describe(presetFont));
    }
}

struct WarningRow {
    const char* name;
    MessageBoxResult answer;
    bool popupShown;
};

// The popup is the only thing that depends on the answer. Whatever is answered, the scroll bars,
// the wrap flag and the text stay as they were, because the change itself is made later by the
// popup's items.
TEST(AppearanceTest, WrapMenuOnlyAfterTheWarningIsAnsweredYes)
{
    const WarningRow rows[] = {
        {"yes-shows-wrap-popup", MessageBoxResult::Yes, true},
        {"no-changes-nothing", MessageBoxResult::No, false},
        {"closed-changes-nothing", MessageBoxResult::Cancel, false},
    };
    for (const WarningRow& row : rows) {
        SCOPED_TRACE(row.name);
        Window window;
        window.gui.mouse = QPoint(100, 200);
        window.gui.messageBoxAnswers.push_back(row.answer);

        window.showButtonBar();
        window.gui.clickButton(Form::按钮3);

        // An assertion that ends the test, since front() on an empty list is undefined; the popup
        // check below does the same.
        ASSERT_EQ(window.gui.shownMessages.size(), 1u);
        const FakeGuiRuntime::ShownMessage& warning = window.gui.shownMessages.front();
        EXPECT_EQ(warning.text.toStdString(), "更改自动换行会删除所有文本，是否继续？");
        EXPECT_EQ(warning.kind, MessageBoxKinds::YesNoExclamation);
        EXPECT_EQ(warning.title.toStdString(), "警告:");
        if (row.popupShown) {
            ASSERT_EQ(window.gui.popupsShown.size(), 1u);
            EXPECT_EQ(window.gui.popupsShown.front().popup, Popup::Wrap);
            // The popup opens ten pixels right of and below the pointer: 100,200 gives 110,210.
            EXPECT_EQ(window.gui.popupsShown.front().at, QPoint(110, 210));
        } else {
            EXPECT_TRUE(window.gui.popupsShown.empty());
        }
        // Even after Yes the text is still there, although the warning speaks of deleting it.
        EXPECT_EQ(window.gui.scrollBarMode, ScrollBarMode::VerticalOnly);
        EXPECT_EQ(window.gui.fieldText(Form::编辑框3).toStdString(), "");
        EXPECT_EQ(window.gui.editorString().toStdString(), "一行很长的文本");
    }
}

const QString autoWrap = QStringLiteral("自动换行");
const QString cancelAutoWrap = QStringLiteral("取消自动换行");

// The flag is the text of a form field: "1" once auto wrap has been chosen, empty after a cancel.
// With wrapping on only the vertical scroll bar is left; with it off both are shown.
struct WrapRow {
    const char* name;
    const char* flagBefore;
    ScrollBarMode modeBefore;
    std::vector<QString> items;
    ScrollBarMode modeAfter;
    const char* flagAfter;
    int settingsWrites;
};

TEST(AppearanceTest, WrapItemsDoWhatTheirNamesSayAndKeepTheText)
{
    using enum ScrollBarMode;
    // The flag, not the scroll bar mode, decides whether the auto wrap item acts: with "1" set and
    // both bars showing, it leaves both. Only that item writes the settings, once each time it
    // acts. So wrap, cancel, wrap makes two writes, as the cancel clears the flag and lets the
    // second wrap through, while wrap, wrap makes one.
    const WrapRow rows[] = {
        {"auto-wrap-item-did-the-opposite-of-its-name", "", Both, {autoWrap}, VerticalOnly, "1", 1},
        {"cancel-item-did-the-opposite-of-its-name", "1", VerticalOnly, {cancelAutoWrap}, Both, "", 0},
        {"cancel-at-start", "", VerticalOnly, {cancelAutoWrap}, Both, "", 0},
        {"auto-wrap-twice-second-does-nothing", "", Both, {autoWrap, autoWrap}, VerticalOnly, "1", 1},
        {"auto-wrap-ignored-while-flag-set", "1", Both, {autoWrap}, Both, "1", 0},
        {"auto-wrap-again-after-cancel", "", Both, {autoWrap, cancelAutoWrap, autoWrap}, VerticalOnly, "1", 2},
    };
    // The item records the state before the change, which is always "".
    const QByteArray recorded = GbkCodec::toGbk(QStringLiteral("[自动换行]\r\n现行状态=\r\n"));
    for (const WrapRow& row : rows) {
        SCOPED_TRACE(row.name);
        Window window;
        window.gui.setFieldText(Form::编辑框3, QString::fromUtf8(row.flagBefore));
        window.gui.scrollBarMode = row.modeBefore;

        for (const QString& item : row.items)
            window.gui.chooseMenuItem(item);

        EXPECT_EQ(window.gui.scrollBarMode, row.modeAfter);
        EXPECT_EQ(window.gui.fieldText(Form::编辑框3).toStdString(), row.flagAfter);
        EXPECT_EQ(window.system.settingsFileWrites, row.settingsWrites);
        // Repeated writes replace the same entry instead of adding another, so two writes leave
        // the same bytes as one. With no write the file stays empty.
        EXPECT_EQ(window.system.settingsFile, row.settingsWrites > 0 ? recorded : QByteArray());
        EXPECT_EQ(window.gui.editorString().toStdString(), "一行很长的文本");
    }
}

} // namespace
