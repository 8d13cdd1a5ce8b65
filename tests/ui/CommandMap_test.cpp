/*
 * Drives the program's keys, wheel turns, buttons and popup items through the fake window and
 * checks the visible result of each. A row is run by preparing a scene, taking a text snapshot
 * with screen(), queuing answers, firing the trigger and comparing the snapshot's changes with the
 * row's list. That list has to be complete, so an unexpected side effect fails the row as a
 * missing effect does. Further tests compare the table with the bindings, form buttons and popup
 * items, so that a new one without a row is noticed, and check that unbound keys change nothing.
 */
#include "document/GbkCodec.h"
#include "platform/FormNames.h"
#include "platform/RawByte.h"
#include "tests/ProgramOnFakes.h"
#include "ui/CommandMap.h"
#include "ui/PopupMenus.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The buttons screen() looks at when it counts how much of the bar is shown.
const QString bar[]{Form::按钮1, Form::按钮9, Form::按钮8, Form::按钮3, Form::按钮2, Form::按钮5, Form::按钮4};

// No parts give an empty string, so a log without entries compares equal before and after.
QString joined(const std::vector<QString>& parts)
{
    return QStringList(parts.begin(), parts.end()).join(QStringLiteral(" / "));
}

// What the user sees of the window and of the files in the private folder. The text shows the caret
// as "|", or the selection in brackets; paths are shown without the private folder.
std::map<std::string, std::string> screen(ProgramOnFakes& app)
{
    const QDir folder(app.system.pathOf(QString()));
    std::map<std::string, QString> seen;
    // UTF-8 bytes, and the selection offsets below count bytes too, so the cuts must be made here,
    // before the conversion to QString.
    const QByteArrayView utf8 = app.gui.editorText();
    const qsizetype start = app.gui.selectionStart();
    // The caret serves as the end of the selection, so it must not lie before the start: the
    // length end - start would be negative.
    const qsizetype end = app.gui.caret();
    const QString head = QString::fromUtf8(utf8.first(start));
    const QString tail = QString::fromUtf8(utf8.sliced(end));
    // With 甲乙丙 and offsets 3 and 6 this gives 甲[乙]丙; with both offsets at 3 it gives 甲|乙丙.
    seen["text"] = start == end ? head + QLatin1Char('|') + tail
                                : head + QLatin1Char('[') + QString::fromUtf8(utf8.sliced(start, end - start))
                                      + QLatin1Char(']') + tail;
    // The private folder's path is cut out so that the expected title can be written down, as in
    // "Vantello - b.txt".
    seen["title"] = app.gui.windowTitle().remove(folder.path() + QLatin1Char('/'));
    seen["clipboard"] = app.gui.clipboard;
    // Counted rather than reduced to a yes or no, so a bar with some of its buttons missing shows
    // as a different number.
    int buttonsShown = 0;
    for (const QString& button : bar)
        buttonsShown += app.gui.isControlVisible(button) ? 1 : 0;
    seen["bar"] = buttonsShown == 0 ? QStringLiteral("hidden") : QStringLiteral("%1 buttons shown").arg(buttonsShown);
    const QRect box = app.gui.controlGeometry(Form::编辑框1);
    seen["edit box"] = QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
    seen["wrap"] = app.gui.scrollBarMode == ScrollBarMode::VerticalOnly ? QStringLiteral("on") : QStringLiteral("off");
    seen["font"] = QStringLiteral("%1 %2").arg(app.gui.font.name).arg(app.gui.font.size);
    seen["zoom"] = QString::number(app.gui.zoomSteps);
    // topLine counts from 0, while the snapshot counts from 1 like the line numbers the user
    // types.
    seen["top line"] = QString::number(app.gui.topLine + 1);
    const Colour colour = app.gui.textColour;
    seen["colour"] = QStringLiteral("%1,%2,%3").arg(colour.red).arg(colour.green).arg(colour.blue);
    std::vector<QString> parts;
    // Titles are enough to tell the messages apart. The log keeps growing, so an old entry left in
    // it would also turn up in the joined text of a later change.
    for (const FakeGuiRuntime::ShownMessage& message : app.gui.shownMessages)
        parts.push_back(message.title);
    seen["messages"] = joined(parts);
    parts.clear();
    for (const FakeGuiRuntime::FileDialogRun& run : app.gui.fileDialogRuns)
        parts.push_back(run.title);
    // The font dialog and the colour picker are logged as counts, so this adds one entry for each
    // run.
    parts.insert(parts.end(), app.gui.fontDialogRuns, QStringLiteral("font dialog"));
    parts.insert(parts.end(), app.gui.colourPickerRuns, QStringLiteral("colour picker"));
    for (const FakeGuiRuntime::GoToLineRun& run : app.gui.goToLineRuns)
        parts.push_back(QStringLiteral("转到行 %1 of %2").arg(run.line).arg(run.lastLine));
    for (const FakeGuiRuntime::FindDialogShown& shown : app.gui.findDialogsShown)
        parts.push_back((shown.mode == FindMode::Find ? QStringLiteral("查找 ") : QStringLiteral("替换 ")) + shown.searchText);
    seen["dialogs"] = joined(parts);
    parts.clear();
    for (const FakeGuiRuntime::PopupShown& popup : app.gui.popupsShown) {
        // at() throws for a popup that is not in this map, so a new Popup value needs a name here
        // before a test can show it.
        static const std::map<Popup, QString> names{{Popup::File, QStringLiteral("file")},
            {Popup::Edit, QStringLiteral("edit")}, {Popup::Help, QStringLiteral("help")},
            {Popup::Wrap, QStringLiteral("wrap")}, {Popup::Context, QStringLiteral("context")}};
        parts.push_back(QStringLiteral("%1 at %2,%3").arg(names.at(popup.popup)).arg(popup.at.x()).arg(popup.at.y()));
    }
    seen["popups"] = joined(parts);
    seen["print"] = joined(app.gui.printLog);
    seen["window"] = app.gui.closed ? QStringLiteral("closed") : QStringLiteral("open");
    // As the edit box's menu checks it.
    static const std::map<TextEncoding, QString> encodings{{TextEncoding::GBK, QStringLiteral("GBK")},
        {TextEncoding::UTF8, QStringLiteral("UTF-8")}, {TextEncoding::UTF8WithBom, QStringLiteral("UTF-8 BOM")},
        {TextEncoding::UTF16LE, QStringLiteral("UTF-16LE")}, {TextEncoding::UTF16BE, QStringLiteral("UTF-16BE")},
        {TextEncoding::UTF16LEWithBom, QStringLiteral("UTF-16LE BOM")},
        {TextEncoding::UTF16BEWithBom, QStringLiteral("UTF-16BE BOM")}, {TextEncoding::Big5, QStringLiteral("Big5")}};
    // As with the popups, at() throws for an encoding that has no name in the map.
    seen["encoding"] = encodings.at(app.program.document().encoding());
    // Decoded as GBK whatever the document's encoding is, which suits the rows that save, since
    // they do so while the document is still GBK. A file made by a command adds a new key, such as
    // "file b.txt".
    for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files))
        seen["file " + name.toStdString()] = GbkCodec::fromGbk(app.system.fileBytes(folder.filePath(name)));
    std::map<std::string, std::string> result;
    for (const auto& [key, value] : seen)
        result[key] = value.toStdString();
    return result;
}

