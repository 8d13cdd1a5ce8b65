#pragma once

#include "platform/ByteSource.h"
#include "platform/FileError.h"
#include "platform/posix/FileSystemCalls.h"

#include <QByteArrayView>
#include <QString>

// Replaces the file at path with the bytes that source makes, so that a failed save never damages the old
// file. The source runs at most once, and only for a target that passes the checks below; once a piece
// fails to be written, the pieces after it are dropped.
// A symlink is followed to its final target. A target that is not a regular file, that has no
// write permission bit, or that this process may not write, is refused and left as it is.
// Normally a hidden temporary file in the same folder is written, synced and renamed over the
// target, and the folder is synced. A file with several hard links, or one whose folder refuses
// new files, is written in place after a synced backup copy, which restores it if the write
// fails. On failure the old file is intact and no temporary or backup file is left. One
// exception is a failed folder sync after the rename: the new bytes are then in place, but the
// save is not known to be durable, so it is still reported as an Io error.
FileError writeFileSafely(const QString& path, const ByteSource& source,
                          const FileSystemCalls& calls = FileSystemCalls::real());
// The same for bytes already held whole.
FileError writeFileSafely(const QString& path, QByteArrayView bytes,
                          const FileSystemCalls& calls = FileSystemCalls::real());

// Who may read a file that the save creates. An existing file keeps its own permission bits.
enum class NewFileMode { AsUmaskAllows, OwnerOnly };
FileError writeFileSafely(const QString& path, QByteArrayView bytes, NewFileMode newFileMode,
                          const FileSystemCalls& calls = FileSystemCalls::real());
