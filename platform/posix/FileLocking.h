#pragma once

#include "platform/FileLock.h"

#include <QString>
#include <memory>

// Takes the lock on the file at path, creating the file readable by its owner only when missing.
// Null when another holder has it, or when the file cannot be opened. The lock is flock()'s, so
// two openings in one process exclude each other just as two processes do.
std::unique_ptr<FileLock> tryLockFile(const QString& path);
