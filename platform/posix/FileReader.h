#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QString>

#include <limits>

struct ReadResult {
    QByteArray bytes;
    FileError error = FileError::None;
};

// The whole file as raw bytes, NULs included, after following symlinks. A missing or unreadable
// path, a directory, anything but a regular file, and a file of more than maxBytes come back as
// an error with no bytes. Nothing here blocks on a pipe or reads a device without end.
ReadResult readWholeFile(const QString& path, qsizetype maxBytes = std::numeric_limits<qsizetype>::max());
