#include "platform/FormNames.h"
#include "tests/ProgramOnFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A text of several mebibytes, so that a search over it goes in many slices.
void load(ProgramOnFakes& app, const QByteArray& utf8)
{
    app.gui.beginEditorLoad(utf8.size());
    app.gui.appendEditorText(utf8);
    app.gui.endEditorLoad();
}

// The request as the dialog sends it, and the event loop run until the search is over.
void ask(ProgramOnFakes& app, FindAction action, const QString& text, bool regex = false,
         const QString& replacement = {})
{
    FindRequest request;
    request.action = action;
    request.query.text = text;
    request.query.regularExpression = regex;
    request.replacement = replacement;
    app.gui.requestFind(request);
    for (int tick = 0; tick < 1000 && app.gui.pendingTimers.contains(Form::查找时钟); ++tick)
        app.gui.fireTimer(Form::查找时钟);
}

QByteArray repeated(const QByteArray& unit, qsizetype times)
{
    QByteArray text;
    text.reserve(unit.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        text += unit;
    return text;
}

struct SliceRow {
    const char* name;
    QByteArray text;
    QString query;
    bool regex;
    QString status;
};

} // namespace

// A search of a large text goes in slices of a mebibyte; a match across the edge of one, a character
// whose bytes the edge cuts, and a lookbehind that reaches back over it are each found once.
TEST(FindCommandsTest, MatchesAcrossSliceEdgesAreCountedOnce)
{
    // 3 MiB of "ab": every edge of a slice falls between an "a" and a "b", or inside an "ab".
    const QByteArray pairs = repeated("ab", 3 << 19);
    // Three-byte hanzi after one ASCII byte: the slice edges fall inside characters.
    const QByteArray hanzi = "x" + repeated("中文", 1 << 19);
    const std::vector<SliceRow> rows{
        {"across-every-edge", pairs, QStringLiteral("ba"), false, QStringLiteral("找到 1572863 处")},
        {"edges-inside-characters", hanzi, QStringLiteral("文中"), false, QStringLiteral("找到 524287 处")},
        {"lookbehind-over-the-edge", pairs, QStringLiteral("(?<=a)b"), true, QStringLiteral("找到 1572864 处")},
        {"empty-matches-between-characters", hanzi.first(3 * 1000 + 1), QStringLiteral("(?=文)"), true,
         QStringLiteral("找到 500 处")},
    };
    for (const SliceRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramOnFakes app;
        app.gui.showWindow();
        load(app, row.text);
        app.gui.pressKey(Qt::Key_F, Qt::ControlModifier);
        ask(app, FindAction::Count, row.query, row.regex);
        EXPECT_EQ(app.gui.findStatus.toStdString(), row.status.toStdString());
    }
}

// Find next and find previous go over slices to a match far away, and replace all over many slices
// replaces each match once.
TEST(FindCommandsTest, FarMatchesAndReplaceAllOverManySlices)
{
    ProgramOnFakes app;
    app.gui.showWindow();
    const QByteArray filler = repeated("甲乙丙丁", 1 << 18);
    load(app, "开头" + filler + "结尾");
    app.gui.pressKey(Qt::Key_F, Qt::ControlModifier);

    app.gui.select(0, 0);
    ask(app, FindAction::FindNext, QStringLiteral("结尾"));
    EXPECT_EQ(app.gui.selectedText().toStdString(), "结尾");
    EXPECT_EQ(app.gui.selectionStart(), QByteArray("开头").size() + filler.size());

    ask(app, FindAction::FindPrevious, QStringLiteral("开头"));
    EXPECT_EQ(app.gui.selectionStart(), 0);
    EXPECT_EQ(app.gui.selectedText().toStdString(), "开头");

    ask(app, FindAction::ReplaceAll, QStringLiteral("乙丙"), false, QStringLiteral("二"));
    EXPECT_EQ(app.gui.findStatus.toStdString(), "已替换 262144 处");
    EXPECT_EQ(app.gui.editorText(), "开头" + repeated("甲二丁", 1 << 18) + "结尾");
}

