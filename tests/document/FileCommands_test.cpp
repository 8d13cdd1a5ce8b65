/*
 * Drives the program from the outside, through keys, menu items, dropped files, window closing and
 * timer ticks, and checks that text is neither lost nor written to the wrong file. A test queues
 * the answers to message boxes and file dialogs first, because an action takes them while it runs;
 * then it triggers the action and compares editor text, file bytes, shown messages and the pending
 * timer. Autosave starts switched off, so tests of it press F3 or choose Save As before typing. No
 * test waits for real time: a tick is fired by hand and the clock is a value the test sets.
 */
#include "RowName.h"
#include "platform/FormNames.h"
#include "tests/ProgramOnFakes.h"

#include <QFile>
#include <sys/stat.h>

namespace {

const QString askText = QStringLiteral("文件已经被修改，是否保存？");
const QString askTitle = QStringLiteral("询问");
const QString saveFailed = QStringLiteral("保存文件失败！");
const QString saveAsItem = QStringLiteral("另存为(&L)");

using DocumentTest = StartedProgramTest;

// The ways of leaving the text on screen. The save prompt tests and the pending autosave tests
// both run through all four, so a new way belongs in both switches and both row lists.
enum class Command { New, Open, Close, DropFile };

// One path through the prompt. The two middle flags matter only when the answer is Yes; rows with
// No or Cancel leave them false.
struct PromptRow {
    const char* name;
    Command command;
    MessageBoxResult answer;
    bool dialogConfirmed;
    bool writeFails;
    // Expected result: true when the command was carried out, false when the draft must still be
    // on screen.
    bool goesOn;
};

// Joins the started program's fixture to a row parameter, so a TEST_P body can use gui, system and
// program directly along with GetParam().
class SavePrompt : public DocumentTest, public ::testing::WithParamInterface<PromptRow> {};

// An unnamed, modified draft; the prompt's answer, then the save dialog's, then the open dialog's.
TEST_P(SavePrompt, GoesOnOnlyWhenTheTextIsSavedOrDropped)
{
    const PromptRow& row = GetParam();
    // The draft has no file yet, so answering Yes has to go through the save dialog to get a name.
    typeAtEnd("草稿");
    const QString draft = system.pathOf("draft.txt");
    const QString other = file("other.txt", "other");
    gui.messageBoxAnswers.push_back(row.answer);
    // The save dialog's answer is queued only for Yes. With No that dialog is not run, and a
    // leftover answer would be taken by the open dialog, which would then see a cancel or the
    // draft's path.
    if (row.answer == MessageBoxResult::Yes)
        gui.fileDialogAnswers.push_back(row.dialogConfirmed ? std::optional(draft) : std::nullopt);
    // Queued for every command, though only an Open that gets past the prompt uses it.
    gui.fileDialogAnswers.push_back(other);
    // A failed write shows a second box after the question, so it needs an Ok of its own behind
    // the first answer.
    if (row.writeFails) {
        system.failNextWrite = FileError::PermissionDenied;
        gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);
    }

    // Each command leaves its own evidence of having gone on: an emptied editor, a new current
    // file, or a closed window.
    bool wentOn = false;
    switch (row.command) {
    case Command::New:
        gui.pressKey(Qt::Key_F1);
        wentOn = gui.editorText().isEmpty();
        break;
    case Command::Open:
        gui.pressKey(Qt::Key_F2);
        wentOn = program.document().currentFileName() == other;
        break;
    case Command::Close:
        wentOn = gui.closeWindow();
        break;
    case Command::DropFile:
        gui.dropFile(other);
        wentOn = program.document().currentFileName() == other && gui.editorString() == "other";
        break;
    }

