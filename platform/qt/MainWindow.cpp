/*
 * Builds the window from a WindowForm and passes what happens in it to the GuiEvents handler,
 * naming the button, timer or menu item concerned. Until a handler is set those events are dropped
 * and closing is accepted. The order in the constructor matters: createPopups uses m_menuSkin, so
 * the skin has to be made first. The size is set in two steps, to the form's size at first and
 * then, once the frame's margins are known, to that size less the frame.
 */
#include "platform/qt/MainWindow.h"

#include "platform/FormNames.h"
#include "platform/GuiEvents.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/FindDialog.h"
#include "platform/qt/MenuSkin.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

MainWindow::MainWindow(const WindowForm& form)
    : m_outerSize(form.outerSize)
{
    setObjectName(Form::主窗口);
    setWindowTitle(form.caption);
    createControls(form.controls);
    createTimers(form.timers);
    m_menuSkin = new MenuSkin(this);
    createPopups(form.popups);
    resize(m_outerSize);
    move(50, 50);
    // A file dropped on the button bar opens as one dropped on the edit box does.
    setAcceptDrops(true);
}

void MainWindow::createControls(const std::vector<ControlLayout>& controls)
{
    for (const ControlLayout& control : controls) {
        QWidget* widget = nullptr;
        switch (control.kind) {
        case ControlKind::EditBox:
            widget = m_editBox = new EditBox(this);
            break;
        case ControlKind::Button: {
            auto* button = new QPushButton(control.caption, this);
            // The bar must never take the keyboard away from the edit box, or F1 to F6 would stop working.
            button->setFocusPolicy(Qt::NoFocus);
            // The name is copied into the lambda, while m_events is read at the click, so the
            // handler can be set or replaced after the controls are made.
            connect(button, &QPushButton::clicked, this, [this, name = control.name] {
                if (m_events)
                    m_events->onButtonClicked(name);
            });
            widget = button;
            break;
        }
        case ControlKind::Field:
            widget = new QLineEdit(this);
            break;
        case ControlKind::ColourPicker:
            widget = new QToolButton(this);
            break;
        }
        widget->setObjectName(control.name);
        widget->setGeometry(control.geometry);
        widget->setVisible(control.visibleAtStart);
    }
    // m_editBox is used unchecked here, in setEventHandler and in dropEvent, so the form must list
    // an EditBox.
    m_editBox->setFocus();
}

void MainWindow::createTimers(const std::vector<QString>& timers)
{
    for (const QString& name : timers) {
        auto* timer = new QTimer(this);
        timer->setObjectName(name);
        // A timer ticks once for each start and must be started again for another tick; none is
        // started here.
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, name] {
            if (m_events)
                m_events->onTimerTick(name);
        });
    }
}

void MainWindow::createPopups(const std::vector<PopupMenu>& popups)
{
    for (const PopupMenu& popup : popups) {
        auto* menu = new QMenu(popup.caption, this);
        QMap<QString, QMenu*> submenus;
        for (const QString& caption : popup.items) {
            // An empty caption stands for a separator, which goes into the popup itself even when
            // it follows a submenu's items.
            if (caption.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            // "submenu/item" puts the item in a submenu, made where its first item stands.
            const qsizetype slash = caption.indexOf(QLatin1Char('/'));
            QMenu* holder = menu;
            if (slash >= 0) {
                const QString name = caption.first(slash);
                // The map belongs to this popup alone, so two popups can each have a submenu of
                // the same name. Later items with that name join the submenu already made, even if
                // other items stand between.
                if (!submenus.contains(name)) {
                    submenus.insert(name, menu->addMenu(name));
                    m_menuSkin->apply(submenus.value(name));
                }
                holder = submenus.value(name);
            }
            // Without a slash indexOf gave -1, so sliced(0) keeps the whole caption; for "A/B"
            // slash is 1 and sliced(2) leaves "B".
            QAction* action = holder->addAction(caption.sliced(slash + 1));
            // Keyed by the full caption across all popups: if two share one, the map keeps the
            // later action, though both still report that caption.
            m_popupItems.insert(caption, action);
            connect(action, &QAction::triggered, this, [this, caption] {
                if (m_events)
                    m_events->onMenuItemChosen(caption);
            });
        }
        m_menuSkin->apply(menu);
        m_popups.insert(popup.popup, menu);
    }
}

void MainWindow::setEventHandler(GuiEvents* events)
{
    m_events = events;
    m_editBox->setEventHandler(events);
    // A dialog made later takes the handler from m_events in findDialog instead.
    if (m_findDialog)
        m_findDialog->setEventHandler(events);
}

FindDialog& MainWindow::findDialog()
{
    if (!m_findDialog) {
        m_findDialog = new FindDialog(this);
        m_findDialog->setEventHandler(m_events);
    }
    return *m_findDialog;
}

QTimer* MainWindow::timer(const QString& name) const
{
    // Finds the timer by the object name given in createTimers; the result is null for a name the
    // form did not list.
    return findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
}

void MainWindow::fitOuterSize()
{
    const QWindow* window = windowHandle();
    // Once fitted, later shows and moves return here, so a size the user has chosen is not undone.
    if (m_outerSizeFitted || !window)
        return;
    const QMargins frame = window->frameMargins();
    // Zero margins are taken to mean that the frame is not known yet; m_outerSizeFitted stays
    // false, so the next move tries again.
    if (frame.isNull())
        return;
    m_outerSizeFitted = true;
    // A form size of 800x600 with margins of 8 left, right and below and 31 above gives 784x561
    // inside the frame.
    resize(m_outerSize.shrunkBy(frame));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitOuterSize();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The frame is known only after the window manager has reparented the window, which shows up as a move.
    fitOuterSize();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers a drop only where the drag was accepted, so without this dropEvent would not be
    // called.
    if (!EditBox::droppedFile(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = EditBox::droppedFile(*event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    m_editBox->reportDroppedFile(path);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_events)
        m_events->OnMainWindowResized();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // OnCloseQuery can refuse the close by returning false, and the window then stays open.
    if (!m_events || m_events->OnCloseQuery())
        event->accept();
    else
        event->ignore();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Other changes, such as those of font or window state, arrive here too and are not reported.
    if (event->type() != QEvent::ActivationChange || !m_events)
        return;
    // The event does not say which way the activation went, so the window's present state decides.
    if (isActiveWindow())
        m_events->onMainWindowActivated();
    else
        m_events->onMainWindowDeactivated();
}
