#pragma once

#include <QString>

// The captions of the popup items, which are also how the command map names them. "&" marks an access
// key; two items of the file popup share L, as they always have.
namespace MenuItem {
inline const QString 新建 = QStringLiteral("新建(&X)");
inline const QString 打开 = QStringLiteral("打开(&D)");
inline const QString 保存 = QStringLiteral("保存(&B)");
inline const QString 另存为 = QStringLiteral("另存为(&L)");
inline const QString 打印 = QStringLiteral("打印(&Y)");
inline const QString 打印预览 = QStringLiteral("打印预览(&L)");
inline const QString 退出 = QStringLiteral("退出");
inline const QString 全选 = QStringLiteral("全选");
inline const QString 撤销 = QStringLiteral("撤销");
inline const QString 复制 = QStringLiteral("复制");
inline const QString 剪切 = QStringLiteral("剪切");
inline const QString 粘贴 = QStringLiteral("粘贴");
inline const QString 日期 = QStringLiteral("日期");
inline const QString 时间 = QStringLiteral("时间");
inline const QString 帮助 = QStringLiteral("帮助");
inline const QString 关于 = QStringLiteral("关于");
inline const QString 自动换行 = QStringLiteral("自动换行");
inline const QString 取消自动换行 = QStringLiteral("取消自动换行");

// The edit box's own menu.
inline const QString 撤销U = QStringLiteral("撤销(&U)");
inline const QString 重做R = QStringLiteral("重做(&R)");
inline const QString 剪切T = QStringLiteral("剪切(&T)");
inline const QString 复制C = QStringLiteral("复制(&C)");
inline const QString 粘贴P = QStringLiteral("粘贴(&P)");
inline const QString 删除D = QStringLiteral("删除(&D)");
inline const QString 全选A = QStringLiteral("全选(&A)");
} // namespace MenuItem
