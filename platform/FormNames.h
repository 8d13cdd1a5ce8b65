#pragma once

#include <QString>

// The controls keep the names they have on the form, so code, design and screen read alike.
// They are also the Qt object names of the real widgets.
namespace Form {
// The main window.
inline const QString 主窗口 = QStringLiteral("主窗口");
// The edit box that holds the text.
inline const QString 编辑框1 = QStringLiteral("编辑框1");
// Three hidden fields, each a flag shared between handlers, "" or "1": whether .txt files were associated,
inline const QString 编辑框2 = QStringLiteral("编辑框2");
// whether the text wraps,
inline const QString 编辑框3 = QStringLiteral("编辑框3");
// and whether the button bar is hidden.
inline const QString 编辑框4 = QStringLiteral("编辑框4");
// The hidden button bar: 文件,
inline const QString 按钮1 = QStringLiteral("按钮1");
// 字体选择,
inline const QString 按钮2 = QStringLiteral("按钮2");
// 格式 (the wrap menu),
inline const QString 按钮3 = QStringLiteral("按钮3");
// 帮助,
inline const QString 按钮4 = QStringLiteral("按钮4");
// 文件关联,
inline const QString 按钮5 = QStringLiteral("按钮5");
// 文本颜色,
inline const QString 按钮8 = QStringLiteral("按钮8");
// and 编辑.
inline const QString 按钮9 = QStringLiteral("按钮9");
// The colour picker of the text colour.
inline const QString 颜色选择器1 = QStringLiteral("颜色选择器1");
// The file and font dialogs; the file name it holds is where the next file dialog starts.
inline const QString 通用对话框1 = QStringLiteral("通用对话框1");
// A second common dialog that the form has and nothing uses; kept so that the form is whole.
inline const QString 通用对话框2 = QStringLiteral("通用对话框2");
// A timer that the form has and nothing starts; kept so that the form is whole.
inline const QString 时钟1 = QStringLiteral("时钟1");
// The re-save timer: once a file is saved, it writes later edits back to it.
inline const QString 时钟2 = QStringLiteral("时钟2");
// A timer of the program's own beside the form's two: it writes the copy of unsaved text.
inline const QString 恢复时钟 = QStringLiteral("恢复时钟");
// Another of its own: it looks at the document's file once another program's writes to it pause.
inline const QString 监视时钟 = QStringLiteral("监视时钟");
// And one that runs a long search in slices, so that the window stays live while it goes on.
inline const QString 查找时钟 = QStringLiteral("查找时钟");
// The printer.
inline const QString 打印机1 = QStringLiteral("打印机1");
// The look of the popup menus.
inline const QString 超级菜单1 = QStringLiteral("超级菜单1");
} // namespace Form
