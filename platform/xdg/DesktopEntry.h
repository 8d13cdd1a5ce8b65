#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The desktop entry (Desktop Entry Specification 1.4) that lets the desktop start this program on a file.
class DesktopEntry {
public:
    // The program path as the first word of an Exec value. It is quoted and escaped only when it holds a
    // reserved character, because Debian 12's xdg-open and xdg-mime take the first word literally and
    // skip an entry whose program path is quoted.
    static QString execProgram(const QString& programPath);

    // The whole entry: the program at programPath opens one file (%f) of any of mimeTypes, with the
    // given Icon value.
    static QByteArray forProgram(const QString& programPath, const QStringList& mimeTypes, const QString& icon);

    // The MimeType list of an entry this class wrote, so another type can be added to it.
    static QStringList mimeTypesOf(const QByteArray& entry);
};
