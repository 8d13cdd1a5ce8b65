#pragma once

#include <QObject>

class QMenu;

// 超级菜单1: the look of the popup menus, from the colours and font stored with the form.
class MenuSkin : public QObject {
    Q_OBJECT
public:
    explicit MenuSkin(QObject* parent);
    void apply(QMenu* menu) const;
    QString styleSheet() const;
};
