/*
 * Runs the whole program on fake GUI and system objects and checks how unsaved text is copied to a
 * recovery folder, offered again at the next start and removed once it is no longer needed. Scene
 * drives the program: what the start should see, such as copies, arguments and dialog answers, is
 * set up first, then start() shows the window, type() edits and pause() fires the recovery timer
 * by hand. No real time passes, since tests move the fake clock and release background work
 * themselves. Results are read back from the editor, the recorded messages and notes, and the
 * files in the recovery folder.
 */
#include "tests/ProgramOnFakes.h"
#include "document/RecoveryCopy.h"
#include "platform/FormNames.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
const QString question = QStringLiteral("发现上次未保存的文本，是否恢复？");

// The program on the fakes, with what it takes to leave, read and count recovery copies.
struct Scene {
    QString folder() const { return app.system.pathOf(QStringLiteral("state/vantello/recovery")); }

    // The copies this program or others left, by file name.
    QStringList copies() const
    {
        // The name filter leaves out other files in the folder, such as the .lock files, so the
        // size is the number of copies.
        return QDir(folder()).entryList({QStringLiteral("*.copy")}, QDir::Files);
    }

    // A copy left by a program that is gone, as if it had been killed.
    void leaveCopy(const QString& id, const QString& filePath, const QByteArray& text,
                   const QDateTime& savedAt = QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
                   TextEncoding encoding = TextEncoding::GBK)
    {
        // Copies are planted before the program starts, when the folder may not exist yet.
        QDir().mkpath(folder());
        QByteArray copy;
        // The text goes in as UTF-8 whatever the encoding is; the encoding only says how the file
        // is to be written when the user saves the restored text.
        RecoveryCopy::write(copy, filePath, encoding, savedAt, text);
        // No lock is taken for this id, which is what marks the copy as belonging to a program
        // that is gone.
        app.system.putFile(folder() + '/' + id + QStringLiteral(".copy"), copy);
    }

    // The recovery question is asked during this call, so answers, arguments and planted copies
    // must be in place before it.
    void start() { app.gui.showWindow(); }

    void type(const QString& text)
    {
        // An empty selection at the end makes the typed text append. Typing "a" and then "b" has
        // to give "ab", not replace anything.
        app.gui.select(app.gui.editorText().size(), app.gui.editorText().size());
        app.gui.typeText(text);
    }

    // Typing has paused long enough: the timer fires.
    void pause() { app.gui.fireTimer(Form::恢复时钟); }

    bool timerPending() const { return app.gui.pendingTimers.contains(Form::恢复时钟); }

    ProgramOnFakes app;
};

// Scene is a separate base so that tests can use its helpers directly and a table test can also
// build fresh scenes of its own.
class RecoveryTest : public ::testing::Test, public Scene {};

