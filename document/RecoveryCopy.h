#pragma once

#include "document/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <optional>

// A copy of unsaved text, kept so that a crash loses nothing typed. It holds the edit box's own
// bytes, unchanged, so the recovered text is exactly what was on screen, with the file it belongs
// to, that file's encoding and when the copy was made.
struct RecoveryCopy {
    QString filePath; // "" for text that belongs to no file
    TextEncoding encoding = TextEncoding::GBK;
    QDateTime savedAt;
    QByteArray text;

    // Puts the copy as stored into buffer in place of what it held: a short header, an empty line, then
    // the text. A buffer that is not shared and has room takes it without allocating.
    static void write(QByteArray& buffer, const QString& filePath, TextEncoding encoding, const QDateTime& savedAt,
                      QByteArrayView text);
    // Nothing when the bytes are not a whole copy of this kind.
    static std::optional<RecoveryCopy> fromBytes(const QByteArray& bytes);
};
