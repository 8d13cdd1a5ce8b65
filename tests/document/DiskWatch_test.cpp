/*
 * Checks how the program reacts when another program changes or removes the file it has open. A
 * test opens a real file in a program that runs on a fake window and fake system services, alters
 * the file behind its back, and fires two timers by hand: 监视时钟, after which the program looks at
 * the file, and 时钟2, after which it autosaves. Answers to message boxes are queued before the step
 * that raises the question, because the box is answered inside that step. The checks then compare
 * the questions asked, the text shown and the bytes on disk.
 */
#include "RowName.h"
#include "document/RecoveryCopy.h"
#include "platform/FormNames.h"
#include "tests/ProgramOnFakes.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <ostream>

namespace {

// Boxes are compared by whole text, kind and title, so a change of wording in the program has to
// be made here too.
const QString askTitle = QStringLiteral("询问");
const QString reloadQuestion = QStringLiteral("文件已被其他程序修改。是否重新载入？\n选择“否”将保留当前文本。");
const QString overwriteQuestion = QStringLiteral("文件已被其他程序修改，是否覆盖？");
const QString resaveQuestion = QStringLiteral("文件已被删除或移走，是否重新保存？");
const QString savePrompt = QStringLiteral("文件已经被修改，是否保存？");

// Typing "+edit" after these 4 bytes gives the 9 bytes of edited.
const QByteArray ours = "ours";
const QByteArray edited = "ours+edit";
// Longer than ours: a change of size; the same-size change is the real-file test's.
const QByteArray theirs = "their new text";

// The order matters: OutsideChange uses the value as an index into the contents it expects on
// disk.
enum class Disk { Unchanged, Changed, Removed };

// otherProgram and fileNow work on m_path, so a test opens its file before it calls them. An
// ASSERT that fails inside a helper ends that helper, not the test that called it.
class DiskWatchTest : public StartedProgramTest {
protected:
    // The user's file, opened with F2 and saved with F3, so that autosave is on.
    void openAndSave()
    {
        m_path = openFile("a.txt", ours);
        gui.pressKey(Qt::Key_F3);
        // Saving unedited text has to leave the same bytes, or the later comparisons with ours
        // would start from the wrong file.
        ASSERT_EQ(system.fileBytes(m_path), ours);
    }

    // Another program acts on the file, and the watch reports it once the writes pause.
    void otherProgram(Disk disk)
    {
        if (disk == Disk::Changed)
            system.putFile(m_path, theirs);
        if (disk == Disk::Removed) {
            ASSERT_TRUE(QFile::remove(m_path));
        }
        // The report reads nothing yet; it starts the timer, and the program looks at the file
        // when that fires. Disk::Unchanged therefore plays a report with no change behind it, or
        // one whose change the test has already made.
        system.reportWatchedFileChange();
        ASSERT_TRUE(gui.isTimerActive(Form::监视时钟));
        gui.fireTimer(Form::监视时钟);
    }

    // The user switches back to the window, and the program looks at the file once that is done.
    void comeBackToTheWindow()
    {
        gui.activateWindow();
        EXPECT_TRUE(gui.isTimerActive(Form::监视时钟));
        gui.fireTimer(Form::监视时钟);
    }

    // The autosave delay passes; true when the file was written.
    bool autosaveFires()
    {
        // Counting from here leaves out the F3 save and earlier autosaves.
        const int writesBefore = system.writes;
        if (gui.isTimerActive(Form::时钟2))
            gui.fireTimer(Form::时钟2);
        // False covers two cases: the timer was not running, or it fired and nothing was written.
        return system.writes > writesBefore;
    }

    // A missing file gives nullopt, which keeps a removed file apart from an empty one.
    std::optional<QByteArray> fileNow() const
    {
        if (!QFile::exists(m_path))
            return std::nullopt;
        return system.fileBytes(m_path);
    }