    // Stops here if nothing was shown, since the lines below index the first message.
    ASSERT_FALSE(gui.shownMessages.empty());
    EXPECT_EQ(gui.shownMessages[0].text, askText);
    EXPECT_EQ(gui.shownMessages[0].kind, MessageBoxKinds::YesNoCancelQuestion);
    EXPECT_EQ(gui.shownMessages[0].title, askTitle);
    EXPECT_EQ(wentOn, row.goesOn);
    // A stopped command must leave both the text and its modified mark; without the mark a later
    // close would drop the draft unasked.
    if (!row.goesOn) {
        EXPECT_EQ(gui.editorString(), "草稿");
        EXPECT_TRUE(gui.isEditorModified());
    }
    // All three conditions are needed. In new-failed-save-stops the answer is Yes and the dialog
    // is confirmed, but the write fails, so saved is false and no bytes are expected.
    const bool saved = row.answer == MessageBoxResult::Yes && row.dialogConfirmed && !row.writeFails;
    // The four bytes are the two characters in GBK, two bytes each. A draft that was never written
    // is expected to read back as empty.
    EXPECT_EQ(system.fileBytes(draft), saved ? QByteArray("\xb2\xdd\xb8\xe5") : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SavePrompt,
    ::testing::Values(
        PromptRow{"new-cancel-stops", Command::New, MessageBoxResult::Cancel, false, false, false},
        PromptRow{"new-no-drops-the-edits", Command::New, MessageBoxResult::No, false, false, true},
        PromptRow{"new-yes-saves-then-goes-on", Command::New, MessageBoxResult::Yes, true, false, true},
        PromptRow{"new-yes-dialog-cancelled-stops", Command::New, MessageBoxResult::Yes, false, false, false},
        PromptRow{"new-failed-save-stops", Command::New, MessageBoxResult::Yes, true, true, false},
        PromptRow{"open-no-drops-the-edits", Command::Open, MessageBoxResult::No, false, false, true},
        PromptRow{"open-yes-dialog-cancelled-stops", Command::Open, MessageBoxResult::Yes, false, false, false},
        PromptRow{"open-failed-save-stops", Command::Open, MessageBoxResult::Yes, true, true, false},
        PromptRow{"close-cancel-stays", Command::Close, MessageBoxResult::Cancel, false, false, false},
        PromptRow{"close-no-closes", Command::Close, MessageBoxResult::No, false, false, true},
        PromptRow{"close-failed-save-stays", Command::Close, MessageBoxResult::Yes, true, true, false},
        PromptRow{"dropped-file-cancel-stops", Command::DropFile, MessageBoxResult::Cancel, false, false, false},
        PromptRow{"dropped-file-no-drops-the-edits", Command::DropFile, MessageBoxResult::No, false, false, true},
        PromptRow{"dropped-file-yes-saves-then-opens", Command::DropFile, MessageBoxResult::Yes, true, false, true},
        PromptRow{"dropped-file-failed-save-stops", Command::DropFile, MessageBoxResult::Yes, true, true, false}),
    rowName<PromptRow>);

TEST_F(DocumentTest, UnmodifiedTextGoesOnWithoutAsking)
{
    const QString path = openFile("a.txt", "text");

    gui.pressKey(Qt::Key_F1);

    expectNoMessage();
    EXPECT_TRUE(gui.editorText().isEmpty());
    EXPECT_EQ(program.document().currentFileName(), "");
    // New clears the document's file name but leaves the window title as it was.
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + path);
}

TEST_F(DocumentTest, OpenAsksForAnExistingFile)
{
    // The two bytes are GBK for the character expected in the editor, so this also checks that
    // opening decodes the file.
    const QString path = file("b.txt", "\xd6\xd0");
    gui.fileDialogAnswers.push_back(path);

    gui.pressKey(Qt::Key_F2);

    ASSERT_EQ(gui.fileDialogRuns.size(), 1u);
    EXPECT_EQ(gui.fileDialogRuns[0].kind, FileDialogKind::Open);
    EXPECT_EQ(gui.fileDialogRuns[0].title, "请输入欲打开的文本文件名：");
    EXPECT_EQ(gui.editorString(), "中");
    EXPECT_EQ(program.document().currentFileName(), path);
}

