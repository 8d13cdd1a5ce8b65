#include "ProgramOnQt.h"
#include "platform/FormNames.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/FindDialog.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// The real program with a text in its edit box, and the find dialog as the user works it.
struct ProgramFinding : ProgramOnQt {
    // The text may hold "|" for the caret, or "[" and "]" around the selection.
    explicit ProgramFinding(const QString& marked)
    {
        QString text = marked;
        qsizetype start = text.indexOf(u'[');
        qsizetype end = -1;
        if (start >= 0) {
            text.remove(start, 1);
            end = text.indexOf(u']');
            text.remove(end, 1);
        } else {
            start = end = std::max<qsizetype>(0, text.indexOf(u'|'));
            text.remove(u'|');
        }
        const QByteArray utf8 = text.toUtf8();
        gui.beginEditorLoad(utf8.size());
        gui.appendEditorText(utf8);
        gui.endEditorLoad();
        box().setFocus();
        gui.selectEditorRange({text.first(start).toUtf8().size(), text.first(end).toUtf8().size()});
    }

    EditBox& box() { return *gui.window().editBox(); }
    FindDialog& dialog() { return gui.window().findDialog(); }
    QString status() { return dialog().findChild<QLabel*>(QStringLiteral("查找结果"))->text(); }
    QPushButton* button(const QString& caption)
    {
        for (QPushButton* button : dialog().findChildren<QPushButton*>()) {
            if (button->text() == caption)
                return button;
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }
    void check(const QString& option, bool on)
    {
        for (QAbstractButton* box : dialog().findChildren<QAbstractButton*>()) {
            if (box->text() == option)
                box->setChecked(on);
        }
    }

    // Fills in the dialog and presses the button the request names.
    void ask(const FindRequest& request)
    {
        dialog().findChild<QLineEdit*>(QStringLiteral("查找内容"))->setText(request.query.text);
        dialog().findChild<QLineEdit*>(QStringLiteral("替换为"))->setText(request.replacement);
        check(QStringLiteral("区分大小写(&C)"), request.query.matchCase);
        check(QStringLiteral("全字匹配(&W)"), request.query.wholeWord);
        check(QStringLiteral("正则表达式(&E)"), request.query.regularExpression);
        check(QStringLiteral("循环查找(&O)"), request.wrapAround);
        check(request.direction == SearchDirection::Up ? QStringLiteral("向上(&U)") : QStringLiteral("向下(&D)"), true);
        static const std::map<FindAction, QString> captions{{FindAction::FindNext, QStringLiteral("查找下一个(&F)")},
            {FindAction::FindPrevious, QStringLiteral("查找上一个(&B)")}, {FindAction::Replace, QStringLiteral("替换(&R)")},
            {FindAction::ReplaceAll, QStringLiteral("全部替换(&A)")}, {FindAction::Count, QStringLiteral("计数(&T)")}};
        QTest::mouseClick(button(captions.at(request.action)), Qt::LeftButton);
    }

    // The text as the user sees it, the selection in brackets or the caret as "|".
    QString shown()
    {
        const QByteArrayView text = gui.editorText();
        const TextRange selection = gui.editorSelection();
        const QString head = QString::fromUtf8(text.first(selection.start));
        const QString tail = QString::fromUtf8(text.sliced(selection.end));
        if (selection.start == selection.end)
            return head + u'|' + tail;
        return head + u'[' + QString::fromUtf8(text.sliced(selection.start, selection.end - selection.start)) + u']' +
               tail;
    }
};

FindRequest asked(FindAction action, const QString& text, const QString& replacement = {})
{
    FindRequest request;
    request.action = action;
    request.query.text = text;
    request.replacement = replacement;
    return request;
}

FindRequest caseSensitive(FindRequest request)
{
    request.query.matchCase = true;
    return request;
}

FindRequest wholeWord(FindRequest request)
{
    request.query.wholeWord = true;
    return request;
}

FindRequest regex(FindRequest request)
{
    request.query.regularExpression = true;
    return request;
}

FindRequest noWrap(FindRequest request)
{
    request.wrapAround = false;
    return request;
}

FindRequest upwards(FindRequest request)
{
    request.direction = SearchDirection::Up;
    return request;
}

struct FindRow {
    const char* name;
    QString text;
    std::vector<FindRequest> requests;
    QString shown;
    QString status;
};

const FindAction next = FindAction::FindNext;
const FindAction previous = FindAction::FindPrevious;
const FindAction replace = FindAction::Replace;
const FindAction replaceAll = FindAction::ReplaceAll;
const FindAction count = FindAction::Count;

// A raw byte D6 between two hanzi, as a GBK file with a stray lead byte has it.
const QString rawD6 = QString::fromUcs4(U"\U0010FED6");
const QString strayByte = QStringLiteral("中") + rawD6 + QStringLiteral("文");

} // namespace

