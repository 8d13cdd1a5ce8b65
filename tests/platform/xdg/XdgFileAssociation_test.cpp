/*
 * Runs the file type association against real files in a temporary home and, where the tools are
 * installed, against the desktop's own programs. The fixture points HOME and the XDG variables at
 * that home before each test; the function under test then writes a desktop entry below the data
 * folder and a default into mimeapps.list below the config folder. Tests read both files back, ask
 * the desktop tools about them, or open a document and see which program was started.
 */
#include "platform/xdg/XdgFileAssociation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A file that is missing or cannot be opened reads as empty, so a check that some text is absent
// also passes when there is no file.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because the ASSERT macros leave a function with a plain return. A failure here ends
// only this function; the calling test is marked as failed but runs on.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A private home with its own XDG folders, so the tests never touch the user's association.
class XdgFileAssociationTest : public testing::Test {
protected:
    // The variables belong to the whole process, so they are set anew for each test, whose fixture
    // object brings its own m_home. Child processes started by run() inherit them.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    }

    // These paths come from m_home and not from the environment, so they stay the same when a test
    // changes the XDG variables.
    QString dataHome() const { return m_home.filePath("data"); }
    QString configHome() const { return m_home.filePath("config"); }
    QString entryPath() const { return dataHome() + "/applications/vantello.desktop"; }
    QString listPath() const { return configHome() + "/mimeapps.list"; }
    QString homePath(const QString& name) const { return m_home.filePath(name); }

    // Runs a desktop tool in the private home; its standard output, or nothing when it failed.
    static std::optional<QByteArray> run(
        const QString& program, const QStringList& arguments, const QMap<QString, QString>& extraEnvironment = {})
    {
        // A tool that cannot start, runs longer than 20 seconds, crashes or exits with a code
        // other than 0 adds a test failure and gives nullopt. That differs from an empty
        // QByteArray, so a failed tool is not mistaken for one that printed nothing.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = extraEnvironment.begin(); it != extraEnvironment.end(); ++it)
            environment.insert(it.key(), it.value());
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardOutput().toStdString()
                          << process.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return process.readAllStandardOutput();
    }

private:
    QTemporaryDir m_home;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test body itself.
#define REQUIRE_TOOL(tool)                                                                                             \
    if (QStandardPaths::findExecutable(tool).isEmpty())                                                                \
    GTEST_SKIP() << tool << " is not installed"

TEST_F(XdgFileAssociationTest, WritesAValidEntryAndTheDefaultKeepingOtherLines)
{
    put(listPath(),
        "# 我的设置\n[Default Applications]\nimage/png=viewer.desktop\n\n[Added "
        "Associations]\ntext/plain=gedit.desktop;\n");
    // xdg-mime passes over an entry whose program does not exist.
    const QString program = homePath("bin/vantello");
    put(program, "#!/bin/sh\n");
    // A file made by put() is not executable, so the right to run it has to be added.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);

    // The program's own path as the last argument asks for the theme icon: the entry then says
    // Icon=vantello and not a path.
    ASSERT_TRUE(writeXdgFileTypeAssociation(program, "txt", program));

    const QByteArray entry = contentsOf(entryPath());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains(("\nExec=" + program + " %f\n").toUtf8()));
    EXPECT_TRUE(entry.contains("\nIcon=vantello\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=text/plain;\n"));
    EXPECT_EQ(contentsOf(listPath()).toStdString(),
        "# 我的设置\n[Default Applications]\nimage/png=viewer.desktop\ntext/plain=vantello.desktop\n\n"
        "[Added Associations]\ntext/plain=gedit.desktop;\n");
    // Hidden files are listed too, so a temporary file left behind by the writing would show up
    // here.
    EXPECT_EQ(
        QDir(dataHome() + "/applications").entryList(QDir::Files | QDir::Hidden), QStringList{"vantello.desktop"});

    // The tools are asked for only now, so the checks of the file contents above run on machines
    // without them as well.
    REQUIRE_TOOL("desktop-file-validate");
    // Empty output is expected, so even a remark that leaves the exit code at 0 fails the test.
    EXPECT_EQ(run("desktop-file-validate", {entryPath()}), QByteArray());
    REQUIRE_TOOL("xdg-mime");
    EXPECT_EQ(run("xdg-mime", {"query", "default", "text/plain"}), QByteArray("vantello.desktop\n"));
}

TEST_F(XdgFileAssociationTest, IconIsAnImageFileOrTheThemeIcon)
{
    ASSERT_TRUE(writeXdgFileTypeAssociation("/usr/bin/vantello", "txt", "/usr/share/pixmaps/vantello.png"));
    EXPECT_TRUE(contentsOf(entryPath()).contains("\nIcon=/usr/share/pixmaps/vantello.png\n"));
}

