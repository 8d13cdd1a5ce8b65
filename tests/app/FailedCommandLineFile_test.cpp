#include "platform/FormNames.h"
#include "tests/ProgramOnFakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString errorTitle = QStringLiteral("错误");

// The ways a file reaches the window without the open dialog.
enum class Route { StartUp, Association, Dropped };

struct FailedFileRow {
    const char* name;
    // Makes what stands at the path and returns the path.
    std::function<QString(FakeSystemServices&)> make;
    qsizetype editorCapacity;
    QString reason;
    // Root reads a file whatever its mode; such a file is read with nobody's rights.
    bool readAsNobody = false;
};

// For root, a filesystem user id other than 0 drops the capabilities that pass over file permissions, on
// this thread, until it is set back.
class ReadingAsNobody {
public:
    explicit ReadingAsNobody(bool wanted)
        : m_active(wanted && ::geteuid() == 0)
    {
        if (m_active)
            ::setfsuid(65534);
    }
    ~ReadingAsNobody()
    {
        if (m_active)
            ::setfsuid(0);
    }
    ReadingAsNobody(const ReadingAsNobody&) = delete;
    ReadingAsNobody& operator=(const ReadingAsNobody&) = delete;

private:
    bool m_active;
};

std::function<QString(FakeSystemServices&)> fileHolding(QByteArray bytes)
{
    return [bytes](FakeSystemServices& system) {
        const QString path = system.pathOf(QStringLiteral("大文件.txt"));
        system.putFile(path, bytes);
        return path;
    };
}

constexpr qsizetype ampleCapacity = qsizetype(1) << 30;

const FailedFileRow failedFiles[] = {
    {"missing-file", [](FakeSystemServices& system) { return system.pathOf(QStringLiteral("不存在.txt")); },
     ampleCapacity, QStringLiteral("文件不存在。")},
    {"unreadable-file",
     [](FakeSystemServices& system) {
         const QString path = system.pathOf(QStringLiteral("secret.txt"));
         system.putFile(path, "secret");
         EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
         return path;
     },
     ampleCapacity, QStringLiteral("没有读取这个文件的权限。"), true},
    {"folder",
     [](FakeSystemServices& system) {
         const QString path = system.pathOf(QStringLiteral("文件夹"));
         EXPECT_TRUE(QDir().mkpath(path));
         return path;
     },
     ampleCapacity, QStringLiteral("这是一个文件夹，不是文件。")},
    {"pipe",
     [](FakeSystemServices& system) {
         const QString path = system.pathOf(QStringLiteral("pipe.txt"));
         EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
         return path;
     },
     ampleCapacity, QStringLiteral("这不是普通文件，而是管道、设备或套接字。")},
    {"device", [](FakeSystemServices&) { return QStringLiteral("/dev/zero"); }, ampleCapacity,
     QStringLiteral("这不是普通文件，而是管道、设备或套接字。")},
    // A regular file whose read fails at once: nothing is mapped at the address of its first byte.
    {"read-error", [](FakeSystemServices&) { return QStringLiteral("/proc/self/mem"); }, ampleCapacity,
     QStringLiteral("读取文件时出错。")},
    {"more-bytes-than-the-edit-box-holds", fileHolding("abcdefg"), 6,
     QStringLiteral("文件太大：文件有 7 字节，而编辑框最多容纳 6 字节。")},
    // iconv -f UTF-8 -t CP936 <<< "学习" → D1 A7 CF B0: four bytes, six as UTF-8.
    {"gbk-grows-past-the-edit-box", fileHolding("\xd1\xa7\xcf\xb0"), 5,
     QStringLiteral("文件太大：文件有 4 字节，转为 UTF-8 后有 6 字节，而编辑框最多容纳 5 字节。")},
    // Sparse, so it takes no room on the disk and is refused by its size before it is read. Both sizes
    // round to 1.07 GB, so they are given to the byte.
    {"a-byte-over-the-limit",
     [](FakeSystemServices& system) {
         const QString path = system.pathOf(QStringLiteral("sparse.txt"));
         QFile file(path);
         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
         EXPECT_TRUE(file.resize(ampleCapacity + 1));
         return path;
     },
     ampleCapacity, QStringLiteral("文件太大：文件有 1,073,741,825 字节，而编辑框最多容纳 1,073,741,824 字节。")},
};