// What changed on screen, as "what: how it looks now".
std::vector<std::string> changes(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after)
{
    // The map is walked in key order, so the result is sorted by key and a row must list its
    // changes that way: "clipboard" before "text", "dialogs" before "messages". An entry present
    // in before but gone from after is not reported.
    std::vector<std::string> changed;
    for (const auto& [key, value] : after) {
        const auto old = before.find(key);
        // A key that was not there before counts as a change, which is how a newly saved file
        // appears.
        if (old == before.end() || old->second != value)
            changed.push_back(key + ": " + value);
    }
    return changed;
}

using Step = std::function<void(ProgramOnFakes&)>;

// One trigger with what has to happen before it and what must have changed after it. prepare runs
// before the first snapshot, so its effects do not count as changes; answer runs after it.
struct BindingRow {
    const char* name;
    Trigger trigger;
    // Brings the window to where the command shows what it does; nothing for most rows.
    Step prepare;
    // Queues the answers to what the command asks.
    Step answer;
    // The complete list of changes, in the key order that changes() produces.
    std::vector<std::string> seen;
};

// Goes in through the fake window's input calls rather than running a command directly, so the way
// from input to command is tested too.
void run(ProgramOnFakes& app, const Trigger& trigger)
{
    switch (trigger.kind) {
    case Trigger::Kind::Key:
        app.gui.pressKey(trigger.key, trigger.modifiers);
        break;
    case Trigger::Kind::Wheel:
        app.gui.turnWheel(trigger.turn, trigger.modifiers);
        break;
    case Trigger::Kind::Button:
        app.gui.clickButton(trigger.name);
        break;
    case Trigger::Kind::MenuItem:
        app.gui.chooseMenuItem(trigger.name);
        break;
    }
}

