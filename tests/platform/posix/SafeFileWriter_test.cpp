/*
 * Puts the safe save through injected faults and real file arrangements, and checks the error, the
 * bytes and the leftover files that come out. A table row changes entries in a set of file system
 * calls, which the test then hands to the save. A file with one name is normally replaced by
 * renaming a temporary file over it, and one with a second name is written in place after a
 * backup, so each route has its own table. Further tests cover failed restores, bytes that arrive
 * in pieces, ownership and modes, symlinks, and targets that must be refused.
 */
#include "platform/posix/SafeFileWriter.h"

#include "FaultInjection.h"
#include "tests/support/FileTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The old text is longer than the new, so a save that forgets to cut the file short shows.
const QByteArray oldBytes = QByteArrayLiteral("old text, longer than the new\r\n\0 and a NUL");
// Nine bytes, so a write limit of 4 needs writes of 4, 4 and 1, and the piece test cuts three
// pieces of three. The high bytes are not valid UTF-8, so a detour through text would change them.
const QByteArray newBytes = QByteArrayLiteral("new \xc4\xe3\xba\xc3\n");

// Identifies the file as it was before the save. The save opens descriptors of its own whose
// numbers a test cannot know, so faults find their target by inode.
struct SavedFile {
    ino_t inode;
    QByteArray folder;

    // The capture copies the inode, so the filter stays valid after this object is gone.
    // RestoreCutsGrownFileBack depends on that, as it takes the filter from a temporary.
    DescriptorFilter itself() const
    {
        return [inode = inode](int fd) { return inodeOf(fd) == inode; };
    }
    // Passes temporary files and backups, but also an open folder, and a descriptor that fstat
    // cannot read, for which inodeOf gives 0.
    DescriptorFilter others() const
    {
        return [inode = inode](int fd) { return inodeOf(fd) != inode; };
    }
};

// Kept apart from the error because the two do not go together in every case: when the folder's
// fsync fails after the rename, the save reports Io with the new bytes in place.
enum class Outcome { OldKept, NewWritten };

struct FaultRow {
    const char* name;
    // Runs before the save starts. It is given the saved file so that a row can aim at its inode
    // or its folder.
    std::function<void(FileSystemCalls&, const SavedFile&)> inject;
    FileError expected;
    Outcome outcome;
};

// gtest finds this function by argument-dependent lookup; without it, a failing row would be
// printed as raw bytes.
void PrintTo(const FaultRow& row, std::ostream* out)
{
    *out << row.name;
}

// gtest accepts only letters, digits and underscores in these names, so "write-no-space" becomes
// "write_no_space". Names must also be unique within one table.
std::string rowName(const testing::TestParamInfo<FaultRow>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class SafeFileWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Backups may go to the shared temporary folder, so the name must be this test's own.
        m_name = QFileInfo(m_dir.path()).fileName() + ".txt";
        m_path = m_dir.filePath(m_name);
        writeFile(m_path, oldBytes);
    }

    // Looks the file up afresh on each call. A save that replaces the file gives the path a new
    // inode, so take this before the save to aim at the old file.
    SavedFile savedFile() const
    {
        struct stat status = {};
        EXPECT_EQ(::stat(QFile::encodeName(m_path).constData(), &status), 0);
        // The folder is kept in the file system's encoding, because open filters compare it with
        // the raw path bytes given to open.
        return {status.st_ino, QFile::encodeName(m_dir.path())};
    }

    // The leading :: reaches the helper with the same name, which this member hides.
    void expectNoLeftovers() const { ::expectNoLeftovers(m_dir.path(), m_name); }

    QTemporaryDir m_dir;
    QString m_name;
    QString m_path;
};

// The file has a single name here, so the save can take the route of a temporary file and a
// rename.
class ReplaceFault : public SafeFileWriterTest, public testing::WithParamInterface<FaultRow> {};

TEST_P(ReplaceFault, LeavesOldFileOrWholeNewOne)
{
    FileSystemCalls calls = FileSystemCalls::real();
    GetParam().inject(calls, savedFile());

    EXPECT_EQ(writeFileSafely(m_path, newBytes, calls), GetParam().expected);

    EXPECT_EQ(contentsOf(m_path), GetParam().outcome == Outcome::OldKept ? oldBytes : newBytes);
    expectNoLeftovers();
}

