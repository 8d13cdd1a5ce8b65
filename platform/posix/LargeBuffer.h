#pragma once

#include <QByteArray>

// Asks for large pages under the memory bytes holds, up to its capacity, before it is first written.
// Filling 60 MB of new memory a 4 KB page at a time cost 250-380 ms in page faults alone on a virtual
// machine, against 20-25 ms in 2 MB pages. Only advice: where the kernel cannot follow it, the memory is
// the same, in smaller pages.
void adviseLargePages(QByteArray& bytes);
// An empty byte array with room for capacity bytes, advised as above.
QByteArray reserveLargeBuffer(qsizetype capacity);
