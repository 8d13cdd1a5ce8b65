/*
 * Checks which registry keys, with which default values, tie a file extension to a program, and
 * that writing them ends at the first failure. The first test compares the built list as text; the
 * second passes the list to writeInOrder with a callback that only records keys and refuses one of
 * them.
 */
#include "platform/windows/FileTypeKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Row {
    const char* name;
    std::wstring program;
    std::vector<std::wstring> expected;
};

// Joins key and value into one string, so that a single vector comparison covers keys, values and
// their order.
std::vector<std::wstring> flatten(const std::array<RegistryDefaultValue, 4>& keys)
{
    std::vector<std::wstring> result;
    for (const RegistryDefaultValue& entry : keys)
        result.push_back(entry.key + L" = " + entry.value);
    return result;
}

TEST(FileTypeKeysTest, FourKeysInOrderWithTheCommandQuoted)
{
    const Row rows[] = {
        {"program-folder-c-tools", L"C:\\Tools\\ed.exe",
            {L".txt = txtfile", L"txtfile = txt", L"txtfile\\DefaultIcon = \"C:\\Tools\\ed.exe\",0",
                L"txtfile\\shell\\open\\command = \"C:\\Tools\\ed.exe\" \"%1\""}},
        {"space-and-hanzi-in-path", L"C:\\Program Files\\文本 编辑\\vantello.exe",
            {L".txt = txtfile", L"txtfile = txt",
                L"txtfile\\DefaultIcon = \"C:\\Program Files\\文本 编辑\\vantello.exe\",0",
                L"txtfile\\shell\\open\\command = \"C:\\Program Files\\文本 编辑\\vantello.exe\" \"%1\""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(flatten(fileTypeKeys(row.program, L"txt", row.program)), row.expected);
    }
}

TEST(FileTypeKeysTest, StopsAtTheFirstKeyThatCannotBeWritten)
{
    const auto keys = fileTypeKeys(L"C:\\Tools\\ed.exe", L"txt", L"C:\\Tools\\ed.exe");
    // The last pass, with failing equal to keys.size(), refuses nothing and covers full success.
    for (size_t failing = 0; failing <= keys.size(); ++failing) {
        SCOPED_TRACE(failing);
        std::vector<std::wstring> attempted;
        const bool written = writeInOrder(keys, [&](const RegistryDefaultValue& entry) {
            attempted.push_back(entry.key);
            // The current key is already counted: with failing 1, the second call sees size 2 and
            // returns false, so two keys are attempted.
            return attempted.size() != failing + 1;
        });
        EXPECT_EQ(written, failing == keys.size());
        EXPECT_EQ(attempted.size(), std::min(failing + 1, keys.size()));
    }
}

} // namespace