// Fills the places where a row needs no step. An empty std::function would throw when called.
void noStep(ProgramOnFakes&) {}

// The answers are captured by value because the returned step is run long after this call has
// ended. assign replaces whatever is still queued.
Step messageAnswers(std::vector<MessageBoxResult> answers)
{
    return [answers](ProgramOnFakes& app) { app.gui.messageBoxAnswers.assign(answers.begin(), answers.end()); };
}

// The typed 乙 makes the text modified, so opening first asks about saving. No gives the edits up,
// and the empty file answer then cancels the dialog, so the text is expected to stay as it was.
void dropEditsThenCancelOpen(ProgramOnFakes& app)
{
    app.gui.messageBoxAnswers = {MessageBoxResult::No};
    app.gui.fileDialogAnswers = {std::nullopt};
}

// The rows that use this list no change of colour, so the default Colour has to equal the text
// colour the program starts with.
void answerFontDialog(ProgramOnFakes& app)
{
    FontSpec font;
    font.name = QStringLiteral("黑体");
    font.size = 20;
    app.gui.fontDialogAnswers = {FontChoice{font, Colour{}}};
}

// The program started, a.txt ("甲丙") opened, the bar shown, "乙" typed between the two and selected;
// the mouse rests at (100, 50).
void prepareScene(ProgramOnFakes& app)
{
    app.gui.showWindow();
    app.open(app.file(QStringLiteral("a.txt"), GbkCodec::toGbk(QStringLiteral("甲丙"))));
    app.showButtonBar();
    // Selection offsets are UTF-8 bytes: 甲 takes 3, so the caret goes to 3 and 乙 is then selected
    // from 3 to 6.
    const qsizetype afterFirst = QStringLiteral("甲").toUtf8().size();
    app.gui.select(afterFirst, afterFirst);
    // Typing leaves a modified document and a step to undo. The save questions and the undo rows
    // depend on both.
    app.gui.typeText(QStringLiteral("乙"));
    app.gui.select(afterFirst, afterFirst + QStringLiteral("乙").toUtf8().size());
    // Differs from the document's text, so a copy shows as a changed clipboard and a paste as
    // 甲剪贴板丙.
    app.gui.clipboard = QStringLiteral("剪贴板");
    app.gui.mouse = QPoint(100, 50);
    // Opening a.txt may leave a dialog run in the log; with it dropped, "dialogs" names what the
    // tested command asked for.
    app.gui.fileDialogRuns.clear();
}

// The text "|" and then the characters given, as the screen shows the caret at the start.
std::string caretBefore(std::u32string characters)
{
    // Appended rather than joined with +, over which GCC 12 at -O3 warns falsely (-Wrestrict).
    std::string shown = "|";
    shown += QString::fromStdU32String(characters).toStdString();
    return shown;
}

