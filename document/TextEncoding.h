#pragma once

// How a file's bytes are written. New documents are GBK, and so is every file that is not UTF-8, unless its
// text reads clearly better as Big5.
enum class TextEncoding { GBK, UTF8, UTF8WithBom, Big5 };
