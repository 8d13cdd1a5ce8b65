#include "platform/qt/QtSystemServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr qsizetype cap = 16;

struct SettingsFileRow {
    const char* name;
    // Puts something at the settings file's path, in a configuration folder that does not exist yet.
    std::function<void(const QString& path)> make;
    std::optional<QByteArray> read;
};

void putBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The settings file is the user's: what cannot be read as a small regular file is reported as
// unusable, so that it is never written over, and nothing blocks on a pipe.
TEST(QtSystemServicesTest, SettingsFileIsReadOnlyWhenItIsASmallRegularFile)
{
    const SettingsFileRow rows[] = {
        {"missing-reads-empty", [](const QString&) {}, QByteArray()},
        {"bytes-as-they-are", [](const QString& path) { putBytes(path, "[a]\r\nb=\xd6\xd0\r\n"); },
         QByteArray("[a]\r\nb=\xd6\xd0\r\n")},
        {"as-large-as-allowed", [](const QString& path) { putBytes(path, QByteArray(cap, 'x')); },
         QByteArray(cap, 'x')},
        {"too-large", [](const QString& path) { putBytes(path, QByteArray(cap + 1, 'x')); }, std::nullopt},
        {"folder-in-its-place", [](const QString& path) { QDir().mkpath(path); }, std::nullopt},
        {"pipe-in-its-place",
         [](const QString& path) {
             QDir().mkpath(QFileInfo(path).absolutePath());
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         },
         std::nullopt},
    };
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    for (const SettingsFileRow& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir home;
        const QString configHome = home.filePath(QStringLiteral("配置"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        const QString path = configHome + QStringLiteral("/KOVEL.ini");
        row.make(path);
        QtSystemServices system;

        EXPECT_EQ(system.readSettingsFile(cap), row.read);
        if (row.read == QByteArray()) {
            // A first write makes the configuration folder too.
            EXPECT_TRUE(system.writeSettingsFile("[a]\r\nb=1\r\n"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "[a]\r\nb=1\r\n");
        }
    }
    qputenv("XDG_CONFIG_HOME", oldConfigHome);
}

} // namespace