// The rows go roughly by stage: creating the temporary file, writing it, giving it owner and mode,
// syncing and closing it, renaming it, and syncing the folder. A save that reports a failure
// before the rename must leave the old bytes; after the rename the new ones are already there.
INSTANTIATE_TEST_SUITE_P(
    Stages, ReplaceFault,
    testing::Values(
        FaultRow{"create-temp-no-space",
                 [](FileSystemCalls& c, const SavedFile&) { failOpens(c, ENOSPC, creating); },
                 FileError::DiskFull, Outcome::OldKept},
        FaultRow{"folder-and-temp-folder-refuse-new-files",
                 [](FileSystemCalls& c, const SavedFile&) { failOpens(c, EACCES, creating); },
                 FileError::PermissionDenied, Outcome::OldKept},
        FaultRow{"folder-refuses-new-files-but-file-writable",
                 [](FileSystemCalls& c, const SavedFile& file) {
                     // Refuses new files only below the saved file's folder, so the shared
                     // temporary folder still accepts a backup and the save can write the file
                     // itself. The added slash matters: without it, /tmp/ab would also match
                     // /tmp/abc.
                     failOpens(c, EACCES, [folder = file.folder](const QByteArray& path, int flags) {
                         return creating(path, flags) && path.startsWith(folder + '/');
                     });
                 },
                 FileError::None, Outcome::NewWritten},
        FaultRow{"read-only-file-system",
                 [](FileSystemCalls& c, const SavedFile&) { failOpens(c, EROFS, openingToWrite); },
                 FileError::PermissionDenied, Outcome::OldKept},
        FaultRow{"write-no-space",
                 [](FileSystemCalls& c, const SavedFile&) { failCalls(c.pwrite, ENOSPC); },
                 FileError::DiskFull, Outcome::OldKept},
        FaultRow{"write-over-quota",
                 [](FileSystemCalls& c, const SavedFile&) { failCalls(c.pwrite, EDQUOT); },
                 FileError::DiskFull, Outcome::OldKept},
        FaultRow{"disk-fills-mid-write",
                 [](FileSystemCalls& c, const SavedFile&) {
                     // The second helper wraps the first, so the first write takes 4 of the 9
                     // bytes and the second returns 0. A write of nothing sets no errno, yet the
                     // save must call it a full disk and not repeat it for ever.
                     limitWrites(c, 4);
                     writeNothingOnCall(c, 2);
                 },
                 FileError::DiskFull, Outcome::OldKept},
        FaultRow{"disk-fills-then-reports-no-space",
                 [](FileSystemCalls& c, const SavedFile&) {
                     // Again 4 bytes get through, but now the second write fails outright and
                     // errno gives the reason.
                     limitWrites(c, 4);
                     failCalls(c.pwrite, ENOSPC, onlyCall(2));
                 },
                 FileError::DiskFull, Outcome::OldKept},
        FaultRow{"write-io-error",
                 [](FileSystemCalls& c, const SavedFile&) { failCalls(c.pwrite, EIO); },
                 FileError::Io, Outcome::OldKept},
        FaultRow{"partial-writes-are-continued",
                 [](FileSystemCalls& c, const SavedFile&) { limitWrites(c, 3); },
                 FileError::None, Outcome::NewWritten},
        FaultRow{"interrupted-write-is-retried",
                 [](FileSystemCalls& c, const SavedFile&) {
                     // EINTR means that no byte was written, so the same write has to be made
                     // again. Only the first call is interrupted, so the second attempt succeeds.
                     failCalls(c.pwrite, EINTR, onlyCall(1));
                 },
                 FileError::None, Outcome::NewWritten},
        FaultRow{"owner-change-not-allowed",
                 [](FileSystemCalls& c, const SavedFile&) { c.fchown = failing(EPERM); },
                 FileError::None, Outcome::NewWritten},
        FaultRow{"owner-change-fails",
                 [](FileSystemCalls& c, const SavedFile&) { c.fchown = failing(EIO); },
                 FileError::Io, Outcome::OldKept},
        FaultRow{"mode-change-fails",
                 [](FileSystemCalls& c, const SavedFile&) { c.fchmod = failing(EPERM); },
                 FileError::PermissionDenied, Outcome::OldKept},
        FaultRow{"temp-fsync-fails",
                 [](FileSystemCalls& c, const SavedFile&) {
                     // The first fsync is the temporary file's. The folder's comes second, after
                     // the rename, which is why the folder rows below use onlyCall(2).
                     failCalls(c.fsync, EIO, onlyCall(1));
                 },
                 FileError::Io, Outcome::OldKept},
        FaultRow{"temp-close-reports-lost-write",
                 [](FileSystemCalls& c, const SavedFile&) {
                     // Really closes the descriptor before it reports the error, so the row leaks
                     // none. Linux likewise frees the descriptor even when close fails.
                     c.close = [](int fd) {
                         ::close(fd);
                         errno = EIO;
                         return -1;
                     };
                 },
                 FileError::Io, Outcome::OldKept},
        FaultRow{"folder-cannot-be-opened",
                 [](FileSystemCalls& c, const SavedFile&) { failOpens(c, EACCES, openingFolder); },
                 FileError::PermissionDenied, Outcome::OldKept},
        FaultRow{"rename-refused",
                 [](FileSystemCalls& c, const SavedFile&) { c.rename = failing(EACCES); },
                 FileError::PermissionDenied, Outcome::OldKept},
        FaultRow{"rename-over-busy-mount-point",
                 [](FileSystemCalls& c, const SavedFile&) { c.rename = failing(EBUSY); },
                 FileError::Io, Outcome::OldKept},
        // The new file is already in place; only its durability is unknown.
        FaultRow{"folder-fsync-fails-after-rename",
                 [](FileSystemCalls& c, const SavedFile&) {
                     failCalls(c.fsync, EIO, onlyCall(2));
                 },
                 FileError::Io, Outcome::NewWritten},
        FaultRow{"folder-fsync-unsupported",
                 [](FileSystemCalls& c, const SavedFile&) {
                     // Some file systems answer EINVAL when asked to sync a folder. The save
                     // accepts that as success, unlike the EIO in the row above.
                     failCalls(c.fsync, EINVAL, onlyCall(2));
                 },
                 FileError::None, Outcome::NewWritten}),
    rowName);

