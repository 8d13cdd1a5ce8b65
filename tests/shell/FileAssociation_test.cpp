/*
 * Clicks the file-association button of the whole program, run on a fake window and fake system
 * services, and checks what the user is told, what is registered for txt files and what the
 * settings file remembers. A test first sets the fakes' file contents and failure switches, then
 * queues the message box answers, clicks, and reads back the recorded messages, fileTypeWrites and
 * settings bytes. Answers have to be queued before the click, because the question and the note
 * that follows it come up during that one call. The last test also covers the reload of the
 * command-line file after a successful registration.
 */
#include "document/GbkCodec.h"
#include "platform/FormNames.h"
#include "settings/SettingsFile.h"
#include "tests/ProgramOnFakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Answer = MessageBoxResult;

// Text, kind of box and title, in that order. The tests compare whole messages, so a change to one
// of the three fails them.
const FakeGuiRuntime::ShownMessage question{"真的要进行文件关联吗？", MessageBoxKinds::YesNoExclamation, "提示"};
const FakeGuiRuntime::ShownMessage succeeded{"文件成功关联！", MessageBoxKinds::OkInformation, "文件关联"};
const FakeGuiRuntime::ShownMessage alreadyDone{"文件已经关联！", MessageBoxKinds::Ok, "文件关联"};
const FakeGuiRuntime::ShownMessage failed{"文件关联失败！", MessageBoxKinds::OkStop, "错误"};

// The saved window height uses the same key under the section 窗口大小, so the section name is what
// keeps the two items apart.
const QString section = QStringLiteral("文件关联");
const QString key = QStringLiteral("现行状态");

// The program started with its button bar shown, so that 文件关联 can be clicked.
struct Editor : ProgramOnFakes {
    Editor()
    {
        gui.showWindow();
        showButtonBar();
    }

    // Clicks 文件关联 with the answers to the question and, for the note that follows, OK.
    void associate(Answer answer)
    {
        gui.messageBoxAnswers = {answer, Answer::Ok};
        gui.clickButton(Form::按钮5);
        // After No or Cancel no note is expected, so the queued OK would still be waiting and
        // could answer a later box.
        if (answer != Answer::Yes)
            gui.messageBoxAnswers.clear();
    }

    // Builds a new SettingsFile on the same fake services, so the answer comes from the file and
    // not from a field of the window.
    QString settingsItem() { return SettingsFile(system).readItem(section, key); }
};

// One click: the state of the fakes before it, the answer to the question, and what must be seen
// afterwards.
struct Row {
    const char* name;
    QByteArray settingsBefore;
    bool writeSucceeds;
    bool settingsWritable;
    Answer answer;
    std::vector<FakeGuiRuntime::ShownMessage> expectedMessages;
    // True when a write was attempted, even if it failed: the failing-write row has writeSucceeds
    // false and still expects one entry in fileTypeWrites.
    bool expectKeysWritten;
    // The text of 编辑框2, checked apart from the item in the file because the two can differ: with
    // an unwritable settings file the field becomes "1" while the item stays empty.
    QString expectedField;
    QString expectedItem;
};