    QString m_path;
};

// One case of OutsideChange. An optional question or answer that is set means the box must appear;
// an empty one means it must not. text, modified and autosaveWrites describe the state after the
// watch and one autosave, before F3 is pressed.
struct WatchRow {
    const char* name;
    bool edits;
    Disk disk;
    // The answer to the reload question, when it is asked.
    std::optional<MessageBoxResult> reloadAnswer;
    QByteArray text;
    bool modified;
    bool autosaveWrites;
    // What F3 asks next, if anything, and the answer.
    std::optional<QString> saveQuestion;
    // Queued only when saveQuestion is set; in the other rows its value has no effect.
    MessageBoxResult saveAnswer;
    std::optional<QByteArray> fileAfterSave;
};

// GoogleTest picks up this overload and prints the row's name in place of a dump of its bytes.
void PrintTo(const WatchRow& row, std::ostream* out)
{
    *out << row.name;
}

class OutsideChange : public DiskWatchTest, public ::testing::WithParamInterface<WatchRow> {};

// Takes a row through three stages: the watch notices the change, the autosave gets its chance to
// write, and F3 saves by hand. The first two must leave the other program's work alone unless the
// user agreed to more; F3 must ask before it replaces a changed file or brings back a removed one.
TEST_P(OutsideChange, IsReadOrKeptAndNeverWrittenOverUnasked)
{
    const WatchRow& row = GetParam();
    openAndSave();
    if (row.edits)
        typeAtEnd("+edit");
    if (row.reloadAnswer)
        gui.messageBoxAnswers.push_back(*row.reloadAnswer);

    otherProgram(row.disk);
    // Taken before the autosave and F3, so it holds what the watch alone asked.
    const std::vector<FakeGuiRuntime::ShownMessage> asked = messages();
    const bool written = autosaveFires();

    std::vector<FakeGuiRuntime::ShownMessage> expectedQuestions;
    if (row.reloadAnswer)
        expectedQuestions.push_back({reloadQuestion, MessageBoxKinds::YesNoExclamationDefaultNo, askTitle});
    EXPECT_EQ(asked, expectedQuestions);
    EXPECT_EQ(gui.editorText(), row.text);
    EXPECT_EQ(gui.isEditorModified(), row.modified);
    EXPECT_EQ(written, row.autosaveWrites);
    // The title keeps the path even in the rows where the file is gone.
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + m_path);
    // After an autosave the disk holds the edited text, which fileAfterSave covers below.
    // Otherwise the file must be just as the other program left it: ours, theirs or missing.
    if (!row.autosaveWrites) {
        const std::optional<QByteArray> left[] = {ours, theirs, std::nullopt};
        EXPECT_EQ(fileNow(), left[int(row.disk)]);
    }

    // Drops the reload question, so that the checks below see what F3 asks and nothing earlier.
    gui.shownMessages.clear();
    if (row.saveQuestion)
        gui.messageBoxAnswers.push_back(row.saveAnswer);
    gui.pressKey(Qt::Key_F3);

    if (row.saveQuestion)
        expectOnlyMessage(*row.saveQuestion, MessageBoxKinds::YesNoExclamation, askTitle);
    else
        expectNoMessage();
    EXPECT_EQ(fileNow(), row.fileAfterSave);
    // A missing file compares unequal to any text, so a declined resave leaves the text modified.
    // So does a declined overwrite, where the disk has theirs and the edit box has edited.
    const bool saved = fileNow() == gui.editorText().toByteArray();
    EXPECT_EQ(gui.isEditorModified(), !saved);
}

constexpr auto Yes = MessageBoxResult::Yes;
constexpr auto No = MessageBoxResult::No;

