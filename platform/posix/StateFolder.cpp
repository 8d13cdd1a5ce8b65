#include "platform/posix/StateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {
QString stateHome()
{
    const QString folder = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG Base Directory specification says a relative path here is invalid and must be ignored.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return QDir::homePath() + QStringLiteral("/.local/state");
    return folder;
}

// Like mkdir -p, but every folder it makes is private, as the XDG Base Directory specification asks.
bool makePrivatePath(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(encoded.constData(), &status) == 0)
        return S_ISDIR(status.st_mode);
    const QString parent = QDir::cleanPath(path + QStringLiteral("/.."));
    if (parent != path && !makePrivatePath(parent))
        return false;
    return ::mkdir(encoded.constData(), 0700) == 0 || errno == EEXIST;
}
} // namespace

QString makeStateFolder(const QString& name)
{
    const QString folder = QDir::cleanPath(stateHome() + QStringLiteral("/vantello/") + name);
    if (!makePrivatePath(folder))
        return {};
    // A folder left by an older run or made by hand is made private too.
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return {};
    return folder;
}
