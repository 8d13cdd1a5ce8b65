#include "shell/FileAssociation.h"

#include "document/GbkCodec.h"
#include "document/Document.h"
#include "platform/FormNames.h"
#include "platform/fake/FakeGuiRuntime.h"
#include "platform/fake/FakeSystemServices.h"
#include "settings/SettingsFile.h"
#include "ui/FormLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Answer = MessageBoxResult;

const FakeGuiRuntime::ShownMessage question{"真的要进行文件关联吗？", MessageBoxKinds::YesNoExclamation, "提示"};
const FakeGuiRuntime::ShownMessage succeeded{"文件成功关联！", MessageBoxKinds::OkInformation, "文件关联"};
const FakeGuiRuntime::ShownMessage alreadyDone{"文件已经关联！", MessageBoxKinds::Ok, "文件关联"};
const FakeGuiRuntime::ShownMessage failed{"文件关联失败！", MessageBoxKinds::OkStop, "错误"};

const QString section = QStringLiteral("文件关联");
const QString key = QStringLiteral("现行状态");

// The design writes each box with its Win32 flags; a failure shows them so.
int designFlagsOf(MessageBoxKind kind)
{
    for (const MessageBoxKinds::DesignFlags& row : MessageBoxKinds::designFlags) {
        if (row.kind == kind)
            return row.win32Flags;
    }
    return -1;
}

std::vector<QString> describe(const std::vector<FakeGuiRuntime::ShownMessage>& messages)
{
    std::vector<QString> result;
    for (const auto& message : messages)
        result.push_back(QStringLiteral("%1|%2|%3").arg(message.text).arg(designFlagsOf(message.kind)).arg(message.title));
    return result;
}

struct Editor {
    FakeGuiRuntime gui{FormLayout::mainWindow()};
    FakeSystemServices system;
    PlatformServices platform{gui, system};
    Document document{platform};
    FileAssociation association{platform, document};

    QString settingsItem() { return SettingsFile(system).readItem(section, key); }
};

struct Row {
    const char* name;
    QByteArray settingsBefore;
    bool writeSucceeds;
    bool settingsWritable;
    std::vector<Answer> answers;
    std::vector<FakeGuiRuntime::ShownMessage> expectedMessages;
    bool expectKeysWritten;
    QString expectedField;
    QString expectedItem;
};