TEST_F(DocumentTest, SaveAsWritesTheChosenFile)
{
    const QString a = openFile("a.txt", "a");
    typeAtEnd("b");
    const QString b = system.pathOf("b.txt");
    gui.fileDialogAnswers.push_back(b);
    // Forgets dialogs run while the file was being opened, so the count below is that of Save As
    // alone.
    gui.fileDialogRuns.clear();

    gui.chooseMenuItem(saveAsItem);

    ASSERT_EQ(gui.fileDialogRuns.size(), 1u);
    EXPECT_EQ(gui.fileDialogRuns[0].kind, FileDialogKind::Save);
    EXPECT_EQ(gui.fileDialogRuns[0].title, "请输入欲另存到的文本文件名：");
    EXPECT_EQ(system.fileBytes(b), "ab");
    // Save As leaves the first file with its old bytes; the edit goes only to the new one, which
    // becomes the current file.
    EXPECT_EQ(system.fileBytes(a), "a");
    EXPECT_EQ(program.document().currentFileName(), b);
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + b);
}

// After the first Save, later edits are written about a second after typing pauses, without asking.
TEST_F(DocumentTest, AutosaveWritesTheEditsAfterAPause)
{
    const QString path = openFile("a.txt", "a");
    typeAtEnd("b");
    EXPECT_FALSE(gui.isTimerActive(Form::时钟2)) << "autosave is on only after the first save";
    gui.pressKey(Qt::Key_F3);

    typeAtEnd("c");
    // The wait is in milliseconds. Firing the timer below stands for that second passing.
    ASSERT_EQ(gui.pendingTimers.value(Form::时钟2), 1000);
    gui.fireTimer(Form::时钟2);

    EXPECT_EQ(system.fileBytes(path), "abc");
    EXPECT_FALSE(gui.isEditorModified());
    EXPECT_FALSE(gui.isTimerActive(Form::时钟2)) << "an idle editor runs no timer";
    EXPECT_TRUE(gui.closeWindow());
    expectNoMessage();
}

// Steady typing cannot put the write off for ever. An edit normally sets a wait of 1000 ms, but
// here the first unsaved edit is already 9700 ms old and only 300 ms are left, which puts the
// limit at 10000 ms from that first edit.
TEST_F(DocumentTest, AutosaveDeadlineFollowsTheClock)
{
    openFile("a.txt", "a");
    gui.pressKey(Qt::Key_F3);
    const QDateTime start = system.now;

    typeAtEnd("b");
    system.now = start.addMSecs(9700);
    typeAtEnd("c");

    EXPECT_EQ(gui.pendingTimers.value(Form::时钟2), 300);
}

// Save As cancelled still switches autosave on, for the file the text already belongs to.
TEST_F(DocumentTest, CancelledSaveAsStillSwitchesAutosaveOn)
{
    const QString path = openFile("a.txt", "a");
    // An empty optional is a cancelled dialog.
    gui.fileDialogAnswers.push_back(std::nullopt);
    gui.chooseMenuItem(saveAsItem);
    // Nothing has been written so far, so the write checked at the end can only come from the
    // tick.
    EXPECT_EQ(system.writes, 0);

    typeAtEnd("b");
    gui.fireTimer(Form::时钟2);

    EXPECT_EQ(system.fileBytes(path), "ab");
}

// The tick once wrote to the dialog's file name, which after New still named the last saved file.
TEST_F(DocumentTest, AutosaveNeverWritesAFileTheTextDoesNotBelongTo)
{
    openFile("a.txt", "a");
    const QString b = system.pathOf("b.txt");
    gui.fileDialogAnswers.push_back(b);
    gui.chooseMenuItem(saveAsItem);
    // From here the text belongs to no file, while the last save dialog still named b.txt.
    gui.pressKey(Qt::Key_F1);
    const int writes = system.writes;

    typeAtEnd("new text");
    // Fires the tick by hand to check the handler itself: even if it runs, it must find no file to
    // write to.
    gui.fireTimer(Form::时钟2);

    EXPECT_EQ(system.fileBytes(b), "a");
    EXPECT_EQ(system.writes, writes);
    EXPECT_FALSE(gui.isTimerActive(Form::时钟2));
    EXPECT_TRUE(gui.isEditorModified());
}

