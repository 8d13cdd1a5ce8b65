/*
 * Checks that readWholeFile gives back a file's exact bytes, or the reason it could not. Each row
 * expects both an error and bytes, so a failed read must also return no bytes.
 */
#include "platform/posix/FileReader.h"

#include "FileTestSupport.h"

#include <QTemporaryDir>

namespace {

TEST(FileReader, ReadsBytesOrReportsWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The literal macro keeps all seven bytes; a plain C string would end at the first NUL.
    const QByteArray withNul = QByteArrayLiteral("a\0b\r\n\xff\0");
    writeFile(dir.filePath("empty.txt"), {});
    writeFile(dir.filePath("nul.txt"), withNul);
    // Also serves as the false folder in "file.txt/x", a path that must be reported as not found.
    writeFile(dir.filePath("file.txt"), "x");

    const struct {
        const char* name;
        QString path;
        ReadResult expected;
    } rows[] = {
        {"directory", dir.path(), {{}, FileError::IsDirectory}},
        {"missing-file", dir.filePath("missing.txt"), {{}, FileError::NotFound}},
        {"folder-is-a-file", dir.filePath("file.txt/x"), {{}, FileError::NotFound}},
        {"empty-file", dir.filePath("empty.txt"), {{}, FileError::None}},
        {"bytes-with-nul", dir.filePath("nul.txt"), {withNul, FileError::None}},
        // The kernel reports a size of 0 for this file, so only reading to the end finds it.
        {"size-unknown-to-stat", "/proc/self/cmdline", {contentsOf("/proc/self/cmdline"), FileError::None}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ReadResult result = readWholeFile(row.path);
        EXPECT_EQ(result.error, row.expected.error);
        EXPECT_EQ(result.bytes, row.expected.bytes);
    }
}

} // namespace