// To trace edited-changed-no-overwrite-declined: the file grows from 4 to 14 bytes, No keeps the
// 9-byte text, the autosave writes nothing, F3 asks about overwriting, and the second No leaves
// the 14 bytes on disk and the text modified.
INSTANTIATE_TEST_SUITE_P(
    Rows, OutsideChange,
    ::testing::Values(
        WatchRow{"unedited-unchanged", false, Disk::Unchanged, {}, ours, false, false, {}, Yes, ours},
        WatchRow{"unedited-changed-is-read-at-once", false, Disk::Changed, {}, theirs, false, false, {}, Yes, theirs},
        WatchRow{"unedited-removed-is-kept-modified", false, Disk::Removed, {}, ours, true, false, resaveQuestion, Yes,
                 ours},
        WatchRow{"unedited-removed-resave-declined", false, Disk::Removed, {}, ours, true, false, resaveQuestion, No,
                 std::nullopt},
        WatchRow{"edited-unchanged-autosaves", true, Disk::Unchanged, {}, edited, false, true, {}, Yes, edited},
        WatchRow{"edited-changed-yes-reads-theirs", true, Disk::Changed, Yes, theirs, false, false, {}, Yes, theirs},
        WatchRow{"edited-changed-no-keeps-ours", true, Disk::Changed, No, edited, true, false, overwriteQuestion, Yes,
                 edited},
        WatchRow{"edited-changed-no-overwrite-declined", true, Disk::Changed, No, edited, true, false,
                 overwriteQuestion, No, theirs},
        WatchRow{"edited-removed-is-kept", true, Disk::Removed, {}, edited, true, false, resaveQuestion, Yes, edited},
        WatchRow{"edited-removed-resave-declined", true, Disk::Removed, {}, edited, true, false, resaveQuestion, No,
                 std::nullopt}),
    rowName<WatchRow>);

// No watch report comes here, so the autosave is the first to meet the foreign bytes and must
// check the file before it writes.
TEST_F(DiskWatchTest, AutosaveThatFindsTheChangeFirstAsksAndWritesNothing)
{
    openAndSave();
    typeAtEnd("+edit");
    system.putFile(m_path, theirs);
    gui.messageBoxAnswers.push_back(MessageBoxResult::No);

    EXPECT_FALSE(autosaveFires());

    expectOnlyMessage(reloadQuestion, MessageBoxKinds::YesNoExclamationDefaultNo, askTitle);
    EXPECT_EQ(system.fileBytes(m_path), theirs);
    EXPECT_EQ(gui.editorText(), edited);
    EXPECT_TRUE(gui.isEditorModified());
}

// After a No the program has to remember which state of the file was refused. Forgetting it would
// repeat the question at each report, activation or autosave.
TEST_F(DiskWatchTest, EachStateOfTheFileIsAskedAboutOnce)
{
    openAndSave();
    typeAtEnd("+edit");
    gui.messageBoxAnswers.push_back(MessageBoxResult::No);
    otherProgram(Disk::Changed);
    ASSERT_EQ(messages().size(), 1u);

    // The same state again, however it is noticed: nothing more is asked, and nothing written.
    system.reportWatchedFileChange();
    gui.fireTimer(Form::监视时钟);
    comeBackToTheWindow();
    // Typing gives the autosave something new to write, and the earlier No must still hold it
    // back.
    typeAtEnd("!");
    EXPECT_FALSE(autosaveFires());
    EXPECT_EQ(messages().size(), 1u);

    // A newer state is a new change.
    gui.messageBoxAnswers.push_back(MessageBoxResult::No);
    // These 11 bytes differ in size from the 14 refused before, so the state counts as new.
    system.putFile(m_path, "newer still");
    system.reportWatchedFileChange();
    gui.fireTimer(Form::监视时钟);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(gui.editorText(), "ours+edit!");
}

// The change is noticed while the dialog is up, but the question must be put off, not lost, and
// the autosave must not write in the meantime.
TEST_F(DiskWatchTest, TheQuestionWaitsWhileAnotherDialogIsOpen)
{
    openAndSave();
    typeAtEnd("+edit");
    gui.dialogOpen = true;

    otherProgram(Disk::Changed);
    EXPECT_FALSE(autosaveFires());
    expectNoMessage();
    EXPECT_EQ(system.fileBytes(m_path), theirs);

    // Closing the dialog gives the window back, and then the question comes.
    gui.dialogOpen = false;
    // Queued after expectNoMessage has shown that nothing was asked while the dialog was open.
    gui.messageBoxAnswers.push_back(MessageBoxResult::Yes);
    comeBackToTheWindow();
    expectOnlyMessage(reloadQuestion, MessageBoxKinds::YesNoExclamationDefaultNo, askTitle);
    EXPECT_EQ(gui.editorText(), theirs);
}

