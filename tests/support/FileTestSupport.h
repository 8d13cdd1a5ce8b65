#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(FileError error, std::ostream* out)
{
    static constexpr const char* names[] = {"None",           "NotFound", "PermissionDenied", "DiskFull",
                                            "IsDirectory",    "NotRegularFile", "TooLarge", "Io"};
    *out << names[static_cast<int>(error)];
}

inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The temporary and backup files a save of fileName left in folder.
inline QStringList leftoversOf(const QString& folder, const QString& fileName)
{
    return QDir(folder).entryList({"." + fileName + ".vantello-*"},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

// A save may put its backup in the shared temporary folder, so that is always checked too.
inline void expectNoLeftovers(const QString& folder, const QString& fileName)
{
    for (const QString& checked : {folder, QDir::tempPath()})
        EXPECT_TRUE(leftoversOf(checked, fileName).isEmpty())
            << leftoversOf(checked, fileName).join(' ').toStdString();
}
