#pragma once

#include "platform/WindowForm.h"

#include <QMap>
#include <QWidget>

class EditBox;
class FindDialog;
class GuiEvents;
class MenuSkin;
class QAction;
class QMenu;
class QTimer;

// The one window: the edit box, the hidden button bar and fields, the popups and the timers, each
// named and placed as the form says. It forwards every event to the handlers and decides nothing itself.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(const WindowForm& form);

    void setEventHandler(GuiEvents* events);
    EditBox* editBox() const { return m_editBox; }
    QMenu* popup(Popup popup) const { return m_popups.value(popup); }
    // The item of any popup by its name in the popup's list, "submenu/item" for a submenu's.
    QAction* popupItem(const QString& item) const { return m_popupItems.value(item); }
    QTimer* timer(const QString& name) const;
    // The find dialog, made the first time it is asked for.
    FindDialog& findDialog();
    // Gives the window its form size measured over the frame, once the window manager has framed it.
    void fitOuterSize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls(const std::vector<ControlLayout>& controls);
    void createTimers(const std::vector<QString>& timers);
    void createPopups(const std::vector<PopupMenu>& popups);

    GuiEvents* m_events = nullptr;
    EditBox* m_editBox = nullptr;
    MenuSkin* m_menuSkin = nullptr;
    FindDialog* m_findDialog = nullptr;
    QMap<Popup, QMenu*> m_popups;
    QMap<QString, QAction*> m_popupItems;
    QSize m_outerSize;
    bool m_outerSizeFitted = false;
};