// The tick once rewrote the file every millisecond, edited or not.
TEST_F(DocumentTest, AutosaveWritesNothingWhileTheTextIsSaved)
{
    openFile("a.txt", "a");
    gui.pressKey(Qt::Key_F3);
    const int writes = system.writes;

    // No edit is waiting after the save, so the tick has nothing to do and must leave the write
    // count alone.
    gui.fireTimer(Form::时钟2);

    EXPECT_EQ(system.writes, writes);
    EXPECT_FALSE(gui.isTimerActive(Form::时钟2));
}

// A failed autosave keeps the text modified, says so once, and the close check still asks.
TEST_F(DocumentTest, FailedAutosaveLeavesTheCloseCheckToAsk)
{
    const QString path = openFile("a.txt", "a");
    gui.pressKey(Qt::Key_F3);

    typeAtEnd("b");
    // The failure is armed anew before each attempt, as it covers just the next write.
    system.failNextWrite = FileError::DiskFull;
    // One Ok is enough for two failed ticks, because the second failure is silent.
    gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);
    gui.fireTimer(Form::时钟2);
    typeAtEnd("c");
    EXPECT_EQ(gui.pendingTimers.value(Form::时钟2), 1000) << "retries after the usual wait";
    system.failNextWrite = FileError::DiskFull;
    gui.fireTimer(Form::时钟2);

    expectOnlyMessage(saveFailed, MessageBoxKinds::OkStop, "错误");
    EXPECT_TRUE(gui.isEditorModified());
    EXPECT_EQ(system.fileBytes(path), "a");

    // A write tried on the way out must fail as well, so the file keeps its old byte and closing
    // adds only the question.
    system.failNextWrite = FileError::DiskFull;
    gui.messageBoxAnswers.push_back(MessageBoxResult::Cancel);
    EXPECT_FALSE(gui.closeWindow());
    ASSERT_EQ(gui.shownMessages.size(), 2u);
    EXPECT_EQ(gui.shownMessages[1].text, askText);
    EXPECT_EQ(gui.editorString(), "abc");
    EXPECT_EQ(system.fileBytes(path), "a");
}

// Reads the permission bits from the file system itself. The mask drops the file type, so a
// regular file with mode 0100444 gives 0444.
mode_t modeOf(const QString& path)
{
    // Zeroed so that a failed stat returns 0 instead of garbage. EXPECT is used because ASSERT
    // can't return from a function with a result.
    struct stat status = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode)
{
    // ASSERT leaves only this helper; the calling test records the failure but runs on.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A read-only file was once replaced on F3 and by autosave, since the rename needs only the folder's
// permission. The save is refused, as Windows refuses it, and Save As to a new name still works.
TEST_F(DocumentTest, ReadOnlyFileIsNotReplaced)
{
    const QString path = file("notes.txt", "old");
    // The mode is set before the file is opened, which is why the test goes through the dialog
    // itself instead of using openFile.
    setMode(path, 0444);
    gui.fileDialogAnswers.push_back(path);
    gui.pressKey(Qt::Key_F2);
    typeAtEnd("new");
    gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);

    gui.pressKey(Qt::Key_F3);

    expectOnlyMessage(saveFailed, MessageBoxKinds::OkStop, "错误");
    EXPECT_TRUE(gui.isEditorModified());
    EXPECT_EQ(system.fileBytes(path), "old");
    // An unchanged mode together with the old bytes shows that the file was neither rewritten nor
    // swapped for a new one.
    EXPECT_EQ(modeOf(path), 0444u);

    const QString copy = system.pathOf("notes-copy.txt");
    gui.fileDialogAnswers.push_back(copy);
    gui.chooseMenuItem(saveAsItem);
    EXPECT_EQ(system.fileBytes(copy), "oldnew");
    EXPECT_EQ(program.document().currentFileName(), copy);
    EXPECT_FALSE(gui.isEditorModified());
}

