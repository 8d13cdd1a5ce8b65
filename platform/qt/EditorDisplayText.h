#pragma once

#include <QByteArrayView>
#include <QString>

// One line of the edit box's UTF-8 as the edit box shows it. The edit box (Scintilla in UTF-8 mode)
// draws each byte of an invalid or non-character sequence, and each raw byte's character, as "xNN", control characters by their
// names (NUL, ESC, the C1 names, LS, PS), and everything else as the character it encodes.
// The line holds no CR or LF; those end lines and are not shown.
namespace EditorDisplayText {
QString fromUtf8Line(QByteArrayView line);
}