TEST_F(RecoveryTest, CopyIsWrittenAfterAPauseAndNothingRunsWhileIdle)
{
    start();
    EXPECT_FALSE(timerPending());
    type(QStringLiteral("未保存的字"));
    ASSERT_TRUE(timerPending());
    EXPECT_EQ(app.gui.pendingTimers.value(Form::恢复时钟), 2000);
    EXPECT_TRUE(copies().isEmpty());

    pause();

    // Must stop the test on failure, because first() below needs a non-empty list.
    ASSERT_EQ(copies().size(), 1);
    const std::optional<RecoveryCopy> copy
        = RecoveryCopy::fromBytes(app.system.fileBytes(folder() + '/' + copies().first()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, QStringLiteral("未保存的字").toUtf8());
    EXPECT_EQ(copy->filePath, QString());
    EXPECT_EQ(copy->savedAt, app.system.now);
    EXPECT_FALSE(timerPending());
}

TEST_F(RecoveryTest, SteadyTypingIsCopiedAtLeastEveryFifteenSeconds)
{
    start();
    std::vector<int> delays;
    for (int second = 0; second <= 16; second += 2) {
        // Only the clock moves here and the timer is never fired, so the first unsaved change
        // stays at second 0 and each key just sets the delay anew.
        app.system.now = app.system.now.addSecs(second == 0 ? 0 : 2);
        type(QStringLiteral("x"));
        delays.push_back(app.gui.pendingTimers.value(Form::恢复时钟));
    }
    // The delay is 2000 ms, cut to what is left of 15 seconds since the first uncopied change. At
    // second 12 there are 3000 ms left, so it is still 2000; at 14 only 1000 are left; at 16 the
    // limit has passed and the delay is 0, not negative.
    EXPECT_EQ(delays, (std::vector<int>{2000, 2000, 2000, 2000, 2000, 2000, 2000, 1000, 0}));
}

TEST_F(RecoveryTest, CopyGoesWhenTheTextNeedsNoneAndStaysOnCancel)
{
    struct Row {
        const char* name;
        std::function<void(Scene&)> act;
        bool copyKept;
    };
    const std::vector<Row> rows{
        {"saved-with-f3",
         [](Scene& t) {
             // The text has no file yet, so F3 asks for a name and takes this queued answer.
             t.app.gui.fileDialogAnswers.push_back(t.app.system.pathOf(QStringLiteral("saved.txt")));
             t.app.gui.pressKey(Qt::Key_F3);
         },
         false},
        {"new-after-no",
         [](Scene& t) {
             t.app.gui.messageBoxAnswers.push_back(MessageBoxResult::No);
             t.app.gui.pressKey(Qt::Key_F1);
         },
         false},
        {"open-after-no",
         [](Scene& t) {
             const QString other = t.app.system.pathOf(QStringLiteral("other.txt"));
             t.app.system.putFile(other, "other");
             t.app.gui.messageBoxAnswers.push_back(MessageBoxResult::No);
             t.app.gui.fileDialogAnswers.push_back(other);
             t.app.gui.pressKey(Qt::Key_F2);
         },
         false},
        {"closed-with-no",
         [](Scene& t) {
             t.app.gui.messageBoxAnswers.push_back(MessageBoxResult::No);
             EXPECT_TRUE(t.app.gui.closeWindow());
         },
         false},
        {"close-cancelled",
         [](Scene& t) {
             t.app.gui.messageBoxAnswers.push_back(MessageBoxResult::Cancel);
             EXPECT_FALSE(t.app.gui.closeWindow());
         },
         true},
        {"new-cancelled",
         [](Scene& t) {
             t.app.gui.messageBoxAnswers.push_back(MessageBoxResult::Cancel);
             t.app.gui.pressKey(Qt::Key_F1);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new program for each row keeps queued answers and editor state from reaching the next
        // one.
        Scene t;
        t.start();
        t.type(QStringLiteral("正文"));
        t.pause();
        ASSERT_EQ(t.copies().size(), 1);

        row.act(t);

        EXPECT_EQ(t.copies().size(), row.copyKept ? 1 : 0);
        // Holds for the cancelled rows too: the copy already matches the text, so there is nothing
        // left to write.
        EXPECT_EQ(t.timerPending(), false);
    }
}

TEST_F(RecoveryTest, YesBringsBackTheTextInsteadOfTheCommandLineFile)
{
    const QString cli = app.system.pathOf(QStringLiteral("cli.txt"));
    app.system.putFile(cli, "from the command line");
    app.system.arguments << cli;
    // A copy from before raw bytes had characters of their own holds the byte FF itself.
    leaveCopy(QStringLiteral("dead"), QString(), "\xe6\x81\xa2\xe5\xa4\x8d x\xff");
    app.gui.messageBoxAnswers.push_back(MessageBoxResult::Yes);

    start();

    ASSERT_EQ(app.gui.shownMessages.size(), 1u);
    EXPECT_EQ(app.gui.shownMessages[0].text, question);
    EXPECT_EQ(app.gui.shownMessages[0].kind, MessageBoxKinds::YesNoQuestion);
    EXPECT_EQ(app.gui.shownMessages[0].title, QStringLiteral("恢复"));
    // The lone byte FF is not valid UTF-8, so it arrives as the private character U+10FEFF,
    // encoded F4 8F BB BF.
    EXPECT_EQ(app.gui.editorText(), QByteArrayView("\xe6\x81\xa2\xe5\xa4\x8d x\xf4\x8f\xbb\xbf"));
    // The restored text is in no file of the user's, so it has to count as unsaved.
    EXPECT_TRUE(app.gui.isEditorModified());
    EXPECT_EQ(app.gui.windowTitle(), QStringLiteral("Vantello"));
    EXPECT_EQ(app.program.document().currentFileName(), QString());
    // This program's own copy now holds the text, and the old one is gone.
    ASSERT_EQ(copies().size(), 1);
    EXPECT_NE(copies().first(), QStringLiteral("dead.copy"));
}

TEST_F(RecoveryTest, NoDeletesTheCopyAndLoadsTheCommandLineFile)
{
    const QString cli = app.system.pathOf(QStringLiteral("cli.txt"));
    app.system.putFile(cli, "from the command line");
    app.system.arguments << cli;
    leaveCopy(QStringLiteral("dead"), QString(), "lost on purpose");
    app.gui.messageBoxAnswers.push_back(MessageBoxResult::No);

    start();

    EXPECT_EQ(app.gui.editorText(), QByteArrayView("from the command line"));
    EXPECT_EQ(app.gui.windowTitle(), QStringLiteral("Vantello - ") + cli);
    EXPECT_TRUE(copies().isEmpty());
    // The wider pattern also catches a lock file left beside the deleted copy.
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("dead*")}, QDir::Files).isEmpty());
}

