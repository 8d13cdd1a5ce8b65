#include "tests/ProgramOnFakes.h"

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

struct EditRow {
    const char* name;
    const char* before;
    const char* clipboardBefore;
    std::vector<QString> items;
    const char* after;
    const char* clipboardAfter;
};

TEST(EditCommandsTest, ClipboardAndUndoActOnTheEditBox)
{
    const EditRow rows[] = {
        {"select-all-then-copy", "甲|乙丙", "", {"全选", "复制"}, "甲乙丙", "甲乙丙"},
        {"cut-moves-selection", "甲[乙]丙", "", {"剪切"}, "甲丙", "乙"},
        {"paste-at-caret", "甲|丙", "乙", {"粘贴"}, "甲乙丙", "乙"},
        {"paste-replaces-selection", "甲[x]丙", "乙", {"粘贴"}, "甲乙丙", "乙"},
        {"undo-reverts-last-edit", "甲[乙]丙", "", {"剪切", "撤销"}, "甲乙丙", "乙"},
    };
    for (const EditRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramOnFakes app;
        loadMarkedText(app.gui, row.before);
        app.gui.clipboard = QString::fromUtf8(row.clipboardBefore);

        for (const QString& item : row.items)
            app.program.onMenuItemChosen(item);

        EXPECT_EQ(app.gui.editorString().toStdString(), row.after);
        EXPECT_EQ(app.gui.clipboard.toStdString(), row.clipboardAfter);
    }
}

struct StampRow {
    const char* name;
    QDateTime now;
    const char* before;
    QString item;
    const char* after;
};

TEST(EditCommandsTest, DateAndTimeReplaceTheSelectionOrGoInAtTheCaret)
{
    const QDate day(2026, 12, 15);
    const QTime time(17, 5, 3);
    const StampRow rows[] = {
        {"date-replaces-selection", {day, time}, "今天是[明天]。", "日期",
         "今天是2026年12月15日。"},
        {"date-at-caret-keeps-the-rest", {day, time}, "甲|乙", "日期", "甲2026年12月15日乙"},
        {"date-month-and-day-without-leading-zeros", {QDate(2026, 1, 5), time}, "|", "日期",
         "2026年1月5日"},
        {"time-at-caret-keeps-the-rest", {day, time}, "开始|结束", "时间", "开始17:05:03结束"},
        {"time-replaces-selection", {day, time}, "[12:00:00]", "时间", "17:05:03"},
        {"time-single-digits-padded", {day, QTime(9, 5, 3)}, "|", "时间", "09:05:03"},
        {"time-midnight", {day, QTime(0, 0)}, "|", "时间", "00:00:00"},
        {"time-on-24-hour-clock", {day, QTime(23, 59, 59)}, "|", "时间", "23:59:59"},
    };
    for (const StampRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramOnFakes app;
        app.system.now = row.now;
        loadMarkedText(app.gui, row.before);

        app.program.onMenuItemChosen(row.item);

        EXPECT_EQ(app.gui.editorString().toStdString(), row.after);
        EXPECT_TRUE(app.gui.isEditorModified());
    }
}

} // namespace
