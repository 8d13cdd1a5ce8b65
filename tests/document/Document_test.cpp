#include "DocumentFixture.h"
#include "RowName.h"
#include "tests/platform/FileTestSupport.h"
#include "tests/platform/ScopedMount.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString errorTitle = QStringLiteral("错误");

QByteArray bytesOf(const char* text)
{
    return QByteArray(text, qsizetype(std::char_traits<char>::length(text)));
}

template <qsizetype N>
QByteArray rawBytes(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

QByteArray randomBinary()
{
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

    EXPECT_EQ(files.SaveTextFile(copy, PathGiven::Yes), SaveOutcome::Saved);

    EXPECT_EQ(system.fileBytes(copy).toHex(' '), GetParam().bytes.toHex(' '));
    EXPECT_EQ(files.currentFileName(), copy);
    EXPECT_FALSE(files.IsTextModified());
}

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

class EditedSave : public DocumentTest, public ::testing::WithParamInterface<EditRow> {};

TEST_P(EditedSave, KeepsTheFileEncoding)
{
    const QString path = openFile("text.txt", GetParam().original);
    typeAtEnd(GetParam().typed);

    EXPECT_EQ(files.SaveTextFile(QString(), PathGiven::No), SaveOutcome::Saved);

    EXPECT_EQ(system.fileBytes(path).toHex(' '), GetParam().saved.toHex(' '));
}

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

TEST_F(DocumentTest, LoadShowsTheFileAndItsPath)
{
    const QString path = openFile("empty.txt", {});

    EXPECT_TRUE(gui.editorText().isEmpty());
    EXPECT_EQ(files.currentFileName(), path);
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + path);
    EXPECT_FALSE(files.IsTextModified());
    expectNoMessage();
}

TEST_F(DocumentTest, FailedLoadLeavesAnEmptyUnnamedText)
{
    openFile("old.txt", bytesOf("old"));
    typeAtEnd("x");

    EXPECT_FALSE(files.LoadTextFile(system.pathOf("missing.txt")));

    expectOnlyMessage("打开文件失败！", MessageBoxKinds::OkStop, errorTitle);
    EXPECT_TRUE(gui.editorText().isEmpty());
    EXPECT_EQ(files.currentFileName(), "");
    EXPECT_EQ(gui.windowTitle(), "Vantello");
    EXPECT_FALSE(files.IsTextModified());
}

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
    const QString given = *row.givenName ? system.pathOf(row.givenName) : QString();
    if (row.dialogName)
        gui.fileDialogAnswers.push_back(system.pathOf(row.dialogName));

    EXPECT_EQ(files.SaveTextFile(given, row.pathGiven), SaveOutcome::Saved);

    const QString written = system.pathOf(row.writtenName);
    EXPECT_EQ(system.fileBytes(written), row.hasCurrentFile ? bytesOf("old\xd0\xc2") : bytesOf("\xd0\xc2"));
    EXPECT_EQ(system.writes, 1);
    EXPECT_EQ(files.currentFileName(), written);
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + written);
    EXPECT_FALSE(files.IsTextModified());
    if (row.dialogName) {
        ASSERT_EQ(gui.fileDialogRuns.size(), 1u);
        EXPECT_EQ(gui.fileDialogRuns[0].kind, FileDialogKind::Save);
        EXPECT_EQ(gui.fileDialogRuns[0].title, "请输入欲保存到的文本文件名：");
    } else {
        EXPECT_TRUE(gui.fileDialogRuns.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SaveTarget,
    ::testing::Values(TargetRow{"current-file-without-dialog", true, PathGiven::No, "", nullptr, "current.txt"},
                      TargetRow{"given-path-over-current-file", true, PathGiven::Yes, "b.txt", nullptr, "b.txt"},
                      TargetRow{"given-empty-path-asks", true, PathGiven::Yes, "", "c.txt", "c.txt"},
                      TargetRow{"no-current-file-asks", false, PathGiven::No, "", "d.txt", "d.txt"}),
    rowName<TargetRow>);

TEST_F(DocumentTest, CancelledSaveDialogChangesNothing)
{
    typeAtEnd("draft");
    gui.setWindowTitle("Vantello - /somewhere/a.txt");
    gui.fileDialogAnswers.push_back(std::nullopt);

    EXPECT_EQ(files.SaveTextFile(QString(), PathGiven::No), SaveOutcome::Cancelled);

    EXPECT_EQ(system.writes, 0);
    EXPECT_TRUE(files.IsTextModified());
    EXPECT_EQ(files.currentFileName(), "");
    EXPECT_EQ(gui.windowTitle(), "Vantello - /somewhere/a.txt");
    expectNoMessage();
}

// The text must stay modified after a failed save, or the close check would let it be lost.
TEST_F(DocumentTest, FailedSaveKeepsTheTextModified)
{
    const QString path = openFile("a.txt", bytesOf("old"));
    typeAtEnd("new");
    gui.fileDialogAnswers.push_back(system.pathOf("b.txt"));
    system.failNextWrite = FileError::DiskFull;

    EXPECT_EQ(files.SaveTextFile(QString(), PathGiven::Yes), SaveOutcome::Failed);

    expectOnlyMessage("保存文件失败！", MessageBoxKinds::OkStop, errorTitle);
    EXPECT_TRUE(files.IsTextModified());
    EXPECT_EQ(files.currentFileName(), path);
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + path);
}