TEST_F(DocumentTest, AutosaveLeavesAFileMadeReadOnly)
{
    const QString path = openFile("a.txt", "a");
    gui.pressKey(Qt::Key_F3);
    // The file turns read-only after a successful save, so the refusal has to come from a check
    // made at the time of writing, not at opening.
    setMode(path, 0444);

    typeAtEnd("b");
    gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);
    gui.fireTimer(Form::时钟2);

    expectOnlyMessage(saveFailed, MessageBoxKinds::OkStop, "错误");
    EXPECT_TRUE(gui.isEditorModified());
    EXPECT_EQ(system.fileBytes(path), "a");
    EXPECT_EQ(modeOf(path), 0444u);
}

// Two unrelated reasons for a save to fail: the file refuses the write, or the text can't be
// encoded. Each has its own message, and both must follow the one box rule.
enum class Failure { ReadOnlyFile, Big5CannotHold };

struct FailureRow {
    const char* name;
    Failure failure;
    // The autosave that typing started falls due while F3's box waits for its answer, or after it.
    bool autosaveDueUnderTheBox;
};

class OneBoxPerFailure : public DocumentTest, public ::testing::WithParamInterface<FailureRow> {};

// F3 pressed within a second of typing once showed its failure, and the autosave due in that second
// showed the same failure in a second box, stacked over the first or right after it.
TEST_P(OneBoxPerFailure, FThreeAndTheAutosaveDueWithItShowOneBox)
{
    const FailureRow& row = GetParam();
    QString path;
    QByteArray bytes;
    QString failureText = saveFailed;
    if (row.failure == Failure::ReadOnlyFile) {
        bytes = "a";
        path = openFile("a.txt", bytes);
        // This save must succeed to switch autosave on, so the file is made read-only only
        // afterwards.
        gui.pressKey(Qt::Key_F3);
        setMode(path, 0444);
    } else {
        // python3 -c 'print("中文".encode("cp950").hex())' → a4a4 a4e5
        bytes = "\xa4\xa4\xa4\xe5";
        path = openFile("big5.txt", bytes);
        // Four bytes are too few for detection to choose Big5, so the encoding is picked by hand.
        // The F3 after it writes the same two characters back and switches autosave on.
        gui.chooseMenuItem(QStringLiteral("以其他编码重新打开/Big5"));
        gui.pressKey(Qt::Key_F3);
        failureText = QStringLiteral("文本第 1 行第 3 个字符“们”无法用 Big5 编码保存。请先用“转换编码”改为 GBK 或 UTF-8，再保存。");
    }
    const QByteArray text = gui.editorText().toByteArray() + "们";
    typeAtEnd(QStringLiteral("们"));
    ASSERT_TRUE(gui.isTimerActive(Form::时钟2));
    // Fires the tick while F3's box is still open. No second answer is queued, as no second box
    // may appear.
    if (row.autosaveDueUnderTheBox)
        gui.whileNextMessageBoxOpen = [this] { gui.fireTimer(Form::时钟2); };
    gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);

    // The failed save must leave the timer running in both timings, or the edits would have no
    // further attempt.
    gui.pressKey(Qt::Key_F3);
    // An autosave that came under the box waited for the answer; it runs now, as one due later does.
    ASSERT_TRUE(gui.isTimerActive(Form::时钟2));
    gui.fireTimer(Form::时钟2);

    // Checked after F3 and the tick have both failed, so a box from each would show up here as two
    // messages.
    expectOnlyMessage(failureText, MessageBoxKinds::OkStop, "错误");
    EXPECT_EQ(gui.editorText(), text);
    EXPECT_TRUE(gui.isEditorModified());
    EXPECT_EQ(system.fileBytes(path), bytes);

    // F3 again is a new request, and the user hears how it went.
    gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);
    gui.pressKey(Qt::Key_F3);
    EXPECT_EQ(messages().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OneBoxPerFailure,
    ::testing::Values(FailureRow{"read-only-autosave-under-the-box", Failure::ReadOnlyFile, true},
                      FailureRow{"read-only-autosave-after-the-answer", Failure::ReadOnlyFile, false},
                      FailureRow{"big5-autosave-under-the-box", Failure::Big5CannotHold, true},
                      FailureRow{"big5-autosave-after-the-answer", Failure::Big5CannotHold, false}),
    rowName<FailureRow>);

