#pragma once

#include <QString>

// The controls keep the names they have on the form, so code, design and screen read alike.
// They are also the Qt object names of the real widgets.
namespace Form {
inline const QString 主窗口 = QStringLiteral("主窗口");
inline const QString 编辑框1 = QStringLiteral("编辑框1");
inline const QString 编辑框2 = QStringLiteral("编辑框2");
inline const QString 编辑框3 = QStringLiteral("编辑框3");
inline const QString 编辑框4 = QStringLiteral("编辑框4");
inline const QString 按钮1 = QStringLiteral("按钮1");
inline const QString 按钮2 = QStringLiteral("按钮2");
inline const QString 按钮3 = QStringLiteral("按钮3");
inline const QString 按钮4 = QStringLiteral("按钮4");
inline const QString 按钮5 = QStringLiteral("按钮5");
inline const QString 按钮8 = QStringLiteral("按钮8");
inline const QString 按钮9 = QStringLiteral("按钮9");
inline const QString 颜色选择器1 = QStringLiteral("颜色选择器1");
inline const QString 通用对话框1 = QStringLiteral("通用对话框1");
inline const QString 通用对话框2 = QStringLiteral("通用对话框2");
inline const QString 时钟1 = QStringLiteral("时钟1");
inline const QString 时钟2 = QStringLiteral("时钟2");
// A timer of the program's own beside the form's two: it writes the copy of unsaved text.
inline const QString 恢复时钟 = QStringLiteral("恢复时钟");
// Another of its own: it looks at the document's file once another program's writes to it pause.
inline const QString 监视时钟 = QStringLiteral("监视时钟");
// And one that runs a long search in slices, so that the window stays live while it goes on.
inline const QString 查找时钟 = QStringLiteral("查找时钟");
inline const QString 打印机1 = QStringLiteral("打印机1");
inline const QString 超级菜单1 = QStringLiteral("超级菜单1");
} // namespace Form