// The saved file has a second name, so it is written in place after a backup.
class HardLinkTest : public SafeFileWriterTest {
protected:
    void SetUp() override
    {
        SafeFileWriterTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the link is made.
        if (HasFatalFailure())
            return;
        m_linkPath = m_dir.filePath("other-name.txt");
        ASSERT_EQ(::link(QFile::encodeName(m_path).constData(),
                         QFile::encodeName(m_linkPath).constData()),
                  0);
    }

    QString m_linkPath;
};

class InPlaceFault : public HardLinkTest, public testing::WithParamInterface<FaultRow> {};

TEST_P(InPlaceFault, BothNamesSeeOldOrNewBytes)
{
    const SavedFile file = savedFile();
    FileSystemCalls calls = FileSystemCalls::real();
    GetParam().inject(calls, file);

    EXPECT_EQ(writeFileSafely(m_path, newBytes, calls), GetParam().expected);

    const QByteArray expected = GetParam().outcome == Outcome::OldKept ? oldBytes : newBytes;
    EXPECT_EQ(contentsOf(m_path), expected);
    EXPECT_EQ(contentsOf(m_linkPath), expected);
    // Shows that the file was written and not replaced: a rename would give this name a new inode
    // and leave the other name behind on the old one.
    EXPECT_EQ(savedFile().inode, file.inode);
    expectNoLeftovers();
}

