// The real files behind the recovery copies: a private folder, locks that tell a running program
// from one that is gone, and writes on a thread of their own.
#include "platform/posix/BackgroundWriter.h"
#include "platform/posix/FileLocking.h"
#include "platform/posix/StateFolder.h"

#include "tests/support/FileTestSupport.h"
#include "tests/support/ScopedMount.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Keeps the permission bits together with setuid, setgid and sticky, and drops the file type. When
// stat fails, the failure is recorded and the test carries on.
mode_t modeOf(const QString& path)
{
    struct stat status = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // The initialisers save the old state before the body overwrites it. m_had is needed because
    // qgetenv gives an empty array both for an unset variable and for one set to nothing, and the
    // destructor has to tell them apart.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object. The tests pass string
    // literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(StateFolder, MadePrivateWithEveryFolderAboveItThatWasMissing)
{
    QTemporaryDir home;
    // The fresh temporary folder has no "state" in it yet, so three levels have to be made.
    const ScopedEnvironment state("XDG_STATE_HOME", QFile::encodeName(home.filePath("state")));

    const QString folder = makeStateFolder(QStringLiteral("recovery"));

    EXPECT_EQ(folder, home.filePath("state/vantello/recovery"));
    for (const char* made : {"state", "state/vantello", "state/vantello/recovery"})
        EXPECT_EQ(modeOf(home.filePath(made)), 0700u) << made;
}

TEST(StateFolder, RelativeStateHomeIsIgnored)
{
    QTemporaryDir home;
    // The fallback is built from HOME, so pointing it at the temporary folder makes the result
    // predictable and leaves the user's own state folder alone.
    const ScopedEnvironment homeVariable("HOME", QFile::encodeName(home.path()));
    const ScopedEnvironment state("XDG_STATE_HOME", "relative/state");

    EXPECT_EQ(makeStateFolder(QStringLiteral("recovery")), home.filePath(".local/state/vantello/recovery"));
}

TEST(StateFolder, AFileInTheWayGivesNoFolder)
{
    QTemporaryDir home;
    // An ordinary file holds the name the folder needs, so the folder can be neither made nor
    // entered.
    writeFile(home.filePath("state"), "not a folder");
    const ScopedEnvironment state("XDG_STATE_HOME", QFile::encodeName(home.filePath("state")));

    EXPECT_EQ(makeStateFolder(QStringLiteral("recovery")), QString());
}

TEST(FileLocking, HeldByOneProcessUntilItIsGoneHoweverItEnds)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("a.lock");
    // The pipe puts the two processes in order: the parent's one-byte read returns only after the
    // child has tried to take the lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other window: it takes the lock and is then killed outright.
        const std::unique_ptr<FileLock> lock = tryLockFile(path);
        // A failed assertion in the child would not reach the parent's test result, so the child
        // sends its answer as a byte. The lock variable stays in scope across pause, which keeps
        // the lock held until the kill.
        const char answer = lock ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    EXPECT_EQ(tryLockFile(path), nullptr);
    EXPECT_EQ(modeOf(path), 0600u);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL runs no destructors, so only the kernel's cleanup can have released the lock. The
    // waitpid before this makes sure the child is gone, or the attempt could come too early.
    EXPECT_NE(tryLockFile(path), nullptr);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Classic fcntl record locks belong to the whole process and would let the second attempt through,
// so this demands a lock that also keeps two holders in one process apart. Destroying the first
// holder must release it.
TEST(FileLocking, TwoHoldersInOneProcessExcludeEachOther)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("a.lock");
    std::unique_ptr<FileLock> first = tryLockFile(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tryLockFile(path), nullptr);
    first.reset();
    EXPECT_NE(tryLockFile(path), nullptr);
}

