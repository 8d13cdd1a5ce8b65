#pragma once

#include <QByteArray>

// An empty byte array with room for capacity bytes. Where the system offers it, the room is mapped in
// large pages as it is first written: filling 60 MB of new memory a 4 KB page at a time cost 380 ms in
// page faults alone on a virtual machine, against 20 ms in 2 MB pages.
QByteArray reserveLargeBuffer(qsizetype capacity);