// Each row fills in the dialog as the user would and presses its buttons on a text in the real edit box.
TEST(FindDialog, FindsAndReplacesAsTheOptionsSay)
{
    const std::vector<FindRow> rows{
        {"ignores-case-by-default", "|Abc abc ABC", {asked(next, "abc")}, "[Abc] abc ABC", ""},
        {"next-goes-on-from-the-selection", "|Abc abc ABC", {asked(next, "abc"), asked(next, "abc")}, "Abc [abc] ABC",
         ""},
        {"match-case", "|Abc abc ABC", {caseSensitive(asked(next, "ABC"))}, "Abc abc [ABC]", ""},
        {"whole-word", "|concat cat", {wholeWord(asked(next, "cat"))}, "concat [cat]", ""},
        {"whole-word-of-punctuation", "|a--x a -x", {wholeWord(asked(next, "-x"))}, "a-[-x] a -x", ""},
        {"full-width-letters-fold", "|ＡＢＣ abc", {asked(next, "ａｂｃ")}, "[ＡＢＣ] abc", ""},
        {"wraps-to-the-start", "甲乙甲|", {asked(next, "甲")}, "[甲]乙甲", "已到文末，从开头找到"},
        {"stops-at-the-end-without-wrap", "甲乙甲|", {noWrap(asked(next, "甲"))}, "甲乙甲|", "找不到“甲”"},
        {"previous-goes-up", "甲乙甲乙|", {asked(previous, "乙"), asked(previous, "乙")}, "甲[乙]甲乙", ""},
        {"up-wraps-to-the-end", "甲|乙甲乙", {upwards(asked(next, "乙"))}, "甲乙甲[乙]", "已到开头，从文末找到"},
        {"previous-when-the-direction-is-up-goes-down", "|甲乙甲", {upwards(asked(previous, "甲"))}, "[甲]乙甲", ""},
        {"nothing-found", "|abc", {asked(next, "x")}, "|abc", "找不到“x”"},
        {"never-inside-a-raw-byte", "|" + strayByte, {asked(next, "D6"), asked(next, "xD6")}, "|" + strayByte,
         "找不到“xD6”"},
        {"finds-a-raw-byte-by-its-character", "|" + strayByte, {asked(next, rawD6)}, "中[" + rawD6 + "]文", ""},
        {"regex-hanzi-class", "|abc 中文 def", {regex(asked(next, "\\p{Han}+"))}, "abc [中文] def", ""},
        {"regex-error-said", "|abc", {regex(asked(next, "a("))}, "|abc", "正则表达式有误：第 3 个字符处"},
        {"regex-error-said-where-the-user-wrote-it", "|abc", {wholeWord(regex(asked(next, "a(")))}, "|abc",
         "正则表达式有误：第 3 个字符处"},
        {"count", "|的的 的", {asked(count, "的")}, "|的的 的", "找到 3 处"},
        {"count-nothing", "|abc", {asked(count, "的")}, "|abc", "找不到“的”"},
        {"replace-finds-first", "|甲乙甲", {asked(replace, "甲", "丙")}, "[甲]乙甲", ""},
        {"replace-then-finds-next", "|甲乙甲", {asked(replace, "甲", "丙"), asked(replace, "甲", "丙")}, "丙乙[甲]",
         ""},
        {"replace-regex-groups", "[2026年]", {regex(asked(replace, "(\\d+)年", "${1} 年"))}, "2026 年|", "找不到“(\\d+)年”"},
        {"replace-all", "|a-a-a", {asked(replaceAll, "a", "bb")}, "|bb-bb-bb", "已替换 3 处"},
        {"replace-all-nothing", "|abc", {asked(replaceAll, "x", "y")}, "|abc", "找不到“x”"},
        {"replace-all-empty-matches", "|a\nb", {regex(asked(replaceAll, "^", "> "))}, "|> a\n> b", "已替换 2 处"},
        {"novel-blank-lines", "|第一章\r\n\r\n  \r\n正文\r\n", {regex(asked(replaceAll, "^\\s*$\\R"))},
         "|第一章\r\n正文\r\n", "已替换 1 处"},
        {"novel-leading-full-width-spaces", "|　　第一段\n　　第二段", {regex(asked(replaceAll, "^　+"))},
         "|第一段\n第二段", "已替换 2 处"},
        {"novel-broken-sentence", "|他说\r\n今天好。\r\n明天", {regex(asked(replaceAll, "(?<=[^。！？”])\\R"))},
         "|他说今天好。\r\n明天", "已替换 1 处"},
        {"replacement-escapes", "|甲，乙", {regex(asked(replaceAll, "，", "\\r\\n"))}, "|甲\r\n乙", "已替换 1 处"},
        {"replace-all-group-the-expression-lacks", "|甲1乙2", {regex(asked(replaceAll, "(\\d)", "第$5"))}, "|甲1乙2",
         "替换内容有误：第 2 个字符处引用的分组在表达式中没有"},
        {"replace-all-lone-dollar", "|甲1乙2", {regex(asked(replaceAll, "\\d", "元$"))}, "|甲1乙2",
         "替换内容有误：第 2 个字符处"},
        {"replace-group-the-expression-lacks", "[2026年]", {regex(asked(replace, "(\\d+)年", "${2}"))}, "[2026年]",
         "替换内容有误：第 1 个字符处引用的分组在表达式中没有"},
    };
    for (const FindRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramFinding app(row.text);
        QTest::keyClick(&app.box(), Qt::Key_H, Qt::ControlModifier);
        for (const FindRequest& request : row.requests)
            app.ask(request);
        EXPECT_EQ(app.shown().toStdString(), row.shown.toStdString());
        EXPECT_EQ(app.status().toStdString(), row.status.toStdString());
    }
}

