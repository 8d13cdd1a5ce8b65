#pragma once

// How a file's bytes are written. New documents, and every file that is not UTF-8 or UTF-16, are GBK,
// unless its text reads clearly better as Big5. The forms with a byte order mark write it; the others are
// read with one only when the file has it, so UTF-16 found without a mark is saved without one.
enum class TextEncoding { GBK, UTF8, UTF8WithBom, UTF16LE, UTF16BE, UTF16LEWithBom, UTF16BEWithBom, Big5 };