// The question once opened while the user worked in another program, with 是 as its default: an
// Enter meant for that program read the file over the user's edits.
TEST_F(DiskWatchTest, TheQuestionWaitsForTheUserToComeBackAndKeepsTheTextByDefault)
{
    openAndSave();
    typeAtEnd("+edit");
    gui.deactivateWindow();

    otherProgram(Disk::Changed);
    // An autosave that falls due while the user is away must neither ask nor write.
    EXPECT_FALSE(autosaveFires());
    expectNoMessage();
    EXPECT_EQ(gui.editorText(), edited);
    EXPECT_EQ(system.fileBytes(m_path), theirs);

    gui.messageBoxAnswers.push_back(MessageBoxResult::No);
    comeBackToTheWindow();
    expectOnlyMessage(reloadQuestion, MessageBoxKinds::YesNoExclamationDefaultNo, askTitle);
    EXPECT_EQ(gui.editorText(), edited);
    EXPECT_TRUE(gui.isEditorModified());
}

// Watches miss changes on network file systems; coming back to the window finds them.
TEST_F(DiskWatchTest, ActivationFindsAChangeTheWatchMissed)
{
    openAndSave();
    // Leaving out reportWatchedFileChange plays the missed watch. The text has no edits, so it is
    // replaced without a question.
    system.putFile(m_path, theirs);

    comeBackToTheWindow();

    EXPECT_EQ(gui.editorText(), theirs);
    EXPECT_FALSE(gui.isEditorModified());
}

// The half-written "the" must not reach the edit box: both reports come before the timer fires,
// and the one reading that follows finds the finished text.
TEST_F(DiskWatchTest, ABurstOfWritesIsReadOnceItPauses)
{
    openAndSave();
    system.putFile(m_path, "the");
    system.reportWatchedFileChange();
    system.putFile(m_path, theirs);
    system.reportWatchedFileChange();

    EXPECT_EQ(gui.editorText(), ours);
    // An upper bound on the wait, so a shorter delay passes as well.
    EXPECT_LE(gui.pendingTimers.value(Form::监视时钟), 200);
    gui.fireTimer(Form::监视时钟);
    EXPECT_EQ(gui.editorText(), theirs);
}

// After a save the program must know the new state of the file as its own, or the watch's echo of
// that save would look like a foreign change.
TEST_F(DiskWatchTest, OwnSavesAreNeverAnotherProgramsChange)
{
    openAndSave();
    typeAtEnd("+edit");
    ASSERT_TRUE(autosaveFires());
    // inotify reports the program's own write too.
    system.reportWatchedFileChange();
    gui.fireTimer(Form::监视时钟);
    // The second echo meets unsaved typing. With clean text a mistaken reload would bring back the
    // same bytes unnoticed; with edits it would raise a question, which expectNoMessage catches.
    typeAtEnd("!");
    system.reportWatchedFileChange();
    gui.fireTimer(Form::监视时钟);
    comeBackToTheWindow();

    expectNoMessage();
    EXPECT_TRUE(autosaveFires());
    EXPECT_EQ(system.fileBytes(m_path), "ours+edit!");
    // The saves must not lose the watch; it still has to be on the same path.
    EXPECT_EQ(system.watchedPath, m_path);
}

// Each one's save is the other one's outside change.
TEST_F(DiskWatchTest, TwoWindowsOnOneFileEachReadTheOthersSave)
{
    openAndSave();
    // A second program with its own window and system services; the two share nothing but the file
    // on disk.
    ProgramOnFakes other;
    other.gui.showWindow();
    other.open(m_path);
    other.gui.pressKey(Qt::Key_F3);

    other.typeAtEnd("+theirs");
    other.gui.fireTimer(Form::时钟2);
    // The other window has already written the file, so what is left to play is the report and the
    // timer.
    otherProgram(Disk::Unchanged);
    EXPECT_EQ(gui.editorText(), "ours+theirs");

    typeAtEnd("+mine");
    ASSERT_TRUE(autosaveFires());
    other.system.reportWatchedFileChange();
    other.gui.fireTimer(Form::监视时钟);

    // Each window had no unsaved edits when the other one saved, so both read the new text without
    // asking.
    expectNoMessage();
    other.expectNoMessage();
    EXPECT_EQ(other.gui.editorText(), "ours+theirs+mine");
    EXPECT_FALSE(other.gui.isEditorModified());
}

