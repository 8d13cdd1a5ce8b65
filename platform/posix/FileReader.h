#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QString>

struct ReadResult {
    QByteArray bytes;
    FileError error = FileError::None;
};

// The whole file as raw bytes, NULs included. A missing, unreadable or directory path comes
// back as an error with no bytes.
ReadResult readWholeFile(const QString& path);
