/*
 * Checks loading and saving as the user meets them: which bytes reach the disk, which file becomes
 * the current one, what the title says, and what is left after a failure. The program runs on a
 * fake window and fake system services but works on real files in a private folder. Tests built on
 * StartedProgramTest begin with the window up; those on ProgramTest show it themselves, which lets
 * them set the command line first. Answers to dialogs and message boxes are queued before the
 * action that opens them.
 */
#include "RowName.h"
#include "platform/FormNames.h"
#include "tests/ProgramOnFakes.h"
#include "tests/support/FileTestSupport.h"
#include "tests/support/ScopedMount.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString errorTitle = QStringLiteral("错误");
const QString saveAsItem = QStringLiteral("另存为(&L)");

using DocumentTest = StartedProgramTest;

// Stops at the first zero byte, so contents with a zero inside go through rawBytes.
QByteArray bytesOf(const char* text)
{
    return QByteArray(text, qsizetype(std::char_traits<char>::length(text)));
}

// Takes the length from the array type and drops the closing zero. The nul-inside row has N = 8
// and keeps all 7 bytes, where bytesOf would keep the "a" alone.
template <qsizetype N>
QByteArray rawBytes(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

QByteArray randomBinary()
{
    // The fixed seed gives the same 4096 bytes on each run, so a failure can be repeated.
    std::mt19937 generator(20261215);
    QByteArray bytes(4096, '\0');
    for (char& byte : bytes)
        byte = char(generator() & 0xff);
    return bytes;
}

struct FileRow {
    const char* name;
    QByteArray bytes;
};

class RoundTrip : public DocumentTest, public ::testing::WithParamInterface<FileRow> {};

// Saving to another file proves the bytes were rebuilt from the edit box, not left in place.
TEST_P(RoundTrip, SavedUneditedGivesTheSameBytes)
{
    openFile("original.txt", GetParam().bytes);
    const QString copy = system.pathOf("copy.txt");
    gui.fileDialogAnswers.push_back(copy);

    gui.chooseMenuItem(saveAsItem);

    // Compared as hex, so that a failure shows the bytes even where they are not printable text.
    EXPECT_EQ(system.fileBytes(copy).toHex(' '), GetParam().bytes.toHex(' '));
    // Saving under another name moves the document to that file.
    EXPECT_EQ(program.document().currentFileName(), copy);
    EXPECT_FALSE(gui.isEditorModified());
}

// Bytes that are no valid text must survive as well. In the row with the lone lead, 0x20 and 0x7f
// lie outside the range of GBK's second bytes, and the last 0xc4 has no second byte at all.
INSTANTIATE_TEST_SUITE_P(
    Files, RoundTrip,
    ::testing::Values(FileRow{"empty", {}},
                      FileRow{"gbk-hanzi-crlf", rawBytes("\xc4\xe3\xba\xc3\r\n\xd6\xd0\xce\xc4")},
                      FileRow{"utf8-without-bom", bytesOf("你好\n中文")},
                      FileRow{"utf8-with-bom", bytesOf("\xef\xbb\xbf你好")},
                      FileRow{"nul-inside", rawBytes("a\0b\0\0\xc4\xe3")},
                      FileRow{"lone-cr", rawBytes("a\rb\r")},
                      FileRow{"mixed-line-ends", rawBytes("a\r\nb\nc\rd\n\r")},
                      FileRow{"euro-sign", rawBytes("\x80 5")},
                      FileRow{"gb18030-four-byte", rawBytes("\x95\x32\x82\x36")},
                      FileRow{"invalid-pairs-and-lone-lead-at-eof", rawBytes("\x81\x20\xff\xc4\x7f\xc4")},
                      FileRow{"invalid-trail-bytes", rawBytes("\xc4\xe3\x81\x30\xfe\xff\xa0\x7f")},
                      FileRow{"random-binary", randomBinary()}),
    rowName<FileRow>);

struct EditRow {
    const char* name;
    QByteArray original;
    QString typed;
    QByteArray saved;
};

// What is typed must be written in the encoding and with the mark the file had when it was opened.
class EditedSave : public DocumentTest, public ::testing::WithParamInterface<EditRow> {};

TEST_P(EditedSave, KeepsTheFileEncoding)
{
    const QString path = openFile("text.txt", GetParam().original);
    typeAtEnd(GetParam().typed);

    gui.pressKey(Qt::Key_F3);

    EXPECT_EQ(system.fileBytes(path).toHex(' '), GetParam().saved.toHex(' '));
    EXPECT_FALSE(gui.isEditorModified());
}

// Plain ASCII and an empty file are taken as GBK: "abc" plus two hanzi is saved as 3 + 4 = 7
// bytes, where UTF-8 would need 9. A character outside GBK takes the four-byte form of GB18030, so
// the emoji row ends with 1 + 4 = 5 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, EditedSave,
    ::testing::Values(
        EditRow{"gbk-gets-gbk", bytesOf("abc"), "你好", rawBytes("abc\xc4\xe3\xba\xc3")},
        EditRow{"crlf-kept", bytesOf("a\r\nb"), "c\r\n", bytesOf("a\r\nbc\r\n")},
        EditRow{"utf8-stays-utf8", bytesOf("café\n"), "中文", bytesOf("café\n中文")},
        EditRow{"bom-kept", bytesOf("\xef\xbb\xbf" "é"), "你", bytesOf("\xef\xbb\xbf" "é你")},
        EditRow{"emoji-in-gbk-as-gb18030", bytesOf("a"), "😀", rawBytes("a\x94\x39\xfc\x36")},
        EditRow{"rare-hanzi-in-gbk-as-gb18030", {}, "𠀀", rawBytes("\x95\x32\x82\x36")}),
    rowName<EditRow>);

