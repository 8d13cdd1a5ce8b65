#pragma once

// Why a file could not be read or written. The UI turns each one into the user's message.
enum class FileError { None, NotFound, PermissionDenied, DiskFull, IsDirectory, Io };
