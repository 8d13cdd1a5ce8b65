#include "platform/xdg/DesktopEntry.h"

#include "VersionInfo.h"

#include <algorithm>

namespace {

// The characters that force an argument into quotes, from the Exec key section of the Desktop Entry
// Specification.
const QString reservedCharacters = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
// Inside quotes, these are preceded by a backslash.
const QString escapedInQuotes = QStringLiteral("\"`$\\");

const QByteArray mimeTypeKey = QByteArrayLiteral("MimeType=");

// The general escapes of a string value, applied after the Exec quoting: a backslash doubles, and the
// control characters a line cannot hold become \n, \t and \r.
QString escapeStringValue(const QString& value)
{
    QString escaped;
    for (const QChar character : value) {
        if (character == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (character == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (character == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (character == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += character;
    }
    return escaped;
}

} // namespace

QString DesktopEntry::execProgram(const QString& programPath)
{
    // A literal percent sign would otherwise start a field code.
    QString argument = programPath;
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool needsQuotes
        = std::any_of(argument.begin(), argument.end(), [](QChar c) { return reservedCharacters.contains(c); });
    if (needsQuotes) {
        QString quoted = QStringLiteral("\"");
        for (const QChar character : argument) {
            if (escapedInQuotes.contains(character))
                quoted += QLatin1Char('\\');
            quoted += character;
        }
        argument = quoted + QLatin1Char('"');
    }
    return escapeStringValue(argument);
}

QByteArray DesktopEntry::forProgram(const QString& programPath, const QStringList& mimeTypes, const QString& icon)
{
    QString entry = QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Version=1.4\n");
    entry += QStringLiteral("Name=%1\n").arg(QString::fromUtf8(VersionInfo::productName));
    entry += QStringLiteral("GenericName=%1\n").arg(QString::fromUtf8(VersionInfo::fileDescription));
    entry += QStringLiteral("Comment=%1\n").arg(QString::fromUtf8(VersionInfo::comment));
    entry += QStringLiteral("Exec=%1 %f\n").arg(execProgram(programPath));
    entry += QStringLiteral("Icon=%1\n").arg(escapeStringValue(icon));
    entry += QStringLiteral("Terminal=false\n");
    entry += QStringLiteral("MimeType=%1;\n").arg(mimeTypes.join(QLatin1Char(';')));
    entry += QStringLiteral("Categories=Utility;TextEditor;\n");
    return entry.toUtf8();
}

QStringList DesktopEntry::mimeTypesOf(const QByteArray& entry)
{
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith(mimeTypeKey))
            return QString::fromUtf8(line.mid(mimeTypeKey.size())).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}