const char* routeName(Route route)
{
    switch (route) {
    case Route::StartUp:
        return "start-up";
    case Route::Association:
        return "association";
    case Route::Dropped:
        return "dropped";
    }
    return "";
}

// The file once left its name in the title and the file dialog with no message, so one 是 to F3's
// overwrite question replaced a 1 GB novel with an empty text. A file given on the command line, shown
// again by the association or dropped on the window that cannot be shown is reported, and afterwards
// nothing names it: a save goes to it only if the user picks it again.
TEST(FailedCommandLineFile, IsReportedAndLeavesNoTraceOfItsPath)
{
    for (const FailedFileRow& row : failedFiles) {
        for (const Route route : {Route::StartUp, Route::Association, Route::Dropped}) {
            SCOPED_TRACE(std::string(row.name) + " " + routeName(route));
            ProgramOnFakes app;
            const QString path = row.make(app.system);
            const QFileInfo before(path);
            const FakeGuiRuntime::ShownMessage failure{"打开文件失败！\n" + row.reason, MessageBoxKinds::OkStop,
                                                       errorTitle};
            std::vector<FakeGuiRuntime::ShownMessage> expectedMessages{failure};

            if (route == Route::StartUp) {
                app.system.arguments = {path};
                app.gui.editorCapacityBytes = row.editorCapacity;
                app.gui.messageBoxAnswers = {MessageBoxResult::Ok};
                const ReadingAsNobody reading(row.readAsNobody);
                app.gui.showWindow();
            } else {
                // The user's own file is on screen first, and the file dialog names it.
                app.gui.showWindow();
                app.openFile(QStringLiteral("mine.txt"), "mine");
                app.gui.editorCapacityBytes = row.editorCapacity;
                if (route == Route::Association) {
                    app.system.arguments = {path};
                    app.showButtonBar();
                    app.gui.messageBoxAnswers = {MessageBoxResult::Yes, MessageBoxResult::Ok, MessageBoxResult::Ok};
                    const ReadingAsNobody reading(row.readAsNobody);
                    app.gui.clickButton(Form::按钮5);
                    expectedMessages = {{"真的要进行文件关联吗？", MessageBoxKinds::YesNoExclamation, "提示"},
                                        failure,
                                        {"文件成功关联！", MessageBoxKinds::OkInformation, "文件关联"}};
                } else {
                    app.gui.messageBoxAnswers = {MessageBoxResult::Ok};
                    const ReadingAsNobody reading(row.readAsNobody);
                    app.gui.dropFile(path);
                }
            }

            EXPECT_EQ(app.messages(), expectedMessages);
            EXPECT_EQ(app.gui.windowTitle().toStdString(), "Vantello");
            EXPECT_EQ(app.gui.dialogFileName().toStdString(), "");
            EXPECT_EQ(app.program.document().currentFileName().toStdString(), "");
            EXPECT_EQ(app.gui.editorString().toStdString(), "");

            // F3 asks where to save, starting in the file's folder on no name; the user cancels. That
            // switches autosave on, which then has no file to write.
            app.typeAtEnd(QStringLiteral("新的文字"));
            app.gui.fileDialogRuns.clear();
            app.gui.fileDialogAnswers.push_back(std::nullopt);
            app.gui.pressKey(Qt::Key_F3);
            ASSERT_EQ(app.gui.fileDialogRuns.size(), 1u);
            EXPECT_EQ(app.gui.fileDialogRuns[0].kind, FileDialogKind::Save);
            EXPECT_EQ(app.gui.fileDialogRuns[0].startFileName.toStdString(), "");
            EXPECT_EQ(app.gui.fileDialogRuns[0].startFolder.toStdString(), before.absolutePath().toStdString());
            app.typeAtEnd(QStringLiteral("更多"));
            app.gui.fireTimer(Form::时钟2);

            EXPECT_EQ(app.system.writes, 0);
            const QFileInfo after(path);
            EXPECT_EQ(after.exists(), before.exists());
            if (before.isFile()) {
                EXPECT_EQ(after.size(), before.size());
                EXPECT_EQ(after.lastModified(), before.lastModified());
            }
            EXPECT_TRUE(app.gui.isEditorModified());
        }
    }
}

} // namespace
