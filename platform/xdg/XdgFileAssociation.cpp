/*
 * Finds the MIME type for the extension, then updates two files: the desktop entry first, the
 * default-application list second. In that order the list is never pointed at an entry that could
 * not be written. Each file is read before it is replaced, and one that exists but cannot be read
 * ends the call. If the second step fails, the new entry stays in place.
 */
#include "platform/xdg/XdgFileAssociation.h"

#include "platform/posix/FileReader.h"
#include "platform/posix/SafeFileWriter.h"
#include "platform/xdg/DesktopEntry.h"
#include "platform/xdg/MimeAppsList.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <optional>

namespace {

const QString desktopId = QStringLiteral("vantello.desktop");
const QString themeIcon = QStringLiteral("vantello");

// A base directory from the XDG Base Directory Specification: the variable when it holds an absolute
// path, the default under the home folder otherwise.
QString baseDirectory(const char* variable, const QString& defaultUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // An unset variable reads as an empty string, which is not absolute, so it takes the default
    // as a relative path does.
    if (QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + QLatin1Char('/') + defaultUnderHome;
}

QString iconValue(const QString& iconPath)
{
    static const QStringList imageSuffixes
        = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("svgz"), QStringLiteral("xpm")};
    const QFileInfo icon(iconPath);
    // The suffix is compared without regard to case, so "/a/B.PNG" is kept, while a relative
    // "b.png" gives the theme icon.
    if (icon.isAbsolute() && imageSuffixes.contains(icon.suffix(), Qt::CaseInsensitive))
        return iconPath;
    return themeIcon;
}

// The file's bytes, or nothing when it exists but cannot be read: then it must not be replaced.
std::optional<QByteArray> currentBytes(const QString& path)
{
    FileReadResult file = readWholeFile(path);
    // A missing file counts as empty, so the callers build its first content the same way as an
    // update.
    if (file.error == FileError::NotFound)
        return QByteArray();
    if (file.error != FileError::None)
        return std::nullopt;
    return std::move(file.bytes);
}

} // namespace

bool writeXdgFileTypeAssociation(const QString& commandPath, const QString& ext, const QString& iconPath)
{
    // MatchExtension looks at the name alone, so "file.txt" need not exist.
    const QMimeType type
        = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + ext, QMimeDatabase::MatchExtension);
    // The database answers with its default type when no pattern matches, and associating that
    // would claim files of unknown type.
    if (ext.isEmpty() || type.isDefault())
        return false;

    const QString applications
        = baseDirectory("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/applications");
    const QString configHome = baseDirectory("XDG_CONFIG_HOME", QStringLiteral(".config"));
    if (!QDir().mkpath(applications) || !QDir().mkpath(configHome))
        return false;

    const QString entryPath = applications + QLatin1Char('/') + desktopId;
    const std::optional<QByteArray> oldEntry = currentBytes(entryPath);
    if (!oldEntry)
        return false;
    // The entry is generated anew each time, so the MIME types are the only part carried over from
    // the old one. With text/plain listed, adding a second type keeps both.
    QStringList mimeTypes = DesktopEntry::mimeTypesOf(*oldEntry);
    if (!mimeTypes.contains(type.name()))
        mimeTypes.append(type.name());
    if (writeFileSafely(entryPath, DesktopEntry::forProgram(commandPath, mimeTypes, iconValue(iconPath)))
        != FileError::None)
        return false;

    const QString listPath = configHome + QStringLiteral("/mimeapps.list");
    const std::optional<QByteArray> list = currentBytes(listPath);
    // Treating an unreadable list as empty would discard the user's other associations.
    if (!list)
        return false;
    return writeFileSafely(
               listPath, MimeAppsList::withDefaultApplication(*list, type.name().toUtf8(), desktopId.toUtf8()))
        == FileError::None;
}