// An empty file is a successful load: it gets its name and title like any other, and no message
// appears.
TEST_F(DocumentTest, LoadShowsTheFileAndItsPath)
{
    const QString path = openFile("empty.txt", {});

    EXPECT_TRUE(gui.editorText().isEmpty());
    EXPECT_EQ(program.document().currentFileName(), path);
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + path);
    EXPECT_FALSE(gui.isEditorModified());
    expectNoMessage();
}

// The edits are given up with the No before the load is tried, so a failure cannot bring the old
// text back. The old name must go too, or the next save would write over old.txt.
TEST_F(DocumentTest, FailedLoadLeavesAnEmptyUnnamedText)
{
    openFile("old.txt", bytesOf("old"));
    typeAtEnd("x");
    // Answers are used in the order of the boxes: No to saving, then Ok to the error.
    gui.messageBoxAnswers = {MessageBoxResult::No, MessageBoxResult::Ok};

    open(system.pathOf("missing.txt"));

    EXPECT_EQ(messages(), (std::vector<FakeGuiRuntime::ShownMessage>{
                              {"文件已经被修改，是否保存？", MessageBoxKinds::YesNoCancelQuestion, "询问"},
                              {"打开文件失败！\n文件不存在。", MessageBoxKinds::OkStop, errorTitle}}));
    EXPECT_TRUE(gui.editorText().isEmpty());
    EXPECT_EQ(program.document().currentFileName(), "");
    EXPECT_EQ(gui.windowTitle(), "Vantello");
    EXPECT_FALSE(gui.isEditorModified());
}

// One way to choose where a save goes. A path that is given but empty is different from no path
// given: the first asks for a name even when there is a current file, the second uses the current
// file.
struct TargetRow {
    const char* name;
    bool hasCurrentFile;
    PathGiven pathGiven;
    const char* givenName;  // in the private folder; "" for an empty path
    const char* dialogName; // the user's answer in the save dialog; nullptr when no dialog may run
    const char* writtenName;
};

class SaveTarget : public DocumentTest, public ::testing::WithParamInterface<TargetRow> {};