// Builds the table anew on each call. One test runs the rows, and another compares their triggers
// with what the program offers.
std::vector<BindingRow> bindingRows()
{
    using T = Trigger;
    using R = MessageBoxResult;
    // The title is not listed, so it is expected to stay the same when the text is dropped.
    const std::vector<std::string> droppedForNew{"messages: 询问", "text: |"};
    const std::vector<std::string> openAsked{"dialogs: 请输入欲打开的文本文件名：", "messages: 询问"};
    const std::vector<std::string> savedInPlace{"file a.txt: 甲乙丙"};
    const std::vector<std::string> fontChosen{"dialogs: font dialog", "font: 黑体 20"};
    // Saving under a new name leaves a.txt alone: the lists below name b.txt and the title, and no
    // change to a.txt.
    const Step saveAsB = [](ProgramOnFakes& app) {
        app.gui.fileDialogAnswers = {app.system.pathOf(QStringLiteral("b.txt"))};
    };
    const std::vector<std::string> savedAsB{
        "dialogs: 请输入欲另存到的文本文件名：", "file b.txt: 甲乙丙", "title: Vantello - b.txt"};
    const Step confirmPrint = [](ProgramOnFakes& app) { app.gui.printDialogAnswers = {true}; };
    const std::vector<std::string> printed{"print: printed:甲乙丙"};
    const Step threeLines = [](ProgramOnFakes& app) { app.gui.typeText(QStringLiteral("\n丁\n戊")); };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // A command whose effect is already on screen would give an empty list. Rows of that kind use
    // prepare to move away first: F6 hides the bar before F5 shows it, wrapping is turned off
    // before it is turned on, and the document becomes UTF-8 before it is converted to GBK.
    return {
        {"f1-new", T::Key(Qt::Key_F1), noStep, messageAnswers({R::No}), droppedForNew},
        {"f2-open", T::Key(Qt::Key_F2), noStep, dropEditsThenCancelOpen, openAsked},
        {"f3-save", T::Key(Qt::Key_F3), noStep, noStep, savedInPlace},
        {"f4-font", T::Key(Qt::Key_F4), noStep, answerFontDialog, fontChosen},
        {"f5-shows-the-bar", T::Key(Qt::Key_F5), [](ProgramOnFakes& app) { app.gui.pressKey(Qt::Key_F6); }, noStep,
         {"bar: 7 buttons shown", "edit box: 1,17 417x407"}},
        {"f6-hides-the-bar", T::Key(Qt::Key_F6), noStep, noStep, {"bar: hidden", "edit box: 1,0 417x424"}},

        {"file-button", T::Button(Form::按钮1), noStep, noStep, {"popups: file at 100,60"}},
        {"edit-button", T::Button(Form::按钮9), noStep, noStep, {"popups: edit at 100,60"}},
        {"help-button", T::Button(Form::按钮4), noStep, noStep, {"popups: help at 110,60"}},
        {"format-button", T::Button(Form::按钮3), noStep, messageAnswers({R::Yes}),
         {"messages: 警告:", "popups: wrap at 110,60"}},
        {"font-button", T::Button(Form::按钮2), noStep, answerFontDialog, fontChosen},
        {"colour-button", T::Button(Form::按钮8), noStep,
         [](ProgramOnFakes& app) { app.gui.colourPickerAnswers = {Colour{1, 2, 3}}; },
         {"colour: 1,2,3", "dialogs: colour picker"}},
        {"association-button", T::Button(Form::按钮5), noStep, messageAnswers({R::No}), {"messages: 提示"}},

        {"new-item", T::MenuItem("新建(&X)"), noStep, messageAnswers({R::No}), droppedForNew},
        {"open-item", T::MenuItem("打开(&D)"), noStep, dropEditsThenCancelOpen, openAsked},
        {"save-item", T::MenuItem("保存(&B)"), noStep, noStep, savedInPlace},
        {"save-as-item", T::MenuItem("另存为(&L)"), noStep, saveAsB, savedAsB},
        {"print-item", T::MenuItem("打印(&Y)"), noStep, confirmPrint, printed},
        {"print-preview-item", T::MenuItem("打印预览(&L)"), noStep, noStep, {"print: preview:甲乙丙"}},
        {"quit-item", T::MenuItem("退出"), noStep, messageAnswers({R::No}), {"messages: 询问", "window: closed"}},

        {"select-all-item", T::MenuItem("全选"), noStep, noStep, {"text: [甲乙丙]"}},
        {"undo-item", T::MenuItem("撤销"), noStep, noStep, {"text: |甲丙"}},
        {"copy-item", T::MenuItem("复制"), noStep, noStep, {"clipboard: 乙"}},
        {"cut-item", T::MenuItem("剪切"), noStep, noStep, {"clipboard: 乙", "text: 甲|丙"}},
        {"paste-item", T::MenuItem("粘贴"), noStep, noStep, {"text: 甲剪贴板|丙"}},
        {"date-item", T::MenuItem("日期"), noStep, noStep, {"text: 甲2026年12月15日|丙"}},
        {"time-item", T::MenuItem("时间"), noStep, noStep, {"text: 甲17:05:03|丙"}},

        {"usage-item", T::MenuItem("帮助"), noStep, messageAnswers({R::Ok}), {"messages: 使用方法"}},
        {"about-item", T::MenuItem("关于"), noStep, messageAnswers({R::No}), {"messages: 关于"}},

        {"wrap-item", T::MenuItem("自动换行"), [](ProgramOnFakes& app) { app.gui.chooseMenuItem("取消自动换行"); },
         noStep, {"wrap: on"}},
        {"no-wrap-item", T::MenuItem("取消自动换行"), noStep, noStep, {"wrap: off"}},

        {"context-undo-item", T::MenuItem("撤销(&U)"), noStep, noStep, {"text: |甲丙"}},
        {"context-redo-item", T::MenuItem("重做(&R)"), [](ProgramOnFakes& app) { app.gui.chooseMenuItem("撤销(&U)"); },
         noStep, {"text: |甲乙丙"}},
        {"context-cut-item", T::MenuItem("剪切(&T)"), noStep, noStep, {"clipboard: 乙", "text: 甲|丙"}},
        {"context-copy-item", T::MenuItem("复制(&C)"), noStep, noStep, {"clipboard: 乙"}},
        {"context-paste-item", T::MenuItem("粘贴(&P)"), noStep, noStep, {"text: 甲剪贴板|丙"}},
        {"context-delete-item", T::MenuItem("删除(&D)"), noStep, noStep, {"text: 甲|丙"}},
        {"context-select-all-item", T::MenuItem("全选(&A)"), noStep, noStep, {"text: [甲乙丙]"}},

        // a.txt holds "甲丙", BC D7 B1 FB in GBK; the typed "乙" is dropped at the save question.
        {"reopen-gbk-item", T::MenuItem("以其他编码重新打开/GBK (GB18030)"), noStep, messageAnswers({R::No}),
         {"messages: 询问", "text: |甲丙"}},
        {"reopen-utf8-item", T::MenuItem("以其他编码重新打开/UTF-8"), noStep, messageAnswers({R::No}),
         {"encoding: UTF-8", "messages: 询问", "text: " + caretBefore({RawByte::first + 0xBC, U'\u05F1', RawByte::first + 0xFB})}},
        {"reopen-utf16le-item", T::MenuItem("以其他编码重新打开/UTF-16LE"), noStep, messageAnswers({R::No}),
         {"encoding: UTF-16LE", "messages: 询问", "text: " + caretBefore({U'\uD7BC', U'\uFBB1'})}},
        {"reopen-utf16be-item", T::MenuItem("以其他编码重新打开/UTF-16BE"), noStep, messageAnswers({R::No}),
         {"encoding: UTF-16BE", "messages: 询问", "text: " + caretBefore({U'\uBCD7', U'\uB1FB'})}},
        // python3 -c 'print(bytes.fromhex("bcd7b1fb").decode("cp950"))' → 樅梡
        {"reopen-big5-item", T::MenuItem("以其他编码重新打开/Big5"), noStep, messageAnswers({R::No}),
         {"encoding: Big5", "messages: 询问", "text: |樅梡"}},
        {"convert-gbk-item", T::MenuItem("转换编码/GBK (GB18030)"),
         [](ProgramOnFakes& app) { app.gui.chooseMenuItem("转换编码/UTF-8"); }, noStep, {"encoding: GBK"}},
        {"convert-utf8-item", T::MenuItem("转换编码/UTF-8"), noStep, noStep, {"encoding: UTF-8"}},
        {"convert-utf8-bom-item", T::MenuItem("转换编码/带有 BOM 的 UTF-8"), noStep, noStep, {"encoding: UTF-8 BOM"}},
        {"convert-utf16le-item", T::MenuItem("转换编码/UTF-16LE"), noStep, noStep, {"encoding: UTF-16LE BOM"}},
        {"convert-utf16be-item", T::MenuItem("转换编码/UTF-16BE"), noStep, noStep, {"encoding: UTF-16BE BOM"}},

        {"ctrl-n-new", T::Key(Qt::Key_N, ctrl), noStep, messageAnswers({R::No}), droppedForNew},
        {"ctrl-o-open", T::Key(Qt::Key_O, ctrl), noStep, dropEditsThenCancelOpen, openAsked},
        {"ctrl-s-save", T::Key(Qt::Key_S, ctrl), noStep, noStep, savedInPlace},
        {"ctrl-shift-s-save-as", T::Key(Qt::Key_S, ctrl | Qt::ShiftModifier), noStep, saveAsB, savedAsB},
        {"ctrl-p-print", T::Key(Qt::Key_P, ctrl), noStep, confirmPrint, printed},
        // "乙" becomes two more lines, and the caret is at the end of the third.
        {"ctrl-g-go-to-line", T::Key(Qt::Key_G, ctrl), threeLines,
         [](ProgramOnFakes& app) { app.gui.goToLineAnswers = {2}; },
         {"dialogs: 转到行 3 of 3", "text: 甲\n|丁\n戊丙", "top line: 2"}},
        {"ctrl-equals-zoom-in", T::Key(Qt::Key_Equal, ctrl), noStep, noStep, {"zoom: 1"}},
        {"ctrl-keypad-plus-zoom-in", T::Key(Qt::Key_Plus, ctrl), noStep, noStep, {"zoom: 1"}},
        {"ctrl-minus-zoom-out", T::Key(Qt::Key_Minus, ctrl), noStep, noStep, {"zoom: -1"}},
        {"ctrl-0-zoom-reset", T::Key(Qt::Key_0, ctrl),
         [](ProgramOnFakes& app) { app.gui.pressKey(Qt::Key_Minus, Qt::ControlModifier); }, noStep, {"zoom: 0"}},
        {"ctrl-wheel-away-zoom-in", T::Wheel(WheelTurn::Away, ctrl), noStep, noStep, {"zoom: 1"}},
        {"ctrl-wheel-towards-zoom-out", T::Wheel(WheelTurn::Towards, ctrl), noStep, noStep, {"zoom: -1"}},
        // The selected "乙" is what the dialog opens to find.
        {"ctrl-f-find", T::Key(Qt::Key_F, ctrl), noStep, noStep, {"dialogs: 查找 乙"}},
        {"ctrl-h-replace", T::Key(Qt::Key_H, ctrl), noStep, noStep, {"dialogs: 替换 乙"}},
    };
}

