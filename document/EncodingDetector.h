#pragma once

#include "document/TextEncoding.h"

#include <QByteArrayView>
#include <optional>

// Guesses a file's encoding from its bytes by reading them as GBK, as UTF-8 and as Big5, and pricing each
// reading: a character that is likely in its script and setting is cheap, an unlikely one is dear. The
// cheapest reading wins, and a tie goes to GBK, the encoding this editor is for.
//
// Only a sample is read, the text around the first non-ASCII byte, so the cost stays small at any file
// size; the whole file must still be valid UTF-8 for UTF-8 to win.
class EncodingDetector {
public:
    // The file's encoding, given its bytes without a byte order mark: GBK, UTF8 or Big5. An empty or
    // pure-ASCII file is GBK.
    static TextEncoding detect(QByteArrayView fileBytes);

    // What each reading of the sample costs, in points; no price where the reading does not take part.
    struct Prices {
        long gbk = 0;
        std::optional<long> utf8;
        std::optional<long> big5;
    };
    static Prices prices(QByteArrayView fileBytes);
};