namespace {

// The field as it is drawn with text in it, the caret at the start where it is the same for every text.
QImage drawnWith(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
    return field->grab().toImage();
}

// The first and last columns where two drawings differ, or {-1, -1} if they are the same.
std::pair<int, int> columnsThatDiffer(const QImage& a, const QImage& b)
{
    std::pair<int, int> span{-1, -1};
    for (int x = 0; x < a.width(); ++x) {
        for (int y = 0; y < a.height(); ++y) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                span = {span.first < 0 ? x : span.first, x};
                break;
            }
        }
    }
    return span;
}

} // namespace

// A raw byte copied from the edit box into the dialog shows as "xNN" in both fields, as it does in the edit
// box, and not as the box drawn for a character no font has.
TEST(FindDialog, FieldsShowARawByteAsItsHexDigits)
{
    const QString rawFF = QString::fromUcs4(U"\U0010FEFF");
    const QString noGlyph = QString::fromUcs4(U"\U0010FFFD");
    ProgramFinding app("|" + QStringLiteral("中") + rawFF + QStringLiteral("文"));
    app.gui.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.gui.window()));
    QTest::keyClick(&app.box(), Qt::Key_H, Qt::ControlModifier);
    for (const char* name : {"查找内容", "替换为"}) {
        SCOPED_TRACE(name);
        auto* field = app.dialog().findChild<QLineEdit*>(QString::fromUtf8(name));
        ASSERT_TRUE(field->isVisible());
        EXPECT_TRUE(QFontMetrics(field->font()).inFontUcs4(rawFF.toUcs4().front()));

        // The raw byte's ink is where the drawings with and without it differ, after "中".
        const QImage hanzi = drawnWith(field, QStringLiteral("中"));
        const QImage raw = drawnWith(field, QStringLiteral("中") + rawFF);
        const QImage box = drawnWith(field, QStringLiteral("中") + noGlyph);
        const auto [first, last] = columnsThatDiffer(hanzi, raw);
        ASSERT_GE(first, 0);
        EXPECT_FALSE(raw == box) << "drawn as the box of a character no font has";
        const double narrow = field->fontMetrics().horizontalAdvance(u'0');
        EXPECT_GT(last - first + 1, 2 * narrow);
        EXPECT_LT(last - first + 1, 4 * narrow);
    }
}

