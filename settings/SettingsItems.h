#pragma once

#include <QString>

// The items of the settings file: each value under its own section, all with the same key.
namespace SettingsItems {
inline const QString 窗口大小 = QStringLiteral("窗口大小");
inline const QString 自动换行 = QStringLiteral("自动换行");
inline const QString 文件关联 = QStringLiteral("文件关联");
inline const QString 现行状态 = QStringLiteral("现行状态");
} // namespace SettingsItems
