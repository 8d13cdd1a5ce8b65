#include "settings/SettingsFile.h"

#include "document/GbkCodec.h"
#include "platform/fake/FakeSystemServices.h"

#include <gtest/gtest.h>

namespace {

const QString section = QStringLiteral("窗口大小");
const QString key = QStringLiteral("现行状态");

// iconv -f UTF-8 -t CP936 <<< "[窗口大小]" → 5B B4 B0 BF DA B4 F3 D0 A1 5D; "现行状态" → CF D6 D0 D0 D7 B4 CC AC
const QByteArray heightItem = QByteArray("\x5b\xb4\xb0\xbf\xda\xb4\xf3\xd0\xa1\x5d\r\n"
                                         "\xcf\xd6\xd0\xd0\xd7\xb4\xcc\xac=432\r\n");

struct Row {
    const char* name;
    QByteArray before;
    bool readable;
    bool writable;
    QString read;
    bool written;
    QByteArray after;
};

// The file's bytes are GBK; a file that cannot be used reads as empty and is never written over.
TEST(SettingsFileTest, ItemsAreGbkInTheFileAndAnUnusableFileIsLeftAlone)
{
    const QByteArray other = GbkCodec::toGbk(QStringLiteral("[文件关联]\r\n现行状态=1\r\n"));
    const Row rows[] = {
        {"no-file-yet", {}, true, true, "", true, heightItem},
        {"item-read-and-replaced", GbkCodec::toGbk(QStringLiteral("[窗口大小]\r\n现行状态=100\r\n")), true, true,
         "100", true, heightItem},
        {"other-sections-kept", other, true, true, "", true, other + heightItem},
        {"unreadable-reads-empty-and-is-not-rewritten", heightItem, false, true, "", false, heightItem},
        {"failed-write-reported", {}, true, false, "", false, {}},
        // More than a megabyte is not a file of three short items.
        {"too-large-to-be-ours", heightItem + QByteArray(1024 * 1024, ';'), true, true, "", false,
         heightItem + QByteArray(1024 * 1024, ';')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeSystemServices system;
        system.settingsFile = row.before;
        system.settingsReadable = row.readable;
        system.settingsWritable = row.writable;
        const SettingsFile settings(system);

        EXPECT_EQ(settings.readItem(section, key), row.read);
        EXPECT_EQ(settings.writeItem(section, key, QStringLiteral("432")), row.written);

        EXPECT_EQ(system.settingsFile.toHex(' ').toStdString(), row.after.toHex(' ').toStdString());
        if (row.written) {
            EXPECT_EQ(settings.readItem(section, key), "432");
        }
    }
}

} // namespace