// 全部替换 is one step to undo, and leaves the caret on its line and the view where it was.
TEST(FindDialog, ReplaceAllIsOneUndoStepAndKeepsTheCaretLine)
{
    QString text;
    for (int line = 0; line < 200; ++line)
        text += QStringLiteral("第%1行 甲乙甲\r\n").arg(line);
    ProgramFinding app(text);
    app.gui.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.gui.window()));
    EditorPlace place;
    place.caretLine = 120;
    place.caretColumn = 3;
    place.topLine = 110;
    app.gui.showEditorPlace(place);
    QTest::keyClick(&app.box(), Qt::Key_H, Qt::ControlModifier);
    app.ask(asked(replaceAll, "甲", "丙丁"));
    EXPECT_EQ(app.status().toStdString(), "已替换 400 处");
    EXPECT_EQ(app.gui.editorPlace().caretLine, 120);
    EXPECT_EQ(app.gui.editorPlace().caretColumn, 0);
    EXPECT_EQ(app.gui.editorPlace().topLine, 110);
    EXPECT_TRUE(app.gui.isEditorModified());
    app.gui.runEditCommand(EditCommand::Undo);
    EXPECT_EQ(QString::fromUtf8(app.gui.editorText()).toStdString(), text.toStdString());
    EXPECT_FALSE(app.gui.canRunEditCommand(EditCommand::Undo));
}

// Ctrl+F opens the dialog on 查找 with a short selection as its text and the focus in its field; Enter
// finds the next match, Shift+Enter the one before, and Esc closes it with the match still selected.
TEST(FindDialog, KeysOfTheDialog)
{
    ProgramFinding app("[甲]乙甲乙甲");
    app.gui.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.gui.window()));
    QTest::keyClick(&app.box(), Qt::Key_F, Qt::ControlModifier);
    FindDialog& dialog = app.dialog();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "查找");
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("查找内容"));
    EXPECT_EQ(field->text().toStdString(), "甲");
    EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("替换为"))->isVisible());
    EXPECT_FALSE(app.button(QStringLiteral("全部替换(&A)"))->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
    const int findHeight = dialog.height();

    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(app.shown().toStdString(), "甲乙[甲]乙甲");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(app.shown().toStdString(), "甲乙甲乙[甲]");
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(app.shown().toStdString(), "甲乙[甲]乙甲");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(app.shown().toStdString(), "甲乙[甲]乙甲");

    // A selection over two lines is not taken as the text to find; the last one stays, on 替换 now.
    app.gui.selectEditorRange({0, 0});
    app.box().selectAll();
    app.box().insert(QStringLiteral("\n"));
    app.box().selectAll();
    QTest::keyClick(&app.box(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "替换");
    EXPECT_EQ(field->text().toStdString(), "甲");
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("替换为"))->isVisible());
    EXPECT_GT(dialog.height(), findHeight);

    // Back to 查找, the replacing parts leave no empty band.
    QTest::keyClick(&app.box(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialog.height(), findHeight);
}

