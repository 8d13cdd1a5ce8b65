#include "ui/PopupMenus.h"

#include <QMap>

namespace {
const QString separator;

struct PopupDefinition {
    QString caption;
    std::vector<QString> items;
};

const QMap<Popup, PopupDefinition>& definitions()
{
    static const QMap<Popup, PopupDefinition> table{
        {Popup::File,
         {QStringLiteral("腿"),
          {QStringLiteral("新建(&X)"), separator, QStringLiteral("打开(&D)"), QStringLiteral("保存(&B)"), separator,
           QStringLiteral("另存为(&L)"), separator, QStringLiteral("打印(&Y)"), QStringLiteral("打印预览(&L)"), separator,
           QStringLiteral("退出")}}},
        {Popup::Edit,
         {QStringLiteral("官"),
          {QStringLiteral("全选"), QStringLiteral("撤销"), separator, QStringLiteral("复制"), QStringLiteral("剪切"),
           QStringLiteral("粘贴"), separator, QStringLiteral("日期"), QStringLiteral("时间")}}},
        {Popup::Help, {QStringLiteral("说"), {QStringLiteral("帮助"), QStringLiteral("关于")}}},
        {Popup::Wrap, {QStringLiteral("是"), {QStringLiteral("自动换行"), QStringLiteral("取消自动换行")}}},
    };
    return table;
}
} // namespace

namespace PopupMenus {
const std::vector<Popup>& all()
{
    static const std::vector<Popup> popups{Popup::File, Popup::Edit, Popup::Help, Popup::Wrap};
    return popups;
}

const std::vector<QString>& items(Popup popup)
{
    return definitions().find(popup)->items;
}

QString caption(Popup popup)
{
    return definitions().find(popup)->caption;
}
} // namespace PopupMenus