// In these rows others() aims at the backup and itself() at the saved file. A backup that cannot
// be made must stop the save before the file is touched. Faults on the file hit a single call,
// because the restore from the backup uses the same calls and has to get through.
INSTANTIATE_TEST_SUITE_P(
    Stages, InPlaceFault,
    testing::Values(
        FaultRow{"no-fault", [](FileSystemCalls&, const SavedFile&) {}, FileError::None,
                 Outcome::NewWritten},
        FaultRow{"backup-cannot-be-created",
                 [](FileSystemCalls& c, const SavedFile&) { failOpens(c, EACCES, creating); },
                 FileError::PermissionDenied, Outcome::OldKept},
        FaultRow{"file-not-writable",
                 [](FileSystemCalls& c, const SavedFile&) { failOpens(c, EACCES, openingToWrite); },
                 FileError::PermissionDenied, Outcome::OldKept},
        FaultRow{"backup-write-fails-everywhere",
                 [](FileSystemCalls& c, const SavedFile& file) {
                     // The empty range covers calls from 1 upwards, so the backup fails beside the
                     // file and in the temporary folder alike.
                     failCalls(c.pwrite, ENOSPC, {}, file.others());
                 },
                 FileError::DiskFull, Outcome::OldKept},
        FaultRow{"backup-fsync-fails-everywhere",
                 [](FileSystemCalls& c, const SavedFile& file) {
                     failCalls(c.fsync, EIO, {}, file.others());
                 },
                 FileError::Io, Outcome::OldKept},
        FaultRow{"full-folder-backs-up-to-temp-folder",
                 [](FileSystemCalls& c, const SavedFile& file) {
                     // Only the first write to another file fails. The backup beside the file is
                     // given up, and the next attempt, in the temporary folder, goes through.
                     failCalls(c.pwrite, ENOSPC, onlyCall(1), file.others());
                 },
                 FileError::None, Outcome::NewWritten},
        FaultRow{"file-write-no-space",
                 [](FileSystemCalls& c, const SavedFile& file) {
                     failCalls(c.pwrite, ENOSPC, onlyCall(1), file.itself());
                 },
                 FileError::DiskFull, Outcome::OldKept},
        FaultRow{"disk-fills-mid-write",
                 [](FileSystemCalls& c, const SavedFile& file) {
                     // Four new bytes already lie over the old text when the second write returns
                     // 0, so the file is damaged and the restore has real work to do, still at no
                     // more than 4 bytes a write.
                     limitWrites(c, 4, file.itself());
                     writeNothingOnCall(c, 2, file.itself());
                 },
                 FileError::DiskFull, Outcome::OldKept},
        FaultRow{"truncate-fails",
                 [](FileSystemCalls& c, const SavedFile& file) {
                     // The new text has 9 bytes and the old one 42, so the file must be cut short.
                     // The cut fails once, which leaves the restore free to set the length.
                     failCalls(c.ftruncate, EIO, onlyCall(1), file.itself());
                 },
                 FileError::Io, Outcome::OldKept},
        FaultRow{"file-fsync-fails",
                 [](FileSystemCalls& c, const SavedFile& file) {
                     // The new bytes may be complete at this point, but they are not known to be
                     // on disk, so the save goes back to the old ones.
                     failCalls(c.fsync, EIO, onlyCall(1), file.itself());
                 },
                 FileError::Io, Outcome::OldKept}),
    rowName);

// Saves 51 bytes over 42, and the failing fsync then forces a restore. Writing the 42 old bytes
// back would leave 9 new ones at the end, so the restore must shorten the file as well.
TEST_F(HardLinkTest, RestoreCutsGrownFileBack)
{
    FileSystemCalls calls = FileSystemCalls::real();
    failCalls(calls.fsync, EIO, onlyCall(1), savedFile().itself());

    EXPECT_EQ(writeFileSafely(m_path, oldBytes + newBytes, calls), FileError::Io);

    EXPECT_EQ(contentsOf(m_linkPath), oldBytes);
    expectNoLeftovers();
}