TEST_F(RecoveryTest, TextOfAFileIsSavedBackToThatFileInItsEncoding)
{
    const QString notes = app.system.pathOf(QStringLiteral("笔记.txt"));
    app.system.putFile(notes, "old");
    leaveCopy(QStringLiteral("dead"), notes, QStringLiteral("中文").toUtf8());
    app.gui.messageBoxAnswers.push_back(MessageBoxResult::Yes);
    start();

    EXPECT_EQ(app.gui.windowTitle(), QStringLiteral("Vantello - ") + notes);
    EXPECT_EQ(app.program.document().currentFileName(), notes);
    EXPECT_EQ(app.gui.dialogFileName(), notes);

    app.gui.pressKey(Qt::Key_F3);

    // The path came back with the copy, so saving needs no dialog.
    EXPECT_TRUE(app.gui.fileDialogRuns.empty());
    // iconv -f UTF-8 -t CP936 <<< "中文" → D6 D0 CE C4
    EXPECT_EQ(app.system.fileBytes(notes), QByteArray("\xd6\xd0\xce\xc4"));
    EXPECT_FALSE(app.gui.isEditorModified());
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(RecoveryTest, OnlyCopiesOfProgramsThatAreGoneAreOfferedNewestFirst)
{
    leaveCopy(QStringLiteral("older"), QString(), "older", QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    leaveCopy(QStringLiteral("newer"), QString(), "newer", QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
    // The newest of the three, so it would be offered first if its lock were ignored.
    leaveCopy(QStringLiteral("running"), QString(), "running", QDateTime(QDate(2026, 12, 3), QTime(9, 0)));
    app.system.putFile(folder() + QStringLiteral("/broken.copy"), "not a copy at all");
    // Another window still runs and holds its lock.
    const std::unique_ptr<FileLock> live = app.system.tryLockFile(folder() + QStringLiteral("/running.lock"));
    ASSERT_TRUE(live);
    app.gui.messageBoxAnswers.push_back(MessageBoxResult::Yes);

    start();

    // One question only, although "older" could be offered as well; it stays in the folder for a
    // later start.
    ASSERT_EQ(app.gui.shownMessages.size(), 1u);
    EXPECT_EQ(app.gui.editorText(), QByteArrayView("newer"));
    const QStringList left = copies();
    EXPECT_TRUE(left.contains(QStringLiteral("older.copy")));
    EXPECT_TRUE(left.contains(QStringLiteral("running.copy")));
    EXPECT_TRUE(left.contains(QStringLiteral("broken.copy")));
    EXPECT_FALSE(left.contains(QStringLiteral("newer.copy")));
}

TEST_F(RecoveryTest, NothingToOfferAsksNothing)
{
    start();
    EXPECT_TRUE(app.gui.shownMessages.empty());
    EXPECT_EQ(app.gui.windowTitle(), QStringLiteral("Vantello"));
}

TEST_F(RecoveryTest, FailedCopiesAreNotedOnceAndTriedAgainLater)
{
    start();
    // Affects a single write, so it is set again before the second attempt and the third one
    // succeeds.
    app.system.failNextBackgroundWrite = FileError::DiskFull;
    type(QStringLiteral("a"));
    pause();
    ASSERT_EQ(app.gui.shownNotes.size(), 1u);
    EXPECT_EQ(app.gui.shownNotes[0].title, QStringLiteral("恢复"));
    EXPECT_TRUE(app.gui.shownMessages.empty());

    app.system.failNextBackgroundWrite = FileError::DiskFull;
    type(QStringLiteral("b"));
    pause();
    EXPECT_EQ(app.gui.shownNotes.size(), 1u);

    type(QStringLiteral("c"));
    pause();
    ASSERT_EQ(copies().size(), 1);
    // Writing a recovery copy is not saving, so the text stays modified.
    EXPECT_TRUE(app.gui.isEditorModified());
}

TEST_F(RecoveryTest, NoStateFolderIsNotedOnceAndEditingGoesOn)
{
    app.system.stateFolderUsable = false;
    start();
    type(QStringLiteral("a"));
    pause();
    type(QStringLiteral("b"));
    pause();
    EXPECT_EQ(app.gui.shownNotes.size(), 1u);
    EXPECT_EQ(app.gui.editorText(), QByteArrayView("ab"));
}

TEST_F(RecoveryTest, AWriteUnderWayIsFollowedByOneWithTheLatestText)
{
    start();
    app.system.holdBackgroundWork = true;
    type(QStringLiteral("a"));
    pause();
    type(QStringLiteral("b"));
    // The first write is still held, so this pause must not start a second one beside it.
    pause();
    EXPECT_EQ(app.system.backgroundWrites, 0);

    app.system.runHeldBackgroundWork();
    // Finishing the first write, which holds only "a", sets the timer again because the text has
    // changed since.
    ASSERT_TRUE(timerPending());
    pause();
    app.system.runHeldBackgroundWork();

    EXPECT_EQ(app.system.backgroundWrites, 2);
    const std::optional<RecoveryCopy> copy
        = RecoveryCopy::fromBytes(app.system.fileBytes(folder() + '/' + copies().first()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, QByteArray("ab"));
}
} // namespace

namespace {
// Each copy goes into the buffer the one before it used; a shorter text must not keep the old tail.
TEST_F(RecoveryTest, ACopyAfterTheTextShrankHoldsOnlyTheShorterText)
{
    start();
    type(QStringLiteral("很长的一段未保存的文字"));
    pause();
    // Positions count UTF-8 bytes: the first character takes 3, so the selection covers the other
    // ten. The text shrinks from 33 bytes to 6.
    app.gui.select(3, app.gui.editorText().size());
    app.gui.typeText(QStringLiteral("短"));
    pause();

    const std::optional<RecoveryCopy> copy
        = RecoveryCopy::fromBytes(app.system.fileBytes(folder() + '/' + copies().first()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, QStringLiteral("很短").toUtf8());
}
} // namespace