// Every key, button and popup item, driven as the user drives it, does what its name says: a binding
// swapped in the command map, or one missing, shows here.
TEST(CommandMap, EachBindingDoesWhatTheUserAskedFor)
{
    for (const BindingRow& row : bindingRows()) {
        SCOPED_TRACE(row.name);
        // A new program for each row, so the files, logs and settings of one row cannot reach the
        // next.
        ProgramOnFakes app;
        prepareScene(app);
        row.prepare(app);
        // Messages raised while preparing would otherwise stand in front of the command's own in
        // the joined titles.
        app.gui.shownMessages.clear();
        // Taken after prepare and before the trigger, so the difference belongs to the command
        // alone.
        const auto before = screen(app);
        row.answer(app);

        run(app, row.trigger);

        EXPECT_EQ(changes(before, screen(app)), row.seen);
        // An answer still queued means the command asked less than the row expects, which the list
        // of changes might not show.
        EXPECT_TRUE(app.gui.messageBoxAnswers.empty() && app.gui.fileDialogAnswers.empty()
                    && app.gui.fontDialogAnswers.empty() && app.gui.colourPickerAnswers.empty()
                    && app.gui.printDialogAnswers.empty() && app.gui.goToLineAnswers.empty())
            << "an answer was queued for a question that never came";
    }
}

