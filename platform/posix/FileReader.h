#pragma once

#include "platform/FileReadResult.h"

#include <QString>

#include <limits>

// The whole file as raw bytes, NULs included, after following symlinks. A missing or unreadable
// path, a directory, anything but a regular file, and a file of more than maxBytes come back as
// an error with no bytes. Nothing here blocks on a pipe or reads a device without end.
FileReadResult readWholeFile(const QString& path, qsizetype maxBytes = std::numeric_limits<qsizetype>::max());
