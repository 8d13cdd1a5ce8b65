#pragma once

#include "platform/FileError.h"

#include <QString>

// Why a file was not opened, as a value. A file too large for the edit box brings its figures along: its
// size on disk, the size of its text as UTF-8 when that was measured, and the most the edit box holds. A
// figure that is not known is 0.
struct OpenFailure {
    FileError error = FileError::None;
    qsizetype fileBytes = 0;
    qsizetype textBytes = 0;
    qsizetype capacity = 0;

    bool failed() const { return error != FileError::None; }
    // The one message for a file that could not be opened, however it was asked for: "打开文件失败！",
    // and why on a second line where that is known.
    QString message() const;
};