// A regular expression over a large text goes in slices: the dialog says how far it has got, the window
// takes events, and Esc stops it with the text as it was.
TEST(FindDialog, LongSearchShowsProgressAndEscStopsIt)
{
    QByteArray text;
    const QByteArray line = QByteArrayLiteral("第一章　天下大势，分久必合，合久必分。aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n");
    while (text.size() < 32 * 1024 * 1024)
        text += line;
    ProgramFinding app(QString{});
    app.gui.beginEditorLoad(text.size());
    app.gui.appendEditorText(text);
    app.gui.endEditorLoad();
    QTest::keyClick(&app.box(), Qt::Key_H, Qt::ControlModifier);
    // Forty letters are looked for from every letter of every run of 32: far more than a slice's share of time.
    app.ask(regex(asked(replaceAll, "[a-z]{40}", "x")));
    EXPECT_TRUE(app.status().startsWith(QStringLiteral("正在查找"))) << app.status().toStdString();
    QApplication::processEvents();
    QTest::keyClick(app.dialog().findChild<QLineEdit*>(QStringLiteral("查找内容")), Qt::Key_Escape);
    EXPECT_EQ(app.status().toStdString(), "已取消");
    EXPECT_TRUE(app.dialog().isVisible());
    EXPECT_FALSE(app.gui.isEditorModified());
    EXPECT_EQ(app.gui.editorText().size(), text.size());
    // Esc again closes the dialog.
    QTest::keyClick(app.dialog().findChild<QLineEdit*>(QStringLiteral("查找内容")), Qt::Key_Escape);
    EXPECT_FALSE(app.dialog().isVisible());

    // The close box stops a search under way and closes the dialog in one go.
    QTest::keyClick(&app.box(), Qt::Key_H, Qt::ControlModifier);
    app.ask(regex(asked(replaceAll, "[a-z]{40}", "x")));
    ASSERT_TRUE(app.status().startsWith(QStringLiteral("正在查找"))) << app.status().toStdString();
    app.dialog().close();
    EXPECT_FALSE(app.dialog().isVisible());
    EXPECT_FALSE(app.gui.window().timer(Form::查找时钟)->isActive());
    EXPECT_FALSE(app.gui.isEditorModified());
    EXPECT_EQ(app.gui.editorText().size(), text.size());
}

namespace {

// Turns the event loop one round at a time, as the user's next event would find it, until the condition
// holds; false when it never does.
bool turnUntil(const std::function<bool()>& condition)
{
    for (int round = 0; round < 100000; ++round) {
        if (condition())
            return true;
        // One round: QApplication::processEvents would go on as long as a timer keeps coming due.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents);
    }
    return false;
}

struct InterruptionRow {
    const char* name;
    std::function<void(ProgramFinding&)> meanwhile;
    // The text afterwards as the replaced text, the original, or the replaced text with "x" before its
    // line 1000, where the caret was.
    enum class Outcome { Replaced, Original, ReplacedAndTyped } outcome;
    const char* status;
};

} // namespace

// Replacing very many matches goes in over several turns of the event loop. Whatever comes meanwhile
// finds the text whole: a key or a read of the text waits for the rest to go in, Esc takes back what went
// in, and undo takes back the whole replacement in one step.
TEST(FindDialog, ReplacementsGoingInTakeNothingElseInBetween)
{
    QByteArray original;
    for (int line = 0; line < 2000; ++line)
        original += QByteArray("甲乙").repeated(150) + "\n";
    QByteArray replaced = original;
    replaced.replace("甲", "丙丁");
    QByteArray typed = replaced;
    typed.insert(typed.indexOf("\n", 0) + 1 + qsizetype(999) * (replaced.indexOf("\n") + 1), "x");
    using O = InterruptionRow::Outcome;
    const std::vector<InterruptionRow> rows{
        {"left-alone",
         [](ProgramFinding& app) {
             EXPECT_TRUE(turnUntil([&] { return !app.status().startsWith(QStringLiteral("正在")); }));
         },
         O::Replaced, "已替换 300000 处"},
        {"key-typed", [](ProgramFinding& app) { QTest::keyClick(&app.box(), Qt::Key_X); }, O::ReplacedAndTyped,
         "已替换 300000 处"},
        {"text-read", [](ProgramFinding& app) { app.gui.editorText(); }, O::Replaced, "已替换 300000 处"},
        {"esc",
         [](ProgramFinding& app) {
             QTest::keyClick(app.dialog().findChild<QLineEdit*>(QStringLiteral("查找内容")), Qt::Key_Escape);
         },
         O::Original, "已取消"},
    };
    for (const InterruptionRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramFinding app(QString::fromUtf8(original));
        EditorPlace place;
        place.caretLine = 1000;
        place.topLine = 990;
        app.gui.showEditorPlace(place);
        QTest::keyClick(&app.box(), Qt::Key_H, Qt::ControlModifier);
        // As the user finds it: the dialog active, the main window's leaving already dealt with.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app.dialog()));
        app.ask(asked(replaceAll, "甲", "丙丁"));
        // The matches are all found first, the text as it was; then they go in.
        ASSERT_TRUE(turnUntil([&] { return app.status() == QStringLiteral("正在替换…（Esc 取消）"); }))
            << app.status().toStdString();
        row.meanwhile(app);
        const QByteArray expected = row.outcome == O::Original ? original
                                    : row.outcome == O::Replaced ? replaced
                                                                 : typed;
        EXPECT_TRUE(app.gui.editorText() == expected);
        EXPECT_EQ(app.status().toStdString(), row.status);
        EXPECT_EQ(app.gui.isEditorModified(), row.outcome != O::Original);
        if (row.outcome == O::ReplacedAndTyped)
            app.gui.runEditCommand(EditCommand::Undo);
        if (row.outcome != O::Original) {
            app.gui.runEditCommand(EditCommand::Undo);
            EXPECT_TRUE(app.gui.editorText() == original);
        }
    }
}

