#pragma once

// How a file's bytes are written. New documents and every file that is not UTF-8 are GBK.
enum class TextEncoding { GBK, UTF8, UTF8WithBom };
