/*
 * Runs the safe save on tmpfs mounts that really refuse writes, with no injected faults. The
 * read-only and full mounts must leave the old bytes alone, both for a file with one name and for
 * one with a second hard link, since the save handles these differently. In the third case a
 * writable file is bind-mounted into a read-only folder, and the new bytes must arrive. Mounting
 * needs root, so the tests skip when the first mount fails.
 */
#include "platform/posix/SafeFileWriter.h"

#include "tests/support/FileTestSupport.h"
#include "tests/support/ScopedMount.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// The NUL in the middle exposes code that treats the contents as a C string.
const QByteArray oldBytes = QByteArrayLiteral("old text\r\n\0 kept through every failure");
const QByteArray newBytes = QByteArrayLiteral("new text\n");

enum class Links { One, Two };

const struct {
    const char* name;
    Links links;
} linkRows[] = {{"single-name", Links::One}, {"hard-linked", Links::Two}};

// Real file systems that refuse a write: a read-only mount and a full one.
class SafeFileWriterMountTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp also keeps gtest from running the test body.
        ASSERT_TRUE(m_dir.isValid());
        // Backups may go to the shared temporary folder, so the name must be this test's own.
        m_name = QFileInfo(m_dir.path()).fileName() + ".txt";
    }

    QString makeFolder(const QString& name) const
    {
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(name));
        return m_dir.filePath(name);
    }

    QString secondName(const QString& path) const { return path + ".link"; }

    // Returns void because the ASSERT macros can only be used in a function that does.
    void createFile(const QString& path, Links links) const
    {
        writeFile(path, oldBytes);
        if (links == Links::Two) {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                             QFile::encodeName(secondName(path)).constData()),
                      0);
        }
    }

    // Both names are read, because a save that replaced the file by a rename would change one name
    // and leave the other on the old inode.
    void expectOldBytesKept(const QString& path, Links links) const
    {
        EXPECT_EQ(contentsOf(path), oldBytes);
        if (links == Links::Two) {
            EXPECT_EQ(contentsOf(secondName(path)), oldBytes);
        }
        expectNoLeftovers(QFileInfo(path).path(), m_name);
    }

    QTemporaryDir m_dir;
    QString m_name;
};

TEST_F(SafeFileWriterMountTest, ReadOnlyFileSystemKeepsOldFile)
{
    for (const auto& row : linkRows) {
        SCOPED_TRACE(row.name);
        const QString folder = makeFolder(row.name);
        // Mounted before the file is created, so that the file lies on the tmpfs; a later mount
        // would hide it.
        ScopedMount mount = ScopedMount::tmpfs(folder);
        if (!mount.isMounted())
            GTEST_SKIP() << "mounting a tmpfs needs root (" << mount.failure() << ")";
        const QString path = folder + '/' + m_name;
        createFile(path, row.links);
        // Comes after the file is created, which a read-only file system would refuse.
        ASSERT_TRUE(mount.remountReadOnly());

        EXPECT_EQ(writeFileSafely(path, newBytes), FileError::PermissionDenied);

        expectOldBytesKept(path, row.links);
    }
}

TEST_F(SafeFileWriterMountTest, FullDiskKeepsOldFile)
{
    // 2 << 20 is 2097152 bytes, twice the size of the mount, so the new text could not fit even on
    // an empty one.
    const QByteArray twoMegabytes(2 << 20, 'x');
    for (const auto& row : linkRows) {
        SCOPED_TRACE(row.name);
        const QString folder = makeFolder(row.name);
        ScopedMount mount = ScopedMount::tmpfs(folder, "size=1m");
        if (!mount.isMounted())
            GTEST_SKIP() << "mounting a tmpfs needs root (" << mount.failure() << ")";
        const QString path = folder + '/' + m_name;
        createFile(path, row.links);

        EXPECT_EQ(writeFileSafely(path, twoMegabytes), FileError::DiskFull);

        expectOldBytesKept(path, row.links);
    }
}

// A file bind-mounted into a read-only folder, as containers do with configuration files: no
// temporary file can be created next to it, but the file itself takes writes.
TEST_F(SafeFileWriterMountTest, ReadOnlyFolderWithWritableFileIsWrittenInPlace)
{
    const QString writableFolder = makeFolder("writable");
    const QString shownFolder = makeFolder("shown");
    ScopedMount writable = ScopedMount::tmpfs(writableFolder);
    if (!writable.isMounted())
        GTEST_SKIP() << "mounting a tmpfs needs root (" << writable.failure() << ")";
    ScopedMount shown = ScopedMount::tmpfs(shownFolder);
    ASSERT_TRUE(shown.isMounted()) << shown.failure();
    const QString source = writableFolder + '/' + m_name;
    const QString path = shownFolder + '/' + m_name;
    writeFile(source, oldBytes);
    // A file can only be bind-mounted over an existing file, so this one is made while the folder
    // still accepts it.
    writeFile(path, "placeholder");
    ASSERT_TRUE(shown.remountReadOnly());
    const QByteArray sourceName = QFile::encodeName(source);
    // The bound file keeps the flags of the mount it comes from, so path takes writes although the
    // folder around it is read-only.
    ScopedMount file(sourceName.constData(), path, nullptr, MS_BIND, nullptr);
    ASSERT_TRUE(file.isMounted()) << file.failure();

    EXPECT_EQ(writeFileSafely(path, newBytes), FileError::None);

    EXPECT_EQ(contentsOf(path), newBytes);
    // Both paths lead to one inode, so the source shows the new bytes only if the save wrote into
    // the file itself.
    EXPECT_EQ(contentsOf(source), newBytes);
    expectNoLeftovers(shownFolder, m_name);
}

} // namespace
