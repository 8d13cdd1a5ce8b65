/*
 * Checks how a program path becomes the Exec value of a desktop entry, and how the entry lists the
 * MIME types it opens. Table rows pin the quoting and escaping, and a second test writes a whole
 * entry and reads its types back.
 */
#include "platform/xdg/DesktopEntry.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* name;
    QString path;
    QString exec;
};

TEST(DesktopEntryTest, QuotesTheProgramOnlyWhereTheDesktopEntryFormatRequires)
{
    // Two layers of escaping add up inside quotes: a backslash in the path is doubled for the
    // quoting and doubled again for the entry's string value, giving four, while a dollar sign
    // ends up behind two. A percent sign is doubled but calls for no quotes.
    const Row rows[] = {
        {"plain-path-bare", "/usr/bin/vantello", "/usr/bin/vantello"},
        {"chinese-path-bare", "/home/李雷/编辑器/vantello", "/home/李雷/编辑器/vantello"},
        {"space-quoted", "/opt/my tools/vantello", "\"/opt/my tools/vantello\""},
        {"double-quote-escaped", "/opt/a\"b/vantello", "\"/opt/a\\\\\"b/vantello\""},
        {"dollar-escaped", "/opt/$HOME/vantello", "\"/opt/\\\\$HOME/vantello\""},
        {"backtick-escaped", "/opt/`id`/vantello", "\"/opt/\\\\`id\\\\`/vantello\""},
        {"backslash-four-times", "/opt/a\\b/vantello", "\"/opt/a\\\\\\\\b/vantello\""},
        {"single-quote-quoted", "/opt/it's/vantello", "\"/opt/it's/vantello\""},
        {"shell-characters-quoted", "/opt/a;b&c|d/vantello", "\"/opt/a;b&c|d/vantello\""},
        {"tilde-quoted", "/opt/~x/vantello", "\"/opt/~x/vantello\""},
        {"percent-doubled-not-quoted", "/opt/100%/vantello", "/opt/100%%/vantello"},
        {"percent-doubled-inside-quotes", "/opt/100% sure/vantello", "\"/opt/100%% sure/vantello\""},
        {"tab-and-newline-escaped", "/opt/a\tb\nc/vantello", "\"/opt/a\\tb\\nc/vantello\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DesktopEntry::execProgram(row.path).toStdString(), row.exec.toStdString());
    }
}

TEST(DesktopEntryTest, ListsTheTypesItOpens)
{
    const QByteArray entry = DesktopEntry::forProgram("/usr/bin/vantello", {"text/plain", "text/markdown"}, "vantello");
    EXPECT_TRUE(entry.contains("\nExec=/usr/bin/vantello %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=text/plain;text/markdown;\n"));
    // The closing semicolon must not yield an empty third type.
    EXPECT_EQ(DesktopEntry::mimeTypesOf(entry), QStringList({"text/plain", "text/markdown"}));
}

} // namespace
