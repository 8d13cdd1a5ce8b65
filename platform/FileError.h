#pragma once

// Why a file could not be read or written. The UI turns each one into the user's message.
// NotRegularFile is a pipe, a device or a socket; TooLarge a file the edit box cannot hold; NotEncodable a text
// with characters the file's encoding cannot hold, which is not written at all.
enum class FileError { None, NotFound, PermissionDenied, DiskFull, IsDirectory, NotRegularFile, TooLarge, Io, NotEncodable };