TEST_P(SaveTarget, WritesWhereItShould)
{
    const TargetRow& row = GetParam();
    if (row.hasCurrentFile)
        openFile("current.txt", bytesOf("old"));
    typeAtEnd("新");
    // An empty name stays an empty path and is not joined to the private folder.
    const QString given = *row.givenName ? system.pathOf(row.givenName) : QString();
    if (row.dialogName)
        gui.fileDialogAnswers.push_back(system.pathOf(row.dialogName));

    // Forgets dialogs run while the test was being set up, so the count below covers the save
    // alone.
    gui.fileDialogRuns.clear();

    EXPECT_EQ(program.document().SaveTextFile(given, row.pathGiven), SaveOutcome::Saved);

    const QString written = system.pathOf(row.writtenName);
    // The text is GBK in both cases, since the file was ASCII or there was none; the typed hanzi
    // is the two bytes d0 c2.
    EXPECT_EQ(system.fileBytes(written), row.hasCurrentFile ? bytesOf("old\xd0\xc2") : bytesOf("\xd0\xc2"));
    // One save is one write, with no second one to the former file.
    EXPECT_EQ(system.writes, 1);
    EXPECT_EQ(program.document().currentFileName(), written);
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + written);
    EXPECT_FALSE(gui.isEditorModified());
    if (row.dialogName) {
        ASSERT_EQ(gui.fileDialogRuns.size(), 1u);
        EXPECT_EQ(gui.fileDialogRuns[0].kind, FileDialogKind::Save);
        EXPECT_EQ(gui.fileDialogRuns[0].title, "请输入欲保存到的文本文件名：");
    } else {
        EXPECT_TRUE(gui.fileDialogRuns.empty());
    }
}

// In given-empty-path-asks current.txt is open, yet the text goes to c.txt, the dialog's answer,
// and that becomes the current file.
INSTANTIATE_TEST_SUITE_P(
    Rows, SaveTarget,
    ::testing::Values(TargetRow{"current-file-without-dialog", true, PathGiven::No, "", nullptr, "current.txt"},
                      TargetRow{"given-path-over-current-file", true, PathGiven::Yes, "b.txt", nullptr, "b.txt"},
                      TargetRow{"given-empty-path-asks", true, PathGiven::Yes, "", "c.txt", "c.txt"},
                      TargetRow{"no-current-file-asks", false, PathGiven::No, "", "d.txt", "d.txt"}),
    rowName<TargetRow>);

// The command-line file titles the window while CurrentFileName stays empty, so F3 asks.
TEST_F(ProgramTest, CancelledSaveDialogChangesNothing)
{
    const QString path = file("a.txt", "a");
    // Set before the window is shown, because the program takes up its arguments during the start.
    system.arguments = {path};
    gui.showWindow();
    typeAtEnd("draft");
    // An empty answer is the user cancelling the dialog.
    gui.fileDialogAnswers.push_back(std::nullopt);

    gui.pressKey(Qt::Key_F3);

    EXPECT_EQ(gui.fileDialogRuns.size(), 1u);
    // Cancelling must leave the file, the modified mark, the name and the title as they were, and
    // is no error to report.
    EXPECT_EQ(system.writes, 0);
    EXPECT_TRUE(gui.isEditorModified());
    EXPECT_EQ(program.document().currentFileName(), "");
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + path);
    EXPECT_EQ(messages(), std::vector<FakeGuiRuntime::ShownMessage>{});
}

// The text must stay modified after a failed save, or the close check would let it be lost.
TEST_F(DocumentTest, FailedSaveKeepsTheTextModified)
{
    const QString path = openFile("a.txt", bytesOf("old"));
    typeAtEnd("new");
    // The dialog has already named b.txt when the write fails, so the checks below show that the
    // name is taken over after a successful write and not before.
    gui.fileDialogAnswers.push_back(system.pathOf("b.txt"));
    gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);
    system.failNextWrite = FileError::DiskFull;

    gui.chooseMenuItem(saveAsItem);

    expectOnlyMessage("保存文件失败！", MessageBoxKinds::OkStop, errorTitle);
    EXPECT_TRUE(gui.isEditorModified());
    EXPECT_EQ(program.document().currentFileName(), path);
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + path);
}

