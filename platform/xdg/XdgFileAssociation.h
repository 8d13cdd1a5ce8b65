#pragma once

#include <QString>

// Makes the program at commandPath this user's default opener of files with the extension ext, the
// freedesktop.org way: the desktop entry vantello.desktop in $XDG_DATA_HOME/applications, and the
// file's MIME type mapped to it under [Default Applications] in $XDG_CONFIG_HOME/mimeapps.list. Both
// files are replaced atomically, and every other line of mimeapps.list is kept.
//
// The extension is turned into its MIME type with the shared MIME database ("txt" is text/plain);
// an extension the database does not know is refused. Types added by earlier calls stay in the entry.
// An executable carries no icon here, so unless iconPath names an image file (.png, .svg, .svgz,
// .xpm) the entry shows the "vantello" icon that the installation puts in the hicolor theme.
//
// True when both files were written.
bool writeXdgFileTypeAssociation(const QString& commandPath, const QString& ext, const QString& iconPath);