// With the file damaged and the restore failing too, the backup holds the only whole copy of the
// old text. So it must stay, where the other tests accept no leftovers.
TEST_F(HardLinkTest, FailedRestoreKeepsBackup)
{
    const SavedFile file = savedFile();
    FileSystemCalls calls = FileSystemCalls::real();
    limitWrites(calls, 4, file.itself());
    // Wraps the limited call: write 1 puts 4 bytes into the file, and from write 2 on, the
    // restore's included, each fails with EIO.
    failCalls(calls.pwrite, EIO, fromCall(2), file.itself());

    EXPECT_EQ(writeFileSafely(m_path, newBytes, calls), FileError::Io);

    const QStringList backups = leftoversOf(m_dir.path(), m_name);
    // Stops the test unless there is exactly one backup, as first() must not be called on an empty
    // list.
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(contentsOf(m_dir.filePath(backups.first())), oldBytes);
}

// A save that streams the new bytes in pieces, and how many of them reach the file before the fault.
struct PieceFaultRow {
    const char* name;
    bool hardLinked;
    std::function<void(FileSystemCalls&, const DescriptorFilter& saved)> inject;
    FileError expected;
    // Counts the pieces that pwrite accepted, from 0 to 3, and not those the source handed over.
    int piecesWritten;
};

// Where the new bytes go: to the file itself in place, or to the temporary file.
DescriptorFilter newBytesGoTo(bool hardLinked, const SavedFile& file)
{
    // A file with a second name also has a backup, which others() would match, so the choice must
    // follow the route the save takes.
    return hardLinked ? file.itself() : file.others();
}

// The encoder hands the file its bytes as it makes them, so a disk may fill after the first piece is
// written. Writing stops at that piece, and the old bytes stay.
TEST_F(SafeFileWriterTest, PiecesAreWrittenUntilOneFails)
{
    const PieceFaultRow rows[] = {
        {"replaced-whole", false, [](FileSystemCalls&, const DescriptorFilter&) {}, FileError::None, 3},
        {"in-place-whole", true, [](FileSystemCalls&, const DescriptorFilter&) {}, FileError::None, 3},
        {"replace-second-piece-no-space", false,
         [](FileSystemCalls& c, const DescriptorFilter& saved) { failCalls(c.pwrite, ENOSPC, onlyCall(2), saved); },
         FileError::DiskFull, 1},
        {"in-place-second-piece-no-space", true,
         [](FileSystemCalls& c, const DescriptorFilter& saved) { failCalls(c.pwrite, ENOSPC, onlyCall(2), saved); },
         FileError::DiskFull, 1},
        {"in-place-last-piece-io-error", true,
         [](FileSystemCalls& c, const DescriptorFilter& saved) { failCalls(c.pwrite, EIO, onlyCall(3), saved); },
         FileError::Io, 2},
    };
    const qsizetype third = newBytes.size() / 3;
    // Hands over three pieces without looking for errors, so the save itself must write nothing
    // more once one has failed. The fault hits one call only, so a save that carried on after the
    // second piece would count 2 pieces and not 1.
    const ByteSource inPieces = [third](const ByteSink& sink) {
        sink(QByteArrayView(newBytes).first(third));
        sink(QByteArrayView(newBytes).sliced(third, third));
        // Takes the rest and not a fixed third, so a length that three does not divide would lose
        // no bytes.
        sink(QByteArrayView(newBytes).sliced(2 * third));
    };
    for (const PieceFaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(m_path, oldBytes);
        const QString other = m_dir.filePath("other-name.txt");
        // A second name left by the row before would make the save write in place in a row meant
        // for the rename.
        QFile::remove(other);
        if (row.hardLinked) {
            ASSERT_EQ(::link(QFile::encodeName(m_path).constData(), QFile::encodeName(other).constData()), 0);
        }
        // Looked up again for each row, because a row that replaced the file has given the path a
        // new inode.
        const DescriptorFilter saved = newBytesGoTo(row.hardLinked, savedFile());
        FileSystemCalls calls = FileSystemCalls::real();
        row.inject(calls, saved);
        int piecesWritten = 0;
        // Wraps the call after the fault was put in, so a refused piece comes back here as -1 and
        // is not counted.
        calls.pwrite = [real = calls.pwrite, saved, &piecesWritten](int fd, const void* data, size_t size,
                                                                     off_t offset) -> ssize_t {
            const ssize_t written = real(fd, data, size, offset);
            // A restore writes the old bytes back, which is not a piece.
            const QByteArrayView bytes(static_cast<const char*>(data), qsizetype(size));
            // The size test must come first, because sliced may not reach past the 9 bytes: a
            // restore of 42 bytes at offset 0 ends there. The second piece has offset 3 and size
            // 3, passes as 6 <= 9, and is compared with bytes 3 to 5.
            if (written > 0 && saved(fd) && offset + bytes.size() <= newBytes.size()
                && bytes == QByteArrayView(newBytes).sliced(offset, bytes.size()))
                ++piecesWritten;
            return written;
        };

        EXPECT_EQ(writeFileSafely(m_path, inPieces, calls), row.expected);

        const QByteArray expected = row.expected == FileError::None ? newBytes : oldBytes;
        EXPECT_EQ(contentsOf(m_path), expected);
        if (row.hardLinked) {
            EXPECT_EQ(contentsOf(other), expected);
        }
        EXPECT_EQ(piecesWritten, row.piecesWritten);
        expectNoLeftovers();
    }
}

