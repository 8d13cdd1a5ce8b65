#pragma once

#include "platform/FileError.h"

#include <QByteArray>

// A whole file's bytes, or why it could not be read (and then no bytes).
struct FileReadResult {
    QByteArray bytes;
    FileError error = FileError::None;
};