// A reload and the place of the caret before and after it. Lines and columns count from 0, and
// caretAfter is an offset into the new text.
struct PlaceRow {
    const char* name;
    QByteArray before;
    // The caret as a line and a column, or at the very end.
    qsizetype caretLine;
    qsizetype caretColumn;
    bool caretAtEnd;
    QByteArray after;
    qsizetype caretAfter;
};

void PrintTo(const PlaceRow& row, std::ostream* out)
{
    *out << row.name;
}

class ReloadPlace : public DiskWatchTest, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(ReloadPlace, KeepsTheCaretsLineOrFollowsTheEnd)
{
    const PlaceRow& row = GetParam();
    m_path = openFile("log.txt", row.before);
    // Puts the caret at the end first, which is where the caretAtEnd row leaves it.
    gui.select(row.before.size(), row.before.size());
    if (!row.caretAtEnd) {
        gui.showEditorPlace({row.caretLine, row.caretColumn, 1, 0, false});
        ASSERT_EQ(gui.editorPlace().caretLine, row.caretLine);
    }

    system.putFile(m_path, row.after);
    system.reportWatchedFileChange();
    gui.fireTimer(Form::监视时钟);

    ASSERT_EQ(gui.editorText(), row.after);
    EXPECT_EQ(gui.caret(), row.caretAfter);
    if (!row.caretAtEnd) {
        EXPECT_EQ(gui.topLine, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReloadPlace,
    ::testing::Values(PlaceRow{"same-line-and-column", "a\nbb\ncc\n", 1, 1, false, "a\nBBBB\ncc\n", 3},
                      PlaceRow{"end-followed-as-the-log-grows", "one\ntwo\n", 0, 0, true, "one\ntwo\nthree\n", 14}),
    rowName<PlaceRow>);

// Answering Yes throws away the user's edits, so the recovery copy is the one place left to find
// them.
TEST_F(DiskWatchTest, DroppedTextStaysInTheRecoveryCopyUntilTheNextCleanSave)
{
    openAndSave();
    typeAtEnd("+edit");
    gui.messageBoxAnswers.push_back(MessageBoxResult::Yes);
    otherProgram(Disk::Changed);
    ASSERT_EQ(gui.editorText(), theirs);

    const QString folder = system.pathOf(QStringLiteral("state/vantello/recovery"));
    const QStringList copies = QDir(folder).entryList({QStringLiteral("*.copy")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const std::optional<RecoveryCopy> copy = RecoveryCopy::fromBytes(system.fileBytes(folder + '/' + copies[0]));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, edited);
    EXPECT_EQ(copy->filePath, m_path);

    gui.pressKey(Qt::Key_F3);
    // The copies are looked for again once the background work is done; checking sooner could
    // still find the old one.
    system.finishBackgroundWork();
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.copy")}, QDir::Files).isEmpty());
}

// The earlier No kept the text but gave no leave to overwrite. Closing must therefore ask twice,
// whether to save and then whether to overwrite, and a No to the second keeps the window open with
// the edits in it.
TEST_F(DiskWatchTest, ClosingAsksBeforeWritingOverAChangedFile)
{
    openAndSave();
    typeAtEnd("+edit");
    gui.messageBoxAnswers.push_back(MessageBoxResult::No);
    otherProgram(Disk::Changed);
    gui.shownMessages.clear();

    gui.messageBoxAnswers.push_back(MessageBoxResult::Yes);
    gui.messageBoxAnswers.push_back(MessageBoxResult::No);
    EXPECT_FALSE(gui.closeWindow());

    EXPECT_EQ(messages(), (std::vector<FakeGuiRuntime::ShownMessage>{
                              {savePrompt, MessageBoxKinds::YesNoCancelQuestion, askTitle},
                              {overwriteQuestion, MessageBoxKinds::YesNoExclamation, askTitle}}));
    EXPECT_EQ(system.fileBytes(m_path), theirs);
    EXPECT_EQ(gui.editorText(), edited);
}

} // namespace