TEST_F(SafeFileWriterTest, KeepsModeOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner and group; run as root to check them";
    const QByteArray path = QFile::encodeName(m_path);
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    // A replacement created by root starts with root's ids, so these turn up afterwards only if
    // the save carried them over. They need no matching accounts.
    ASSERT_EQ(::chown(path.constData(), 4321, 8765), 0);

    ASSERT_EQ(writeFileSafely(m_path, newBytes), FileError::None);

    struct stat status = {};
    ASSERT_EQ(::stat(path.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 8765u);
    EXPECT_EQ(contentsOf(m_path), newBytes);
    expectNoLeftovers();
}

TEST_F(SafeFileWriterTest, NewFileGetsDefaultModeUnderUmask)
{
    const QString path = m_dir.filePath("new.txt");
    // With this mask a file created as 0666 gets 0640, the mode expected below. The mask belongs
    // to the whole process, so it is put back before an assertion can leave the test.
    const mode_t previousMask = ::umask(027);
    const FileError error = writeFileSafely(path, newBytes);
    ::umask(previousMask);

    ASSERT_EQ(error, FileError::None);
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(contentsOf(path), newBytes);
}

TEST_F(SafeFileWriterTest, FollowsRelativeSymlinkChain)
{
    // doc.txt -> links/hop.txt -> ../data/<name>: each hop is relative to its own folder.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("links"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("data"));
    const QString target = m_dir.filePath("data/" + m_name);
    ASSERT_TRUE(QFile::rename(m_path, target));
    // Read from the folder of doc.txt, "../data" would lead out of m_dir, so a save that resolved
    // this hop from the wrong place would miss the file.
    ASSERT_EQ(::symlink(QFile::encodeName("../data/" + m_name).constData(),
                        QFile::encodeName(m_dir.filePath("links/hop.txt")).constData()),
              0);
    const QString link = m_dir.filePath("doc.txt");
    ASSERT_EQ(::symlink("links/hop.txt", QFile::encodeName(link).constData()), 0);

    ASSERT_EQ(writeFileSafely(link, newBytes), FileError::None);

    // Both links must survive: a rename onto the path as given would turn doc.txt into an ordinary
    // file and leave the target with its old bytes.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(m_dir.filePath("links/hop.txt")).isSymLink());
    EXPECT_EQ(contentsOf(target), newBytes);
    ::expectNoLeftovers(m_dir.filePath("data"), m_name);
}

TEST_F(SafeFileWriterTest, DanglingSymlinkCreatesItsTarget)
{
    const QString link = m_dir.filePath("doc.txt");
    // The target does not exist, so looking through the link only says that a file is missing. The
    // save must read the link to learn where to create the file.
    ASSERT_EQ(::symlink("created.txt", QFile::encodeName(link).constData()), 0);

    ASSERT_EQ(writeFileSafely(link, newBytes), FileError::None);

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentsOf(m_dir.filePath("created.txt")), newBytes);
}

struct ReadOnlyRow {
    const char* name;
    mode_t mode;
    // Whether the save names the file through a symlink, or the file has a second name.
    bool throughSymlink;
    bool hardLinked;
    // Left empty where the mode alone must bring the refusal. It is tested before use, since
    // calling an empty std::function throws.
    std::function<void(FileSystemCalls&)> inject;
};

