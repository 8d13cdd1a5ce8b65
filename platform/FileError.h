#pragma once

// Why a file could not be read or written. The UI turns each one into the user's message.
// NotRegularFile is a pipe, a device or a socket; TooLarge a file the edit box cannot hold; NotEncodable a text
// that a file in its encoding would not give back, which is not written at all: it has characters the encoding
// cannot hold, or raw bytes that would read back as something else.
enum class FileError { None, NotFound, PermissionDenied, DiskFull, IsDirectory, NotRegularFile, TooLarge, Io, NotEncodable };
