/*
 * Carries single settings between QString and the GBK bytes of the settings file. Each call reads
 * the whole file through SystemServices and lets IniFile find or replace one item, so no file
 * content is kept between calls.
 */
#include "settings/SettingsFile.h"

#include "document/GbkCodec.h"
#include "platform/SystemServices.h"
#include "settings/IniFile.h"

namespace {
// Three short items never need more; a larger file is not ours to parse or rewrite.
constexpr qsizetype largestSettingsFile = 1024 * 1024;
} // namespace

SettingsFile::SettingsFile(SystemServices& system)
    : m_system(system)
{
}

QString SettingsFile::readItem(const QString& section, const QString& key) const
{
    const std::optional<QByteArray> file = m_system.readSettingsFile(largestSettingsFile);
    if (!file)
        return {};
    return GbkCodec::fromGbk(IniFile::readItem(*file, GbkCodec::toGbk(section), GbkCodec::toGbk(key)));
}

bool SettingsFile::writeItem(const QString& section, const QString& key, const QString& value) const
{
    const std::optional<QByteArray> file = m_system.readSettingsFile(largestSettingsFile);
    // Going on with empty bytes here would replace the whole file with this one item.
    if (!file)
        return false;
    return m_system.writeSettingsFile(
        IniFile::writeItem(*file, GbkCodec::toGbk(section), GbkCodec::toGbk(key), GbkCodec::toGbk(value)));
}
