#pragma once

#include <QString>

// The items of the settings file: the form's three values, each under its own section with the same key,
// and the forum page the About box offers.
namespace SettingsItems {
inline const QString 窗口大小 = QStringLiteral("窗口大小");
inline const QString 自动换行 = QStringLiteral("自动换行");
inline const QString 文件关联 = QStringLiteral("文件关联");
inline const QString 现行状态 = QStringLiteral("现行状态");
inline const QString 关于 = QStringLiteral("关于");
inline const QString 论坛地址 = QStringLiteral("论坛地址");
} // namespace SettingsItems