// A change to the text while a search is under way ends it, and Esc does too, the text as it was.
TEST(FindCommandsTest, TypingOrEscStopsASearchUnderWay)
{
    for (const bool typing : {true, false}) {
        SCOPED_TRACE(typing ? "typing" : "esc");
        ProgramOnFakes app;
        app.gui.showWindow();
        // Forty letters from every one of 32: many times a share of time over 32 MiB.
        const QByteArray text = repeated(repeated("a", 32) + "\r\n", 1 << 20);
        load(app, text);
        app.gui.pressKey(Qt::Key_H, Qt::ControlModifier);
        FindRequest request;
        request.action = FindAction::ReplaceAll;
        request.query.text = QStringLiteral("[a-z]{40}");
        request.query.regularExpression = true;
        app.gui.requestFind(request);
        ASSERT_TRUE(app.gui.pendingTimers.contains(Form::查找时钟));
        EXPECT_TRUE(app.gui.findStatus.startsWith(QStringLiteral("正在查找")));
        if (typing)
            app.gui.typeText(QStringLiteral("x"));
        else
            EXPECT_TRUE(app.gui.pressEscapeInFindDialog());
        EXPECT_FALSE(app.gui.pendingTimers.contains(Form::查找时钟));
        EXPECT_EQ(app.gui.findStatus.toStdString(), "已取消");
        EXPECT_EQ(app.gui.editorText().size(), text.size() + (typing ? 1 : 0));
        // With nothing under way, Esc is the dialog's to close.
        EXPECT_FALSE(app.gui.pressEscapeInFindDialog());
    }
}

namespace {
struct InterruptionRow {
    const char* name;
    // What replaces the text while the replace all is still finding its matches.
    std::function<void(ProgramOnFakes&, const QString& path)> replaceText;
    QByteArray textAfter;
};
} // namespace

// A replace all still finding its matches stops when the text gives way to another, and none of its
// replacements go into the new text, nor its step to undo: the places it found were the old text's.
TEST(FindCommandsTest, ReplaceAllStopsWhenTheTextIsReplaced)
{
    // Thirty-two letters and a line end, a mebibyte of times: a share of time covers only part of it.
    const QByteArray text = repeated(repeated("a", 32) + "\r\n", 1 << 20);
    const QByteArray theirs = "X\r\n" + text;
    const std::vector<InterruptionRow> rows{
        {"f1-new-text", [](ProgramOnFakes& app, const QString&) { app.gui.pressKey(Qt::Key_F1); }, {}},
        {"f2-another-file",
         [](ProgramOnFakes& app, const QString&) { app.open(app.file(QStringLiteral("b.txt"), "bbb")); }, "bbb"},
        {"reopened-in-another-encoding",
         [](ProgramOnFakes& app, const QString&) {
             app.gui.chooseMenuItem(QStringLiteral("以其他编码重新打开/UTF-8"));
         },
         text},
        {"changed-by-another-program",
         [&theirs](ProgramOnFakes& app, const QString& path) {
             app.system.putFile(path, theirs);
             app.system.reportWatchedFileChange();
             app.gui.fireTimer(Form::监视时钟);
         },
         theirs},
    };
    for (const InterruptionRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramOnFakes app;
        app.gui.showWindow();
        const QString path = app.openFile(QStringLiteral("a.txt"), text);
        app.gui.pressKey(Qt::Key_H, Qt::ControlModifier);
        FindRequest request;
        request.action = FindAction::ReplaceAll;
        request.query.text = QStringLiteral("a{32}");
        request.query.regularExpression = true;
        request.replacement = QStringLiteral("李四四");
        app.gui.requestFind(request);
        ASSERT_TRUE(app.gui.pendingTimers.contains(Form::查找时钟));

        row.replaceText(app, path);
        for (int tick = 0; tick < 1000 && app.gui.pendingTimers.contains(Form::查找时钟); ++tick)
            app.gui.fireTimer(Form::查找时钟);

        EXPECT_EQ(app.gui.editorText(), row.textAfter);
        EXPECT_EQ(app.gui.findStatus.toStdString(), "文本已更换，已停止");
        EXPECT_FALSE(app.gui.canRunEditCommand(EditCommand::Undo));
        EXPECT_FALSE(app.gui.isEditorModified());
    }
}

// A result shown for one text is not left standing beside another.
TEST(FindCommandsTest, AFinishedResultIsClearedByTheNextText)
{
    ProgramOnFakes app;
    app.gui.showWindow();
    app.openFile(QStringLiteral("a.txt"), "甲乙甲");
    app.gui.pressKey(Qt::Key_H, Qt::ControlModifier);
    ask(app, FindAction::ReplaceAll, QStringLiteral("甲"), false, QStringLiteral("丙"));
    ASSERT_EQ(app.gui.findStatus.toStdString(), "已替换 2 处");
    app.gui.messageBoxAnswers.push_back(MessageBoxResult::No);
    app.gui.pressKey(Qt::Key_F1);
    EXPECT_EQ(app.gui.findStatus.toStdString(), "");
}