// Runs the event loop until count reports arrived, or a generous time has passed.
void waitForReports(const std::vector<FileError>& reports, size_t count)
{
    // A timeout is not reported here. The caller's comparison of the collected reports fails
    // instead and shows which are missing.
    QElapsedTimer timer;
    timer.start();
    while (reports.size() < count && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// QCoreApplication refers to argc and argv for as long as it lives, so they are members declared
// before it: members are built in order and destroyed in reverse.
class BackgroundWriterTest : public testing::Test {
protected:
    int argc = 1;
    char name[16] = "platform_tests";
    char* argv[1] = {name};
    QCoreApplication application{argc, argv};
    QTemporaryDir folder;
};

TEST_F(BackgroundWriterTest, WritesInOrderPrivatelyAndReportsOnTheOwnersThread)
{
    const QString path = folder.filePath("copy");
    std::vector<FileError> reports;
    const Qt::HANDLE owner = QThread::currentThreadId();
    // Declared after reports, so that it is destroyed before the vector its callbacks refer to.
    BackgroundWriter writer;
    for (const char* text : {"first", "second", "third"}) {
        writer.writePrivateFile(path, text, [&](FileError error) {
            EXPECT_EQ(QThread::currentThreadId(), owner);
            reports.push_back(error);
        });
    }
    // Depending on timing, this removal meets no file or the one written directly by the next
    // line. Either way the queued write and the second removal come after it, so the file must be
    // gone at the end if requests keep their order.
    writer.removeFile(folder.filePath("gone"));
    writeFile(folder.filePath("gone"), "x");
    // The empty callback means that this write adds nothing to reports, so three are awaited
    // below.
    writer.writePrivateFile(folder.filePath("gone"), "back", {});
    writer.removeFile(folder.filePath("gone"));

    waitForReports(reports, 3);
    // The three reports say nothing about the requests queued after them. finish must return only
    // once those are done, or the check for "gone" could run too early.
    writer.finish();

    EXPECT_EQ(reports, (std::vector<FileError>{FileError::None, FileError::None, FileError::None}));
    EXPECT_EQ(contentsOf(path), "third");
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_FALSE(QFile::exists(folder.filePath("gone")));
}

// A copy is made while the user waits, so it goes into memory made ready beforehand, and the same
// memory serves the next copy once the writer has let go of it.
TEST_F(BackgroundWriterTest, APreparedBufferComesBackEmptyAndServesCopyAfterCopy)
{
    // 3 << 20 is 3145728 bytes, far more than the test appends, so neither append needs to
    // reallocate.
    constexpr qsizetype room = 3 << 20;
    BackgroundWriter writer;
    QByteArray buffer;
    bool ready = false;
    writer.prepareBuffer(room, [&](QByteArray prepared) {
        buffer = std::move(prepared);
        ready = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!ready && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(ready);
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_GE(buffer.capacity(), room);

    buffer.append("copy");
    // constData never detaches, whereas data() could copy a shared array and so change the very
    // address being compared.
    const char* const memory = buffer.constData();
    std::vector<FileError> reports;
    writer.writePrivateFile(folder.filePath("copy"), buffer, [&](FileError error) { reports.push_back(error); });
    waitForReports(reports, 1);

    EXPECT_EQ(reports, std::vector<FileError>{FileError::None});
    EXPECT_EQ(contentsOf(folder.filePath("copy")), "copy");
    // resize(0) keeps the allocation only while nobody else shares it. Had the writer still held a
    // reference after its report, this would move to new memory and the addresses below would
    // differ.
    buffer.resize(0);
    buffer.append("next copy");
    EXPECT_EQ(buffer.constData(), memory);
}

TEST_F(BackgroundWriterTest, AFullFileSystemIsReportedAndLeavesTheLastCopy)
{
    const QString mounted = folder.filePath("small");
    ASSERT_TRUE(QDir().mkpath(mounted));
    ScopedMount mount = ScopedMount::tmpfs(mounted, "size=64k");
    if (!mount.isMounted())
        GTEST_SKIP() << "mounting a tmpfs needs root (" << mount.failure() << ")";
    const QString path = mounted + "/copy";
    std::vector<FileError> reports;
    BackgroundWriter writer;
    writer.writePrivateFile(path, "small enough", [&](FileError error) { reports.push_back(error); });
    // 262144 bytes are four times what the 64 KiB mount holds, while the short text before them
    // fits.
    writer.writePrivateFile(path, QByteArray(256 * 1024, 'x'), [&](FileError error) { reports.push_back(error); });

    waitForReports(reports, 2);

    EXPECT_EQ(reports, (std::vector<FileError>{FileError::None, FileError::DiskFull}));
    EXPECT_EQ(contentsOf(path), "small enough");
    EXPECT_TRUE(leftoversOf(mounted, "copy").isEmpty());
}

} // namespace
