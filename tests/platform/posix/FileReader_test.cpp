/*
 * Checks that reading a whole file gives either its exact bytes or an error with no bytes. One
 * test fills a temporary folder with ordinary files, a pipe and symlinks, then walks a table that
 * pairs each path and byte limit with the bytes and error it must give. The reads go through a
 * helper that gives up after ten seconds, so a read that never returns fails its row.
 */
#include "platform/posix/FileReader.h"

#include "tests/support/FileTestSupport.h"

#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The largest value the type holds, so the limit plays no part in the rows about file kinds and
// contents.
constexpr qsizetype noLimit = std::numeric_limits<qsizetype>::max();

// Reads on a thread of its own, so that a read that blocks fails the test instead of hanging it.
std::optional<FileReadResult> readWithin(const QString& path, qsizetype maxBytes)
{
    // A blocked read leaves the detached thread running after this function has returned, so the
    // thread shares ownership of the promise and holds its own copies of path and maxBytes.
    // References would point into a stack frame that is gone.
    auto promise = std::make_shared<std::promise<FileReadResult>>();
    std::future<FileReadResult> result = promise->get_future();
    std::thread([promise, path, maxBytes] { promise->set_value(readWholeFile(path, maxBytes)); }).detach();
    // A future taken from a promise does not wait in its destructor, unlike one from std::async,
    // so returning here really leaves the blocked thread behind.
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

TEST(FileReader, ReadsBytesOrReportsWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // QByteArrayLiteral takes the length from the array, so both NULs count and the value has 7
    // bytes; read as a C string it would end after the first.
    const QByteArray withNul = QByteArrayLiteral("a\0b\r\n\xff\0");
    writeFile(dir.filePath("empty.txt"), {});
    writeFile(dir.filePath("nul.txt"), withNul);
    writeFile(dir.filePath("file.txt"), "x");
    writeFile(dir.filePath("five.txt"), "12345");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.txt")).constData(), 0644), 0);
    ASSERT_EQ(::symlink("pipe.txt", QFile::encodeName(dir.filePath("to-pipe.txt")).constData()), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(dir.filePath("to-zero.txt")).constData()), 0);
    ASSERT_EQ(::symlink("nul.txt", QFile::encodeName(dir.filePath("to-nul.txt")).constData()), 0);

    const struct {
        const char* name;
        QString path;
        qsizetype maxBytes;
        FileReadResult expected;
    } rows[] = {
        {"directory", dir.path(), noLimit, {{}, FileError::IsDirectory}},
        {"missing-file", dir.filePath("missing.txt"), noLimit, {{}, FileError::NotFound}},
        {"folder-is-a-file", dir.filePath("file.txt/x"), noLimit, {{}, FileError::NotFound}},
        {"empty-file", dir.filePath("empty.txt"), noLimit, {{}, FileError::None}},
        {"bytes-with-nul", dir.filePath("nul.txt"), noLimit, {withNul, FileError::None}},
        {"symlink-to-file", dir.filePath("to-nul.txt"), noLimit, {withNul, FileError::None}},
        // The kernel reports a size of 0 for this file, so only reading to the end finds it.
        {"size-unknown-to-stat", "/proc/self/cmdline", noLimit, {contentsOf("/proc/self/cmdline"), FileError::None}},
        // A pipe with no writer once blocked the window in open(), forever.
        {"pipe-without-writer", dir.filePath("pipe.txt"), noLimit, {{}, FileError::NotRegularFile}},
        {"symlink-to-pipe", dir.filePath("to-pipe.txt"), noLimit, {{}, FileError::NotRegularFile}},
        // A device that never ends once was read until memory ran out.
        {"endless-device", "/dev/zero", noLimit, {{}, FileError::NotRegularFile}},
        {"symlink-to-endless-device", dir.filePath("to-zero.txt"), noLimit, {{}, FileError::NotRegularFile}},
        {"at-the-limit", dir.filePath("five.txt"), 5, {"12345", FileError::None}},
        {"over-the-limit", dir.filePath("five.txt"), 4, {{}, FileError::TooLarge}},
        {"size-unknown-to-stat-over-the-limit", "/proc/self/cmdline", 1, {{}, FileError::TooLarge}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<FileReadResult> result = readWithin(row.path, row.maxBytes);
        // Stops the test here, because reading through an empty optional below would be undefined.
        ASSERT_TRUE(result.has_value()) << "the read blocked";
        EXPECT_EQ(result->error, row.expected.error);
        EXPECT_EQ(result->bytes, row.expected.bytes);
    }
}

} // namespace
