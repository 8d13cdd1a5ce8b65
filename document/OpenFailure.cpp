/*
 * Builds the Chinese text shown when a file cannot be opened. A failed first line is followed by a
 * reason chosen from the error code, and only the too-large case reads the byte counts. Those are
 * rounded to three figures unless rounding would hide the difference from the limit.
 */
#include "document/OpenFailure.h"

#include <QLocale>

namespace {

// In decimal units, as the desktop's file managers show sizes, with three figures: 1.08 GB, 450 MB.
QString roundedSize(qsizetype bytes)
{
    if (bytes < 1000)
        return QStringLiteral("%1 字节").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1000;
    int unit = 0;
    // Stepping up at 999.5 rather than 1000 keeps rounding from printing "1000 KB": 999,600 bytes
    // becomes 0.9996 MB and shows as 1.00 MB.
    while (value >= 999.5 && unit < 3) {
        value /= 1000;
        ++unit;
    }
    // The cut-offs sit where rounding would add a digit: 9.996 would print as 10.00, so it drops
    // to one decimal and gives 10.0.
    const int decimals = value < 9.995 ? 2 : value < 99.95 ? 1 : 0;
    return QString::number(value, 'f', decimals) + u' ' + QLatin1StringView(units[unit]);
}

QString exactSize(qsizetype bytes)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(qlonglong(bytes)) + QStringLiteral(" 字节");
}

QString tooLargeReason(const OpenFailure& failure)
{
    // Rounded alike, a text just over the limit would seem to fit; then both are given to the byte.
    const qsizetype measured = failure.textBytes > 0 ? failure.textBytes : failure.fileBytes;
    // For example, 450,000,001 bytes against a limit of 450,000,000 both round to 450 MB, so every
    // figure switches to exact bytes.
    const bool exact = roundedSize(measured) == roundedSize(failure.capacity);
    const auto size = [exact](qsizetype bytes) { return exact ? exactSize(bytes) : roundedSize(bytes); };
    const QString limit = QStringLiteral("而编辑框最多容纳 %1。").arg(size(failure.capacity));
    if (failure.fileBytes <= 0)
        return QStringLiteral("文件太大：") + limit;
    if (failure.textBytes <= 0)
        return QStringLiteral("文件太大：文件有 %1，").arg(size(failure.fileBytes)) + limit;
    return QStringLiteral("文件太大：文件有 %1，转为 UTF-8 后有 %2，")
               .arg(size(failure.fileBytes), size(failure.textBytes))
        + limit;
}

QString reason(const OpenFailure& failure)
{
    switch (failure.error) {
    case FileError::NotFound:
        return QStringLiteral("文件不存在。");
    case FileError::PermissionDenied:
        return QStringLiteral("没有读取这个文件的权限。");
    case FileError::IsDirectory:
        return QStringLiteral("这是一个文件夹，不是文件。");
    case FileError::NotRegularFile:
        return QStringLiteral("这不是普通文件，而是管道、设备或套接字。");
    case FileError::TooLarge:
        return tooLargeReason(failure);
    case FileError::Io:
        return QStringLiteral("读取文件时出错。");
    // These give an empty reason, which makes message() leave out the second line.
    case FileError::None:
    case FileError::DiskFull:
    case FileError::NotEncodable:
        break;
    }
    return {};
}
} // namespace

QString OpenFailure::message() const
{
    const QString failed = QStringLiteral("打开文件失败！");
    const QString why = reason(*this);
    return why.isEmpty() ? failed : failed + u'\n' + why;
}