struct PendingRow {
    const char* name;
    Command command;
};

// Unlike the prompt rows, the text here has a file and autosave is on, so leaving it needs no
// decision from the user.
class PendingAutosave : public DocumentTest, public ::testing::WithParamInterface<PendingRow> {};

// With autosave on, the edits it was about to write are written first, so nothing is asked.
TEST_P(PendingAutosave, IsWrittenBeforeTheTextIsLeft)
{
    const QString path = openFile("a.txt", "a");
    gui.pressKey(Qt::Key_F3);
    typeAtEnd("b");
    ASSERT_TRUE(gui.isTimerActive(Form::时钟2));
    // Clears earlier dialog runs so that the Open case counts only the one F2 brings up.
    gui.fileDialogRuns.clear();

    switch (GetParam().command) {
    case Command::New:
        gui.pressKey(Qt::Key_F1);
        EXPECT_TRUE(gui.editorText().isEmpty());
        break;
    case Command::Open:
        // The open dialog is cancelled and no other file replaces the text, yet the pending edit
        // must be on disk: it is written whether or not a file gets chosen.
        gui.fileDialogAnswers.push_back(std::nullopt);
        gui.pressKey(Qt::Key_F2);
        EXPECT_EQ(gui.fileDialogRuns.size(), 1u);
        break;
    case Command::Close:
        EXPECT_TRUE(gui.closeWindow());
        break;
    case Command::DropFile: {
        const QString other = file("other.txt", "other");
        gui.dropFile(other);
        EXPECT_EQ(program.document().currentFileName(), other);
        break;
    }
    }

    // Holds for every command: the edit reached its own file, the timer is off, and no question
    // was shown.
    EXPECT_EQ(system.fileBytes(path), "ab");
    EXPECT_FALSE(gui.isTimerActive(Form::时钟2));
    expectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(Rows, PendingAutosave,
                         ::testing::Values(PendingRow{"new", Command::New}, PendingRow{"open", Command::Open},
                                           PendingRow{"dropped-file", Command::DropFile},
                                           PendingRow{"close", Command::Close}),
                         rowName<PendingRow>);

// The answer is used only when modified is true; the unmodified row carries one just to fill the
// field.
struct QuitRow {
    const char* name;
    bool modified;
    MessageBoxResult answer;
    bool closes;
};

class QuitCommand : public DocumentTest, public ::testing::WithParamInterface<QuitRow> {};

// "退出" once asked and then left the window open whatever the answer.
TEST_P(QuitCommand, ClosesTheWindowWhenTheCheckAllows)
{
    if (GetParam().modified) {
        // The draft has no file, so autosave can't write it first and the question has to be
        // asked.
        typeAtEnd("draft");
        gui.messageBoxAnswers.push_back(GetParam().answer);
    }

    gui.chooseMenuItem(QStringLiteral("退出"));

    EXPECT_EQ(gui.closed, GetParam().closes);
    if (GetParam().closes) {
        // The window's own close check on the way out did not ask again.
        EXPECT_EQ(gui.shownMessages.size(), GetParam().modified ? 1u : 0u);
    } else {
        EXPECT_EQ(gui.editorString(), "draft");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, QuitCommand,
                         ::testing::Values(QuitRow{"unmodified-closes", false, MessageBoxResult::No, true},
                                           QuitRow{"no-closes", true, MessageBoxResult::No, true},
                                           QuitRow{"cancel-stays", true, MessageBoxResult::Cancel, false}),
                         rowName<QuitRow>);

} // namespace
