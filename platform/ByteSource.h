#pragma once

#include <QByteArrayView>
#include <functional>

// Takes a file's bytes piece by piece, in order.
using ByteSink = std::function<void(QByteArrayView piece)>;
// Makes a file's bytes and hands them to a sink as it goes, so that a large file is never held whole
// on its way to the disk.
using ByteSource = std::function<void(const ByteSink& sink)>;
