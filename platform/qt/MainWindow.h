#pragma once

#include "platform/GuiTypes.h"

#include <QMap>
#include <QWidget>

class EditBox;
class GuiEvents;
class MenuSkin;
class QMenu;
class QTimer;

// The one window: the edit box, the hidden button bar and fields, the popups and the timers, each
// named as on the form. It forwards every event to the handlers and decides nothing itself.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow();

    void setEventHandler(GuiEvents* events);
    EditBox* editBox() const { return m_editBox; }
    QMenu* popup(Popup popup) const { return m_popups.value(popup); }
    QTimer* timer(const QString& name) const;
    // Gives the window its form size measured over the frame, once the window manager has framed it.
    void fitOuterSize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void createControls();
    void createPopups();
    void createComponents();

    GuiEvents* m_events = nullptr;
    EditBox* m_editBox = nullptr;
    MenuSkin* m_menuSkin = nullptr;
    QMap<Popup, QMenu*> m_popups;
    bool m_outerSizeFitted = false;
};