namespace {

struct UndoManyRow {
    const char* name;
    FindRequest request;
    // The caret's line once the replacements are in, which undo and redo keep.
    qsizetype caretLine;
};

} // namespace

// Ctrl+Z after a replace all of thousands of matches gives back the text byte for byte and Ctrl+Y the
// replaced text, with lines joined or split as they were and the top line's rows wrapped again; the caret
// stays on its line, the view stays, and the program hears of each, so the copy kept for recovery
// follows whether the text is modified.
TEST(FindDialog, UndoAndRedoOfManyReplacementsGiveBackTheBytes)
{
    QByteArray original;
    for (int line = 0; line < 600; ++line)
        original += QByteArray("甲乙，").repeated(10) + "\r\n";
    const std::vector<UndoManyRow> rows{
        {"within-lines", asked(replaceAll, "甲", "丙丁"), 300},
        {"lines-joined", regex(asked(replaceAll, "\\R", "")), 0},
    };
    for (const UndoManyRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramFinding app(QString::fromUtf8(original));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.gui.window()));
        EditorPlace place;
        place.caretLine = 300;
        place.topLine = 290;
        app.gui.showEditorPlace(place);
        // The rows of the line at the top, as painting wraps it.
        const auto topLineRows = [&app] {
            app.box().viewport()->repaint();
            return app.box().SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT,
                                           static_cast<unsigned long>(app.gui.editorPlace().topLine));
        };
        const long originalRows = topLineRows();
        QTest::keyClick(&app.box(), Qt::Key_H, Qt::ControlModifier);
        app.ask(row.request);
        ASSERT_TRUE(turnUntil([&] { return app.status().startsWith(QStringLiteral("已替换")); }));
        const QByteArray replaced = app.gui.editorText().toByteArray();
        const qsizetype replacedLines = app.gui.editorLineCount();
        const EditorPlace placeReplaced = app.gui.editorPlace();
        const long replacedRows = topLineRows();
        EXPECT_EQ(placeReplaced.caretLine, row.caretLine);
        QTimer& recoveryTimer = *app.gui.window().timer(Form::恢复时钟);
        ASSERT_TRUE(recoveryTimer.isActive());

        QTest::keyClick(&app.box(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(app.gui.editorText() == original);
        EXPECT_EQ(app.gui.editorLineCount(), 601);
        EXPECT_FALSE(app.gui.isEditorModified());
        EXPECT_FALSE(recoveryTimer.isActive());
        EXPECT_EQ(app.gui.editorPlace().caretLine, placeReplaced.caretLine);
        EXPECT_EQ(app.gui.editorPlace().topLine, placeReplaced.topLine);
        EXPECT_EQ(topLineRows(), originalRows);

        QTest::keyClick(&app.box(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(app.gui.editorText() == replaced);
        EXPECT_EQ(app.gui.editorLineCount(), replacedLines);
        EXPECT_TRUE(app.gui.isEditorModified());
        EXPECT_TRUE(recoveryTimer.isActive());
        EXPECT_EQ(app.gui.editorPlace().caretLine, placeReplaced.caretLine);
        EXPECT_EQ(app.gui.editorPlace().topLine, placeReplaced.topLine);
        EXPECT_EQ(topLineRows(), replacedRows);
    }
}