// A rename needs only the folder's permission, so a read-only file was once silently replaced. The
// bits are checked as well as access(), which root passes whatever the mode.
TEST_F(SafeFileWriterTest, RefusesAFileThisProcessMayNotWrite)
{
    // The first four rows have no write bit and keep the real access(), which lets root pass; the
    // last has the bit and is refused by access() alone. Run as root, the table therefore needs
    // both checks.
    const ReadOnlyRow rows[] = {
        {"no-write-bit", 0444, false, false, {}},
        {"no-write-bit-for-anyone-but-execute", 0555, false, false, {}},
        {"through-symlink", 0444, true, false, {}},
        {"hard-linked", 0444, false, true, {}},
        {"write-bit-but-access-refused", 0644, false, false,
         [](FileSystemCalls& c) { c.access = failing(EACCES); }},
    };
    const QByteArray path = QFile::encodeName(m_path);
    for (const ReadOnlyRow& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(m_path, oldBytes);
        ASSERT_EQ(::chmod(path.constData(), row.mode), 0);
        const QString link = m_dir.filePath("link.txt");
        const QString other = m_dir.filePath("other-name.txt");
        // symlink and link fail on a name that is taken, so the names from the row before must go.
        // Removing the symlink leaves its target alone.
        QFile::remove(link);
        QFile::remove(other);
        if (row.throughSymlink) {
            ASSERT_EQ(::symlink(path.constData(), QFile::encodeName(link).constData()), 0);
        }
        if (row.hardLinked) {
            ASSERT_EQ(::link(path.constData(), QFile::encodeName(other).constData()), 0);
        }
        FileSystemCalls calls = FileSystemCalls::real();
        if (row.inject)
            row.inject(calls);
        // Taken after the chmod, so that the comparison below covers the row's own mode.
        struct stat before = {};
        ASSERT_EQ(::stat(path.constData(), &before), 0);

        EXPECT_EQ(writeFileSafely(row.throughSymlink ? link : m_path, newBytes, calls),
                  FileError::PermissionDenied);

        struct stat after = {};
        ASSERT_EQ(::stat(path.constData(), &after), 0);
        // Bytes and mode could be copied to a replacement, but an unchanged inode shows that this
        // is still the same file.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(contentsOf(m_path), oldBytes);
        expectNoLeftovers();
        // Gives the write bit back, because the next row begins by writing to this file, which a
        // user other than root could not do otherwise.
        ASSERT_EQ(::chmod(path.constData(), 0644), 0);
    }
}

// Save As to a new name still works beside a read-only file.
TEST_F(SafeFileWriterTest, NewFileBesideAReadOnlyOneIsWritten)
{
    // Only the existing file loses its write bits. The folder still takes new names, so a refusal
    // must depend on the target and not on its neighbours.
    ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0444), 0);
    const QString path = m_dir.filePath("new.txt");

    EXPECT_EQ(writeFileSafely(path, newBytes), FileError::None);

    EXPECT_EQ(contentsOf(path), newBytes);
    EXPECT_EQ(contentsOf(m_path), oldBytes);
}

TEST_F(SafeFileWriterTest, RefusesPathsThatCannotHoldAFile)
{
    // A pipe would once have been replaced by a file; so would a device node.
    const QString pipe = m_dir.filePath("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const struct {
        const char* name;
        QString path;
        FileError expected;
    } rows[] = {
        {"directory", m_dir.path(), FileError::IsDirectory},
        {"missing-folder", m_dir.filePath("missing/doc.txt"), FileError::NotFound},
        {"folder-is-a-file", m_path + "/doc.txt", FileError::NotFound},
        {"pipe", pipe, FileError::NotRegularFile},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(writeFileSafely(row.path, newBytes), row.expected);
    }
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &status), 0);
    // The error alone does not show that the pipe is untouched; a rename over it would have left a
    // regular file under this name.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // One row used this file as if it were a folder, so its contents are checked too.
    EXPECT_EQ(contentsOf(m_path), oldBytes);
    expectNoLeftovers();
}

} // namespace
