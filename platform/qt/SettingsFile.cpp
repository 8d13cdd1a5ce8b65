/*
 * Each call loads the whole file afresh and passes it to IniFile with the names in GBK, so nothing
 * is cached between calls. A write edits the loaded bytes in memory and then replaces the file
 * with them.
 */
#include "platform/qt/SettingsFile.h"

#include "document/GbkCodec.h"
#include "platform/posix/FileReader.h"
#include "platform/posix/SafeFileWriter.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {
// Three short items never need more; a larger file is not ours to parse or rewrite.
constexpr qint64 largestSettingsFile = 1024 * 1024;

// Tells a file that does not exist yet (empty bytes, usable) from one that exists but must not be
// rewritten (not usable).
struct ExistingFile {
    QByteArray bytes;
    bool usable;
};

ExistingFile readExisting(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, true};
    if (!info.isFile() || info.size() > largestSettingsFile)
        return {{}, false};
    ReadResult result = readWholeFile(path);
    return {std::move(result.bytes), result.error == FileError::None};
}
} // namespace

SettingsFile::SettingsFile(QString path)
    : m_path(std::move(path))
{
}

QString SettingsFile::readItem(const QString& section, const QString& key) const
{
    const ExistingFile file = readExisting(m_path);
    if (!file.usable)
        return {};
    return GbkCodec::fromGbk(IniFile::readItem(file.bytes, GbkCodec::toGbk(section), GbkCodec::toGbk(key)));
}

bool SettingsFile::writeItem(const QString& section, const QString& key, const QString& value) const
{
    const ExistingFile file = readExisting(m_path);
    // Going on with the empty bytes would replace the existing file with one that holds this
    // single item.
    if (!file.usable)
        return false;
    // Creates missing parent folders, so that the first write has a place for the file.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray updated =
        IniFile::writeItem(file.bytes, GbkCodec::toGbk(section), GbkCodec::toGbk(key), GbkCodec::toGbk(value));
    return writeFileSafely(m_path, updated) == FileError::None;
}
