/*
 * Checks the menu items that put the date or time into the text. Each row sets the fake clock,
 * opens a file with a marked selection or caret, chooses the item and compares the whole text, so
 * a stamp that eats or moves its surroundings fails too.
 */
#include "document/GbkCodec.h"
#include "tests/ProgramOnFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opens a file holding the marked text and selects as marked: "[" and "]" enclose the selection, or
// "|" marks the caret.
void openMarkedText(ProgramOnFakes& app, const char* marked)
{
    // Positions are counted in UTF-8 bytes, three for each hanzi used here, though the file itself
    // is written in GBK.
    QByteArray utf8(marked);
    qsizetype start = utf8.indexOf('[');
    qsizetype end = start;
    if (start >= 0) {
        utf8.remove(start, 1);
        // Searched for after "[" is gone, so both offsets fit the unmarked text: "今天是[明天]。" gives
        // start 9 and end 15.
        end = utf8.indexOf(']');
        utf8.remove(end, 1);
    } else {
        // Text without "[" must hold a "|", or the position would be -1.
        start = end = utf8.indexOf('|');
        utf8.remove(start, 1);
    }
    app.open(app.file(QStringLiteral("marked.txt"), GbkCodec::toGbk(QString::fromUtf8(utf8))));
    app.gui.select(start, end);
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
        app.gui.showWindow();
        // The clock must be set before the item is chosen, as the stamp is taken then.
        app.system.now = row.now;
        openMarkedText(app, row.before);

        app.gui.chooseMenuItem(row.item);

        EXPECT_EQ(app.gui.editorString().toStdString(), row.after);
        EXPECT_TRUE(app.gui.isEditorModified());
    }
}

} // namespace