// A real full disk: opening the file for writing first, as a plain rewrite does, would destroy it.
TEST_F(DocumentTest, DiskFullLeavesTheOldFileIntact)
{
    const QString folder = system.pathOf("small");
    ASSERT_TRUE(QDir().mkpath(folder));
    ScopedMount mount = ScopedMount::tmpfs(folder, "size=64k");
    // Mounting needs rights that not every machine grants, so the test is skipped there.
    if (!mount.isMounted())
        GTEST_SKIP() << "cannot mount a small filesystem: " << mount.failure();
    const QByteArray old = bytesOf("old text\r\n旧");
    // Written after the mount, which would hide anything put in the folder before it.
    system.putFile(folder + "/a.txt", old);
    open(folder + "/a.txt");
    // In GBK or UTF-8 this hanzi takes at least 2 bytes, so the new text needs 200000 or more, far
    // over the 65536 the small filesystem holds.
    typeAtEnd(QString(100000, QChar(u'新')));
    gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);

    gui.pressKey(Qt::Key_F3);

    expectOnlyMessage("保存文件失败！", MessageBoxKinds::OkStop, errorTitle);
    EXPECT_EQ(system.fileBytes(folder + "/a.txt"), old);
    // The failed save must also clean up after itself and leave no partial file beside the old
    // one.
    EXPECT_TRUE(leftoversOf(folder, "a.txt").isEmpty());
    EXPECT_TRUE(gui.isEditorModified());
}

enum class Shown { Opens, Fails };

// A path that Open may have to refuse, the room in the edit box, and the result expected. make
// runs inside the test, when the private folder exists.
struct OddFileRow {
    const char* name;
    // Makes the file in the private folder and returns the path the user picks.
    std::function<QString(FakeSystemServices&)> make;
    // Counted in bytes of the text as UTF-8, not in bytes of the file.
    qsizetype editorCapacity;
    Shown shown;
    // The second line of the message, when the file fails.
    QString reason;
};

void PrintTo(const OddFileRow& row, std::ostream* out)
{
    *out << row.name;
}

// 1073741824 bytes, so that in these rows the limit does not decide the result.
constexpr qsizetype ampleCapacity = qsizetype(1) << 30;

// Nothing ever writes to this pipe, so a plain blocking open for reading would wait without end.
QString makePipe(FakeSystemServices& system)
{
    const QString path = system.pathOf("pipe.txt");
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    return path;
}

std::function<QString(FakeSystemServices&)> fileHolding(QByteArray bytes)
{
    // Captures the bytes by value, since the function runs long after the argument is gone.
    return [bytes](FakeSystemServices& system) {
        const QString path = system.pathOf("big.txt");
        system.putFile(path, bytes);
        return path;
    };
}

// Has to stand above oddFiles, which copies it while both are being initialised from top to
// bottom.
const QString notRegular = QStringLiteral("这不是普通文件，而是管道、设备或套接字。");

// Links are followed, so a link to a pipe is refused like the pipe. The limit is inclusive and
// applies after conversion: 4 bytes of GBK become 6, which fit a box of 6 and fail in one of 5.
const OddFileRow oddFiles[] = {
    // A pipe once blocked the window for good, and /dev/zero was read until memory ran out.
    {"pipe", makePipe, ampleCapacity, Shown::Fails, notRegular},
    {"symlink-to-pipe",
     [](FakeSystemServices& system) {
         const QString link = system.pathOf("link.txt");
         EXPECT_EQ(::symlink(QFile::encodeName(makePipe(system)).constData(), QFile::encodeName(link).constData()), 0);
         return link;
     },
     ampleCapacity, Shown::Fails, notRegular},
    {"endless-device", [](FakeSystemServices&) { return QStringLiteral("/dev/zero"); }, ampleCapacity, Shown::Fails,
     notRegular},
    {"more-bytes-than-the-edit-box-holds", fileHolding("abcdefg"), 6, Shown::Fails,
     QStringLiteral("文件太大：文件有 7 字节，而编辑框最多容纳 6 字节。")},
    // iconv -f UTF-8 -t CP936 <<< "学习" → D1 A7 CF B0: four bytes, six as UTF-8.
    {"gbk-grows-past-the-edit-box", fileHolding(rawBytes("\xd1\xa7\xcf\xb0")), 5, Shown::Fails,
     QStringLiteral("文件太大：文件有 4 字节，转为 UTF-8 后有 6 字节，而编辑框最多容纳 5 字节。")},
    {"gbk-grows-to-fill-the-edit-box", fileHolding(rawBytes("\xd1\xa7\xcf\xb0")), 6, Shown::Opens, {}},
    // A lone 0x80 is the euro sign, three bytes as UTF-8.
    {"euro-signs-triple-past-the-edit-box", fileHolding(rawBytes("\x80\x80\x80")), 8, Shown::Fails,
     QStringLiteral("文件太大：文件有 3 字节，转为 UTF-8 后有 9 字节，而编辑框最多容纳 8 字节。")},
};