TEST(FileAssociationTest, AsksOnceWritesTheKeysAndRemembersIt)
{
    const QByteArray associatedFile = GbkCodec::toGbk("[文件关联]\r\n现行状态=1\r\n");
    const QByteArray otherSectionsOnly = GbkCodec::toGbk("[窗口大小]\r\n现行状态=432\r\n");
    // An item that is present but empty counts as not associated, just like a missing one, so Yes
    // registers again and stores 1.
    const QByteArray itemEmptied = GbkCodec::toGbk("[文件关联]\r\n现行状态=\r\n");
    // The item 1 in the settings file is what leads to the already-done note; the question is
    // still asked first in that case. Without it, Yes leads to a write, and the item is stored
    // when that write succeeds and the settings can be written.
    const Row rows[] = {
        {"user-says-no", {}, true, true, Answer::No, {question}, false, "", ""},
        {"user-closes-the-question", {}, true, true, Answer::Cancel, {question}, false, "", ""},
        {"first-run", {}, true, true, Answer::Yes, {question, succeeded}, true, "1", "1"},
        {"second-run", associatedFile, true, true, Answer::Yes, {question, alreadyDone}, false, "1", "1"},
        {"settings-item-removed-by-hand", otherSectionsOnly, true, true, Answer::Yes, {question, succeeded}, true,
            "1", "1"},
        {"settings-item-emptied-by-hand", itemEmptied, true, true, Answer::Yes, {question, succeeded}, true, "1",
            "1"},
        {"failing-write-reported-and-not-remembered", {}, false, true, Answer::Yes, {question, failed}, true, "", ""},
        {"settings-file-not-writable", {}, true, false, Answer::Yes, {question, succeeded}, true, "1", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Editor editor;
        // Assigned after the constructor has shown the window and the bar, so it replaces whatever
        // the start left in the settings file.
        editor.system.settingsFile = row.settingsBefore;
        editor.system.fileTypeWriteSucceeds = row.writeSucceeds;
        editor.system.settingsWritable = row.settingsWritable;

        editor.associate(row.answer);

        EXPECT_EQ(editor.messages(), row.expectedMessages);
        // ASSERT rather than EXPECT, because element 0 is read next and would not exist if the
        // write were missing.
        ASSERT_EQ(editor.system.fileTypeWrites.size(), row.expectKeysWritten ? 1u : 0u);
        if (row.expectKeysWritten) {
            EXPECT_EQ(editor.system.fileTypeWrites[0].commandPath, "/opt/vantello/vantello");
            EXPECT_EQ(editor.system.fileTypeWrites[0].ext, "txt");
            EXPECT_EQ(editor.system.fileTypeWrites[0].iconPath, "/opt/vantello/vantello");
        }
        EXPECT_EQ(editor.gui.fieldText(Form::编辑框2), row.expectedField);
        editor.system.settingsWritable = true;
        EXPECT_EQ(editor.settingsItem(), row.expectedItem);
    }
}

// Compares the complete file, so the older section must keep its place and value and the new
// section must follow it.
TEST(FileAssociationTest, KeepsTheOtherSettings)
{
    Editor editor;
    editor.system.settingsFile = GbkCodec::toGbk("[窗口大小]\r\n现行状态=432\r\n");

    editor.associate(Answer::Yes);

    EXPECT_EQ(
        GbkCodec::fromGbk(editor.system.settingsFile), "[窗口大小]\r\n现行状态=432\r\n[文件关联]\r\n现行状态=1\r\n");
}

TEST(FileAssociationTest, FailedWriteIsTriedAgainOnTheNextClick)
{
    Editor editor;
    editor.system.fileTypeWriteSucceeds = false;
    editor.associate(Answer::Yes);

    editor.system.fileTypeWriteSucceeds = true;
    // Leaves just the second click's messages to compare. fileTypeWrites is not cleared, so its
    // expected size of 2 counts the failed attempt and the repeated one.
    editor.gui.shownMessages.clear();
    editor.associate(Answer::Yes);

    EXPECT_EQ(editor.system.fileTypeWrites.size(), 2u);
    EXPECT_EQ(editor.messages(), (std::vector{question, succeeded}));
    EXPECT_EQ(editor.settingsItem(), "1");
}

TEST(FileAssociationTest, CommandPathIsBuiltFromTheProgramsFolderAndName)
{
    Editor editor;
    // A folder with a space and a non-ASCII name: the path must arrive joined with "/" and with no
    // quotes or escapes added.
    editor.system.programDir = QStringLiteral("/home/李 雷/my tools");
    editor.system.programFile = QStringLiteral("ed");

    editor.associate(Answer::Yes);

    ASSERT_EQ(editor.system.fileTypeWrites.size(), 1u);
    EXPECT_EQ(editor.system.fileTypeWrites[0].commandPath, "/home/李 雷/my tools/ed");
    EXPECT_EQ(editor.system.fileTypeWrites[0].iconPath, "/home/李 雷/my tools/ed");
}

// One start of the program with a file whose contents change on disk before the button is clicked.
struct ReloadRow {
    const char* name;
    bool withCommandLineFile;
    bool userEdits;
    bool writeSucceeds;
    QString expectedText;
    // %1 stands for the full path of the opened file, filled in at the comparison.
    QString expectedTitle;
    bool expectModified;
};

TEST(FileAssociationTest, ShowsTheCommandLineFileAgainOnlyOverUnmodifiedText)
{
    const ReloadRow rows[] = {
        {"unmodified-text-replaced-by-the-file", true, false, true, "磁盘上的文字", "Vantello - %1", false},
        {"modified-text-not-replaced", true, true, true, "旧文字和我的修改", "Vantello - %1", true},
        {"no-command-line-file", false, false, true, "旧文字", "Vantello - %1", false},
        {"failing-write-leaves-the-text", true, false, false, "旧文字", "Vantello - %1", false},
    };
    for (const ReloadRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramOnFakes editor;
        const QString path = editor.file(QStringLiteral("说明 1.txt"), GbkCodec::toGbk(QStringLiteral("旧文字")));
        // Set before showWindow, so that the arguments are in place when the program starts up.
        if (row.withCommandLineFile)
            editor.system.arguments = {path};
        editor.gui.showWindow();
        // Without a command-line file, the same file is opened with F2.
        if (!row.withCommandLineFile)
            editor.open(path);
        editor.showButtonBar();
        // Changes the file behind the open editor, so the text afterwards tells whether it was
        // read again: 旧文字 means it was not.
        editor.system.putFile(path, GbkCodec::toGbk(QStringLiteral("磁盘上的文字")));
        if (row.userEdits) {
            // Puts the caret at the end with nothing selected, so typing appends. Offsets count
            // UTF-8 bytes: 旧文字 is three characters but ends at 9.
            editor.gui.select(editor.gui.editorText().size(), editor.gui.editorText().size());
            editor.gui.typeText(QStringLiteral("和我的修改"));
        }
        editor.system.fileTypeWriteSucceeds = row.writeSucceeds;
        editor.gui.messageBoxAnswers = {Answer::Yes, Answer::Ok};

        editor.gui.clickButton(Form::按钮5);

        EXPECT_EQ(editor.gui.editorString(), row.expectedText);
        EXPECT_EQ(editor.gui.windowTitle(), row.expectedTitle.arg(path));
        EXPECT_EQ(editor.gui.isEditorModified(), row.expectModified);
        if (row.withCommandLineFile) {
            EXPECT_EQ(editor.gui.dialogFileName(), path);
        }
    }
}

} // namespace
