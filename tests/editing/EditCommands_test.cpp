#include "editing/EditCommands.h"

#include "platform/fake/FakeGuiRuntime.h"
#include "platform/fake/FakeSystemServices.h"
#include "ui/FormLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Loads marked text into the edit box: "[" and "]" enclose the selection, or "|" marks the caret.
void loadMarkedText(FakeGuiRuntime& gui, const char* marked)
{
    QByteArray utf8(marked);
    qsizetype start = utf8.indexOf('[');
    qsizetype end = start;
    if (start >= 0) {
        utf8.remove(start, 1);
        end = utf8.indexOf(']');
        utf8.remove(end, 1);
    } else {
        start = end = utf8.indexOf('|');
        utf8.remove(start, 1);
    }
    gui.beginEditorLoad(utf8.size());
    gui.appendEditorText(utf8);
    gui.endEditorLoad();
    gui.select(start, end);
}

using Command = void (EditCommands::*)();

struct EditRow {
    const char* name;
    const char* before;
    const char* clipboardBefore;
    std::vector<Command> commands;
    const char* after;
    const char* clipboardAfter;
};

TEST(EditCommandsTest, ClipboardAndUndoActOnTheEditBox)
{
    const EditRow rows[] = {
        {"select-all-then-copy", "甲|乙丙", "", {&EditCommands::SelectAll, &EditCommands::Copy}, "甲乙丙",
         "甲乙丙"},
        {"cut-moves-selection", "甲[乙]丙", "", {&EditCommands::Cut}, "甲丙", "乙"},
        {"paste-at-caret", "甲|丙", "乙", {&EditCommands::Paste}, "甲乙丙", "乙"},
        {"paste-replaces-selection", "甲[x]丙", "乙", {&EditCommands::Paste}, "甲乙丙", "乙"},
        {"undo-reverts-last-edit", "甲[乙]丙", "", {&EditCommands::Cut, &EditCommands::Undo}, "甲乙丙", "乙"},
    };
    for (const EditRow& row : rows) {
        SCOPED_TRACE(row.name);
        FakeGuiRuntime gui{FormLayout::mainWindow()};
        FakeSystemServices system;
        PlatformServices platform{gui, system};
        EditCommands commands(platform);
        loadMarkedText(gui, row.before);
        gui.clipboard = QString::fromUtf8(row.clipboardBefore);

        for (const Command command : row.commands)
            (commands.*command)();

        EXPECT_EQ(gui.editorString().toStdString(), row.after);
        EXPECT_EQ(gui.clipboard.toStdString(), row.clipboardAfter);
    }
}

struct StampRow {
    const char* name;
    QDateTime now;
    const char* before;
    Command command;
    const char* after;
};

TEST(EditCommandsTest, DateAndTimeReplaceTheSelectionOrGoInAtTheCaret)
{
    const QDate day(2026, 12, 15);
    const QTime time(17, 5, 3);
    const StampRow rows[] = {
        {"date-replaces-selection", {day, time}, "今天是[明天]。", &EditCommands::InsertDate,
         "今天是2026年12月15日。"},
        {"date-at-caret-keeps-the-rest", {day, time}, "甲|乙", &EditCommands::InsertDate, "甲2026年12月15日乙"},
        {"date-month-and-day-without-leading-zeros", {QDate(2026, 1, 5), time}, "|", &EditCommands::InsertDate,
         "2026年1月5日"},
        {"time-at-caret-keeps-the-rest", {day, time}, "开始|结束", &EditCommands::InsertTime, "开始17:05:03结束"},
        {"time-replaces-selection", {day, time}, "[12:00:00]", &EditCommands::InsertTime, "17:05:03"},
        {"time-single-digits-padded", {day, QTime(9, 5, 3)}, "|", &EditCommands::InsertTime, "09:05:03"},
        {"time-midnight", {day, QTime(0, 0)}, "|", &EditCommands::InsertTime, "00:00:00"},
        {"time-on-24-hour-clock", {day, QTime(23, 59, 59)}, "|", &EditCommands::InsertTime, "23:59:59"},
    };
    for (const StampRow& row : rows) {
        SCOPED_TRACE(row.name);
        FakeGuiRuntime gui{FormLayout::mainWindow()};
        FakeSystemServices system;
        system.now = row.now;
        PlatformServices platform{gui, system};
        EditCommands commands(platform);
        loadMarkedText(gui, row.before);

        (commands.*row.command)();

        EXPECT_EQ(gui.editorString().toStdString(), row.after);
        EXPECT_TRUE(gui.isEditorModified());
    }
}

} // namespace
