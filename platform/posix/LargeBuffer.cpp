/*
 * Reserves byte arrays and passes their whole capacity, not just their size, to adviseHugePages().
 */
#include "platform/posix/LargeBuffer.h"

#include "HugePages.h"

void adviseLargePages(QByteArray& bytes)
{
    adviseHugePages(bytes.data(), static_cast<std::size_t>(bytes.capacity()));
}

QByteArray reserveLargeBuffer(qsizetype capacity)
{
    QByteArray bytes;
    bytes.reserve(capacity);
    adviseLargePages(bytes);
    return bytes;
}