// A real full disk: opening the file for writing first, as a plain rewrite does, would destroy it.
TEST_F(DocumentTest, DiskFullLeavesTheOldFileIntact)
{
    const QString folder = system.pathOf("small");
    ASSERT_TRUE(QDir().mkpath(folder));
    ScopedMount mount = ScopedMount::tmpfs(folder, "size=64k");
    if (!mount.isMounted())
        GTEST_SKIP() << "cannot mount a small filesystem: " << mount.failure();
    const QByteArray old = bytesOf("old text\r\n旧");
    system.putFile(folder + "/a.txt", old);
    ASSERT_TRUE(files.LoadTextFile(folder + "/a.txt"));
    typeAtEnd(QString(100000, QChar(u'新')));

    EXPECT_EQ(files.SaveTextFile(QString(), PathGiven::No), SaveOutcome::Failed);

    expectOnlyMessage("保存文件失败！", MessageBoxKinds::OkStop, errorTitle);
    EXPECT_EQ(system.fileBytes(folder + "/a.txt"), old);
    EXPECT_TRUE(leftoversOf(folder, "a.txt").isEmpty());
    EXPECT_TRUE(files.IsTextModified());
}

enum class Shown { Opens, Fails };

struct OddFileRow {
    const char* name;
    // Makes the file in the private folder and returns the path the user picks.
    std::function<QString(FakeSystemServices&)> make;
    qsizetype editorCapacity;
    Shown shown;
};

void PrintTo(const OddFileRow& row, std::ostream* out)
{
    *out << row.name;
}

constexpr qsizetype ampleCapacity = qsizetype(1) << 30;

QString makePipe(FakeSystemServices& system)
{
    const QString path = system.pathOf("pipe.txt");
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    return path;
}

std::function<QString(FakeSystemServices&)> fileHolding(QByteArray bytes)
{
    return [bytes](FakeSystemServices& system) {
        const QString path = system.pathOf("big.txt");
        system.putFile(path, bytes);
        return path;
    };
}

const OddFileRow oddFiles[] = {
    // A pipe once blocked the window for good, and /dev/zero was read until memory ran out.
    {"pipe", makePipe, ampleCapacity, Shown::Fails},
    {"symlink-to-pipe",
     [](FakeSystemServices& system) {
         const QString link = system.pathOf("link.txt");
         EXPECT_EQ(::symlink(QFile::encodeName(makePipe(system)).constData(), QFile::encodeName(link).constData()), 0);
         return link;
     },
     ampleCapacity, Shown::Fails},
    {"endless-device", [](FakeSystemServices&) { return QStringLiteral("/dev/zero"); }, ampleCapacity, Shown::Fails},
    {"more-bytes-than-the-edit-box-holds", fileHolding("abcdefg"), 6, Shown::Fails},
    // iconv -f UTF-8 -t CP936 <<< "学习" → D1 A7 CF B0: four bytes, six as UTF-8.
    {"gbk-grows-past-the-edit-box", fileHolding(rawBytes("\xd1\xa7\xcf\xb0")), 5, Shown::Fails},
    {"gbk-grows-to-fill-the-edit-box", fileHolding(rawBytes("\xd1\xa7\xcf\xb0")), 6, Shown::Opens},
    // A lone 0x80 is the euro sign, three bytes as UTF-8.
    {"euro-signs-triple-past-the-edit-box", fileHolding(rawBytes("\x80\x80\x80")), 8, Shown::Fails},
};