TEST(FileAssociationTest, AsksOnceWritesTheKeysAndRemembersIt)
{
    const QByteArray associatedFile = GbkCodec::toGbk("[文件关联]\r\n现行状态=1\r\n");
    const QByteArray otherSectionsOnly = GbkCodec::toGbk("[窗口大小]\r\n现行状态=432\r\n");
    const QByteArray itemEmptied = GbkCodec::toGbk("[文件关联]\r\n现行状态=\r\n");
    const Row rows[] = {
        {"user-says-no", {}, true, true, {Answer::No}, {question}, false, "", ""},
        {"user-closes-the-question", {}, true, true, {Answer::Cancel}, {question}, false, "", ""},
        {"first-run", {}, true, true, {Answer::Yes}, {question, succeeded}, true, "1", "1"},
        {"second-run", associatedFile, true, true, {Answer::Yes}, {question, alreadyDone}, false, "1", "1"},
        {"settings-item-removed-by-hand", otherSectionsOnly, true, true, {Answer::Yes}, {question, succeeded}, true,
            "1", "1"},
        {"settings-item-emptied-by-hand", itemEmptied, true, true, {Answer::Yes}, {question, succeeded}, true, "1",
            "1"},
        {"failing-write-reported-and-not-remembered", {}, false, true, {Answer::Yes}, {question, failed}, true, "", ""},
        {"settings-file-not-writable", {}, true, false, {Answer::Yes}, {question, succeeded}, true, "1", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Editor editor;
        editor.system.settingsFile = row.settingsBefore;
        editor.system.fileTypeWriteSucceeds = row.writeSucceeds;
        editor.system.settingsWritable = row.settingsWritable;
        editor.gui.messageBoxAnswers.assign(row.answers.begin(), row.answers.end());

        editor.association.AssociateTxtFiles();

        EXPECT_EQ(describe(editor.gui.shownMessages), describe(row.expectedMessages));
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

TEST(FileAssociationTest, KeepsTheOtherSettings)
{
    Editor editor;
    editor.system.settingsFile = GbkCodec::toGbk("[窗口大小]\r\n现行状态=432\r\n");
    editor.gui.messageBoxAnswers = {Answer::Yes};

    editor.association.AssociateTxtFiles();

    EXPECT_EQ(
        GbkCodec::fromGbk(editor.system.settingsFile), "[窗口大小]\r\n现行状态=432\r\n[文件关联]\r\n现行状态=1\r\n");
}

TEST(FileAssociationTest, FailedWriteIsTriedAgainOnTheNextClick)
{
    Editor editor;
    editor.system.fileTypeWriteSucceeds = false;
    editor.gui.messageBoxAnswers = {Answer::Yes};
    editor.association.AssociateTxtFiles();

    editor.system.fileTypeWriteSucceeds = true;
    editor.gui.messageBoxAnswers = {Answer::Yes};
    editor.gui.shownMessages.clear();
    editor.association.AssociateTxtFiles();

    EXPECT_EQ(editor.system.fileTypeWrites.size(), 2u);
    EXPECT_EQ(describe(editor.gui.shownMessages), describe({question, succeeded}));
    EXPECT_EQ(editor.settingsItem(), "1");
}

TEST(FileAssociationTest, CommandPathIsBuiltFromTheProgramsFolderAndName)
{
    Editor editor;
    editor.system.programDir = QStringLiteral("/home/李 雷/my tools");
    editor.system.programFile = QStringLiteral("ed");
    editor.gui.messageBoxAnswers = {Answer::Yes};

    editor.association.AssociateTxtFiles();

    ASSERT_EQ(editor.system.fileTypeWrites.size(), 1u);
    EXPECT_EQ(editor.system.fileTypeWrites[0].commandPath, "/home/李 雷/my tools/ed");
    EXPECT_EQ(editor.system.fileTypeWrites[0].iconPath, "/home/李 雷/my tools/ed");
}

struct ReloadRow {
    const char* name;
    bool withCommandLineFile;
    bool userEdits;
    bool writeSucceeds;
    QString expectedText;
    QString expectedTitle;
    bool expectModified;
};

TEST(FileAssociationTest, ShowsTheCommandLineFileAgainOnlyOverUnmodifiedText)
{
    const ReloadRow rows[] = {
        {"unmodified-text-replaced-by-the-file", true, false, true, "磁盘上的文字", "Vantello - %1", false},
        {"modified-text-not-replaced", true, true, true, "旧文字和我的修改", "Vantello - %1", true},
        {"no-command-line-file", false, false, true, "旧文字", "Vantello", false},
        {"failing-write-leaves-the-text", true, false, false, "旧文字", "Vantello - %1", false},
    };
    for (const ReloadRow& row : rows) {
        SCOPED_TRACE(row.name);
        Editor editor;
        const QString path = editor.system.pathOf(QStringLiteral("说明 1.txt"));
        editor.system.putFile(path, GbkCodec::toGbk(QStringLiteral("旧文字")));
        if (row.withCommandLineFile) {
            editor.system.arguments = {path};
            editor.document.ShowCommandLineFile(path);
        } else {
            editor.gui.beginEditorLoad(0);
            editor.gui.appendEditorText(QStringLiteral("旧文字").toUtf8());
            editor.gui.endEditorLoad();
        }
        editor.system.putFile(path, GbkCodec::toGbk(QStringLiteral("磁盘上的文字")));
        if (row.userEdits) {
            editor.gui.select(editor.gui.editorText().size(), editor.gui.editorText().size());
            editor.gui.typeText(QStringLiteral("和我的修改"));
        }
        editor.system.fileTypeWriteSucceeds = row.writeSucceeds;
        editor.gui.messageBoxAnswers = {Answer::Yes};

        editor.association.AssociateTxtFiles();

        EXPECT_EQ(editor.gui.editorString(), row.expectedText);
        EXPECT_EQ(editor.gui.windowTitle(), row.expectedTitle.arg(path));
        EXPECT_EQ(editor.gui.isEditorModified(), row.expectModified);
        if (row.withCommandLineFile) {
            EXPECT_EQ(editor.gui.dialogFileName(), path);
        }
    }
}

} // namespace