TEST(CommandMap, TheTableAboveDrivesEveryKeyButtonAndItem)
{
    using Driven = std::tuple<int, int, QString>;
    // The tuple holds key, modifiers and name; the turn of a wheel is not part of it. Being a set,
    // it also drops repeated triggers, so the number of bindings for an item is left to the next
    // test.
    std::set<Driven> driven;
    for (const BindingRow& row : bindingRows())
        driven.insert({row.trigger.key, row.trigger.modifiers.toInt(), row.trigger.name});
    // Filled from three places: the bindings, the buttons on the form and the popup items. A
    // button or item that nobody bound therefore still needs a row, and running that row shows
    // that it does nothing.
    std::set<Driven> bound;
    for (const Binding& binding : CommandMap::bindings())
        bound.insert({binding.trigger.key, binding.trigger.modifiers.toInt(), binding.trigger.name});
    for (const ControlLayout& control : FormLayout::mainWindow().controls) {
        // A button has no key or modifiers, so these values must equal what Trigger::Button leaves
        // in those fields; otherwise the two sets could not match.
        if (control.kind == ControlKind::Button)
            bound.insert({Qt::Key_unknown, 0, control.name});
    }
    for (const PopupMenu& popup : PopupMenus::all()) {
        for (const QString& item : popup.items) {
            // Empty entries are skipped here and in the next test, so they need neither a row nor
            // a binding.
            if (!item.isEmpty())
                bound.insert({Qt::Key_unknown, 0, item});
        }
    }
    EXPECT_EQ(driven, bound);
}