class OddFile : public DocumentTest, public ::testing::WithParamInterface<OddFileRow> {};

// Open accepts only a regular file that the edit box can hold; the window stays usable.
TEST_P(OddFile, OpenShowsOnlyWhatTheEditBoxCanHold)
{
    const QString old = openFile("old.txt", "old");
    const QString path = GetParam().make(system);
    gui.editorCapacityBytes = GetParam().editorCapacity;
    gui.fileDialogAnswers.push_back(path);

    commands.OpenDocument();

    if (GetParam().shown == Shown::Opens) {
        EXPECT_EQ(files.currentFileName(), path);
        expectNoMessage();
        return;
    }
    expectOnlyMessage("打开文件失败！", MessageBoxKinds::OkStop, errorTitle);
    EXPECT_TRUE(gui.editorText().isEmpty());
    EXPECT_EQ(files.currentFileName(), "");
    EXPECT_EQ(gui.windowTitle(), "Vantello");
    EXPECT_FALSE(files.IsTextModified());
    typeAtEnd("still usable");
    gui.fileDialogAnswers.push_back(old);
    EXPECT_EQ(files.SaveTextFile(QString(), PathGiven::No), SaveOutcome::Saved);
    EXPECT_EQ(system.fileBytes(old), "still usable");
}

// Given on the command line, such a file shows nothing and no message, as an unreadable one does.
TEST_P(OddFile, CommandLineShowsOnlyWhatTheEditBoxCanHold)
{
    const QString path = GetParam().make(system);
    gui.editorCapacityBytes = GetParam().editorCapacity;

    files.ShowCommandLineFile(path);

    EXPECT_EQ(gui.editorText().isEmpty(), GetParam().shown == Shown::Fails);
    EXPECT_EQ(gui.windowTitle(), "Vantello - " + path);
    EXPECT_EQ(gui.dialogFileName(), path);
    EXPECT_EQ(files.currentFileName(), "");
    EXPECT_FALSE(files.IsTextModified());
    expectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(Rows, OddFile, ::testing::ValuesIn(oddFiles), rowName<OddFileRow>);

struct CommandLineRow {
    const char* name;
    bool exists;
    QByteArray bytes;
};

class CommandLineFile : public DocumentTest, public ::testing::WithParamInterface<CommandLineRow> {};

TEST_P(CommandLineFile, ShownButNotYetTheDocumentsFile)
{
    const QString path = system.pathOf("arg.txt");
    if (GetParam().exists)
        system.putFile(path, GetParam().bytes);

    files.ShowCommandLineFile(path);

    EXPECT_EQ(gui.windowTitle(), "Vantello - " + path);
    EXPECT_EQ(gui.dialogFileName(), path);
    EXPECT_EQ(files.currentFileName(), "");
    EXPECT_FALSE(files.IsTextModified());
    expectNoMessage();
    // The first save asks for a name, and keeps the file's encoding.
    gui.fileDialogAnswers.push_back(system.pathOf("saved.txt"));
    EXPECT_EQ(files.SaveTextFile(QString(), PathGiven::No), SaveOutcome::Saved);
    EXPECT_EQ(system.fileBytes(system.pathOf("saved.txt")), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandLineFile,
                         ::testing::Values(CommandLineRow{"gbk", true, rawBytes("\xc4\xe3\r\n")},
                                           CommandLineRow{"utf8-with-bom", true, bytesOf("\xef\xbb\xbf你")},
                                           CommandLineRow{"unreadable-is-empty", false, {}}),
                         rowName<CommandLineRow>);

} // namespace
