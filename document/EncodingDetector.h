#pragma once

#include "document/TextEncoding.h"

#include <QByteArrayView>
#include <optional>

// Guesses a file's encoding from its bytes by reading them as GBK, as UTF-8 and as Big5, and pricing each
// reading with TextPricer: a character that is likely in its script and setting is cheap, an unlikely one
// is dear. The cheaper of GBK and UTF-8 wins, and a tie goes to GBK, the encoding this editor is for.
// Big5 wins only on a text of at least a short paragraph, and only at less than half the winner's price:
// read as GBK, Big5 text is a plausible run of hanzi too.
//
// A file whose sample has a NUL in nearly every other byte, and reads cleanly as UTF-16, is UTF-16 without a
// byte order mark, little or big endian by where the NULs are; no pricing is needed.
//
// Only a sample is priced: 64 KiB from the line of the first non-ASCII byte, so the cost stays small at any
// file size. UTF-8 takes part only when the whole file is well-formed UTF-8, since the rest of it must read.
class EncodingDetector {
public:
    // The file's encoding, given its bytes without a byte order mark: UTF16LE or UTF16BE, else GBK, UTF8 or
    // Big5. An empty or pure-ASCII file is GBK.
    static TextEncoding detect(QByteArrayView fileBytes);

    // What each reading of the sample costs, in points; no price where the reading does not take part.
    struct Prices {
        long gbk = 0;
        std::optional<long> utf8;
        std::optional<long> big5;
    };
    static Prices prices(QByteArrayView fileBytes);
};