class OddFile : public ProgramTest, public ::testing::WithParamInterface<OddFileRow> {};

// Open accepts only a regular file that the edit box can hold; the window stays usable.
TEST_P(OddFile, OpenShowsOnlyWhatTheEditBoxCanHold)
{
    gui.showWindow();
    const QString old = file("old.txt", "old");
    open(old);
    const QString path = GetParam().make(system);
    // Lowered after old.txt is loaded, so that the limit is tested on the odd file alone.
    gui.editorCapacityBytes = GetParam().editorCapacity;
    if (GetParam().shown == Shown::Fails)
        gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);

    open(path);

    if (GetParam().shown == Shown::Opens) {
        EXPECT_EQ(program.document().currentFileName(), path);
        EXPECT_EQ(messages(), std::vector<FakeGuiRuntime::ShownMessage>{});
        // The rest is about a refused file.
        return;
    }
    expectOnlyMessage("打开文件失败！\n" + GetParam().reason, MessageBoxKinds::OkStop, errorTitle);
    // As with a missing file, the text and name of old.txt are gone after the failure.
    EXPECT_TRUE(gui.editorText().isEmpty());
    EXPECT_EQ(program.document().currentFileName(), "");
    EXPECT_EQ(gui.windowTitle(), "Vantello");
    EXPECT_FALSE(gui.isEditorModified());
    typeAtEnd("still usable");
    // With no current file F3 must ask for a name. Picking old.txt shows that typing and saving
    // still work after the refusal.
    gui.fileDialogAnswers.push_back(old);
    gui.pressKey(Qt::Key_F3);
    // The save dialog started in the folder, not on the file that failed.
    EXPECT_EQ(gui.fileDialogRuns.back().startFileName, "");
    EXPECT_EQ(system.fileBytes(old), "still usable");
}

INSTANTIATE_TEST_SUITE_P(Rows, OddFile, ::testing::ValuesIn(oddFiles), rowName<OddFileRow>);

struct CommandLineRow {
    const char* name;
    QByteArray bytes;
};

class CommandLineFile : public ProgramTest, public ::testing::WithParamInterface<CommandLineRow> {};

// A file from the command line is shown, titled and offered in the dialog, but does not become the
// current file. The first save therefore asks where to write and cannot replace it unasked.
TEST_P(CommandLineFile, ShownButNotYetTheDocumentsFile)
{
    const QString path = file("arg.txt", GetParam().bytes);
    system.arguments = {path};

    gui.showWindow();

    EXPECT_EQ(gui.windowTitle(), "Vantello - " + path);
    EXPECT_EQ(gui.dialogFileName(), path);
    EXPECT_EQ(program.document().currentFileName(), "");
    EXPECT_FALSE(gui.isEditorModified());
    EXPECT_EQ(messages(), std::vector<FakeGuiRuntime::ShownMessage>{});
    // The first save asks for a name, and keeps the file's encoding.
    gui.fileDialogAnswers.push_back(system.pathOf("saved.txt"));
    gui.pressKey(Qt::Key_F3);
    // The encoding found at the start must last until this save: the GBK row gives its 4 bytes
    // again, and the other row its mark and one hanzi, 3 + 3 bytes.
    EXPECT_EQ(system.fileBytes(system.pathOf("saved.txt")), GetParam().bytes);
    EXPECT_EQ(program.document().currentFileName(), system.pathOf("saved.txt"));
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandLineFile,
                         ::testing::Values(CommandLineRow{"gbk", rawBytes("\xc4\xe3\r\n")},
                                           CommandLineRow{"utf8-with-bom", bytesOf("\xef\xbb\xbf你")}),
                         rowName<CommandLineRow>);

} // namespace
