#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One item of a Windows profile (INI) file, read or written in memory. The file, the
// section, the key and the value are GBK bytes (code page 936); the caller reads and
// writes the file itself. Both functions accept any bytes and run in linear time.
//
// The file follows the Windows profile rules:
// - A line whose first non-blank byte is '[' and which holds a later ']' is a section
//   header; the name lies between '[' and the last ']' of the line. A line starting with
//   ';' is a comment. Any other line holding '=' is a key line: key before the first
//   '=', value after it. Every remaining non-blank line is an unknown line.
// - Names match without regard to ASCII case; blanks (space, tab) around names and
//   values do not count. Lines may end in CRLF, LF or a lone CR.
// - A UTF-8 byte order mark is not skipped, so a header right behind it does not match,
//   as on Windows: writing such a section appends a new one at the end of the file.
// - A name or value given by the caller ends at its first CR or LF, because a profile
//   line cannot hold a line break and a value must never inject lines into the file.
// - As on Windows, a written name cannot be read back if it contains '=' or ']', starts
//   with '[' or ';', or (a section) ends in a GBK lead byte that would swallow the ']'.
class IniFile {
public:
    // The value of key in section, or "" when the file, section or key is absent. Only
    // the first section with a matching name counts, and within it the first matching
    // key. One pair of matching double or single quotes around the value is removed, as
    // Windows does, so a value such as "'a b'" reads as "a b".
    static QByteArray readItem(QByteArrayView fileBytes, QByteArrayView section, QByteArrayView key);

    // The file with key in section created or replaced; all other bytes are kept as they
    // are. A replaced key keeps its spelling and its line end and becomes "key=value". A
    // new key follows the section's last key or unknown line, and a new section goes to
    // the end of the file; new lines end in CRLF. The value is written as given, without
    // added quotes.
    static QByteArray writeItem(QByteArrayView fileBytes, QByteArrayView section, QByteArrayView key,
                                QByteArrayView value);
};