TEST_F(XdgFileAssociationTest, FoldersDefaultToTheHomeFolder)
{
    struct Row {
        const char* name;
        QByteArray dataHome;
        QByteArray configHome;
    };
    // The null arrays of the first row leave both variables empty, which must count as not set.
    // The XDG base directory rules accept only absolute paths, so the second row's relative ones
    // must fall back to the home folder too.
    const Row rows[] = {{"unset", {}, {}}, {"relative-ignored", "data", "config"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qputenv("XDG_DATA_HOME", row.dataHome);
        qputenv("XDG_CONFIG_HOME", row.configHome);

        ASSERT_TRUE(writeXdgFileTypeAssociation("/usr/bin/vantello", "txt", "/usr/bin/vantello"));

        EXPECT_TRUE(QFile::exists(homePath(".local/share/applications/vantello.desktop")));
        EXPECT_TRUE(contentsOf(homePath(".config/mimeapps.list")).contains("text/plain=vantello.desktop"));
        // entryPath() still names the folder chosen in SetUp, which must stay unused now that the
        // variable no longer points to it.
        EXPECT_FALSE(QFile::exists(entryPath()));
    }
}

TEST_F(XdgFileAssociationTest, AnotherExtensionJoinsTheFirst)
{
    ASSERT_TRUE(writeXdgFileTypeAssociation("/usr/bin/vantello", "txt", "/usr/bin/vantello"));
    ASSERT_TRUE(writeXdgFileTypeAssociation("/usr/bin/vantello", "md", "/usr/bin/vantello"));
    // Repeating txt must neither list text/plain twice nor move it behind text/markdown, and md
    // before it must not have pushed txt out.
    ASSERT_TRUE(writeXdgFileTypeAssociation("/usr/bin/vantello", "txt", "/usr/bin/vantello"));

    EXPECT_TRUE(contentsOf(entryPath()).contains("\nMimeType=text/plain;text/markdown;\n"));
    EXPECT_EQ(contentsOf(listPath()),
        "[Default Applications]\ntext/plain=vantello.desktop\ntext/markdown=vantello.desktop\n");
}

TEST_F(XdgFileAssociationTest, FailuresAreReported)
{
    struct Row {
        const char* name;
        std::function<void()> arrange;
        QString ext;
    };
    // Each arrange step puts a file where a folder is needed, or a folder where a file is needed.
    // Such obstacles stop the writing even for a user whom permissions do not hold back, such as
    // root.
    const Row rows[] = {
        {"unknown-extension", [] {}, "xyzzy"},
        {"empty-extension", [] {}, ""},
        {"config-folder-is-a-file", [this] { put(configHome(), "not a folder"); }, "txt"},
        {"applications-folder-is-a-file", [this] { put(dataHome() + "/applications", "not a folder"); }, "txt"},
        {"mimeapps-list-is-a-folder", [this] { QDir().mkpath(listPath()); }, "txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row may leave either path as a folder or as a plain file. removeRecursively clears the
        // first kind and QFile::remove the second, so both are called before the next obstacle is
        // set up.
        QDir(dataHome()).removeRecursively();
        QDir(configHome()).removeRecursively();
        QFile::remove(dataHome());
        QFile::remove(configHome());
        row.arrange();

        EXPECT_FALSE(writeXdgFileTypeAssociation("/usr/bin/vantello", row.ext, "/usr/bin/vantello"));
        // If the entry itself cannot be written, the list must not name it as the default.
        EXPECT_FALSE(contentsOf(listPath()).contains("vantello.desktop"));
    }
}

// The desktop's two ways of opening a file, on a program path that needs no quotes and on ones that do.
// Debian 12's xdg-open takes the first word of Exec literally, so it can start only the unquoted form;
// GLib's gio follows the Desktop Entry Specification's quoting rules and starts every form.
TEST_F(XdgFileAssociationTest, DesktopOpensATextFileWithTheProgram)
{
    REQUIRE_TOOL("gio");
    REQUIRE_TOOL("xdg-open");
    struct Row {
        const char* name;
        QString folder;
        bool xdgOpenCanStartIt;
    };
    const Row rows[] = {
        {"plain-path", "bin", true},
        {"chinese-path", "程序", true},
        {"space-in-path", "my tools", false},
        {"shell-characters-in-path", "a'b\"c$d`e\\f;g", false},
    };
    const QString document = homePath("说明 文件.txt");
    put(document, QStringLiteral("这是一个文本文件。\nhello world\n").toUtf8());
    const QString marker = homePath("opened-with");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString program = homePath(row.folder + "/vantello");
        put(program, "#!/bin/sh\nprintf '%s' \"$*\" > \"$VANTELLO_MARKER\"\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(writeXdgFileTypeAssociation(program, "txt", program));

        struct Opener {
            const char* program;
            QStringList arguments;
            bool used;
        };
        // xdg-open looks up the MIME defaults only when it believes a display is there; the stand-in
        // program needs none.
        const Opener openers[] = {{"gio", {"open", document}, true}, {"xdg-open", {document}, row.xdgOpenCanStartIt}};
        for (const Opener& opener : openers) {
            if (!opener.used)
                continue;
            SCOPED_TRACE(opener.program);
            // Without this, the marker of the previous opener or row would end the wait at once
            // and pass for a new one.
            QFile::remove(marker);
            // The result can be dropped, since run() has already recorded a failure. The marker's
            // path travels through the environment, from the opener to the program it starts.
            run(opener.program, opener.arguments, {{"VANTELLO_MARKER", marker}, {"DISPLAY", ":99"}});
            QElapsedTimer waited;
            waited.start();
            // The opener may return before the program has run, so the marker is polled for up to
            // 10 seconds.
            while (!QFile::exists(marker) && waited.elapsed() < 10000)
                QThread::msleep(20);
            // The shell creates the marker when it sets up the redirection, before printf fills
            // it, so a file that has just appeared may still be empty.
            QThread::msleep(50);
            EXPECT_EQ(QString::fromUtf8(contentsOf(marker)), document);
        }
    }
}

} // namespace