// Items are told apart by their full text, so 撤销 and 撤销(&U) need a binding each.
TEST(CommandMap, EveryPopupItemIsBoundExactlyOnce)
{
    for (const PopupMenu& popup : PopupMenus::all()) {
        for (const QString& item : popup.items) {
            if (item.isEmpty())
                continue;
            // Counted in full instead of stopping at the first match: 0 means the item does
            // nothing, and 2 means it is bound twice, which the sets above would hide.
            int bindings = 0;
            for (const Binding& binding : CommandMap::bindings())
                bindings += binding.trigger == Trigger::MenuItem(item) ? 1 : 0;
            EXPECT_EQ(bindings, 1) << qPrintable(item);
        }
    }
}

// The edit box's own Ctrl keys reach it only while no command takes them.
TEST(CommandMap, OtherKeysRunNothing)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Ctrl+Shift+N stands here although Ctrl+N is bound: an extra modifier must keep a binding
    // from matching. The same goes for A without Ctrl.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[]{{Qt::Key_A, none}, {Qt::Key_F7, none},
        {Qt::Key_Escape, none}, {Qt::Key_Return, none}, {Qt::Key_Z, ctrl}, {Qt::Key_Y, ctrl}, {Qt::Key_A, ctrl},
        {Qt::Key_X, ctrl}, {Qt::Key_C, ctrl}, {Qt::Key_V, ctrl}, {Qt::Key_N, ctrl | Qt::ShiftModifier},
        {Qt::Key_Home, ctrl}, {Qt::Key_End, ctrl}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(testing::Message() << "key " << key << " with modifiers " << modifiers.toInt());
        ProgramOnFakes app;
        prepareScene(app);
        // Taken from the scene with 乙 selected and text on the clipboard, so a stray cut, copy,
        // paste or select-all would show as a change.
        const auto before = screen(app);
        app.gui.pressKey(key, modifiers);
        // An empty list means nothing on screen moved: no text, selection, clipboard, dialog or
        // message.
        EXPECT_EQ(changes(before, screen(app)), std::vector<std::string>{});
    }
}

} // namespace
