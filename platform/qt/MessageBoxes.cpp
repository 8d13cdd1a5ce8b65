/*
 * Translates the program's own message box values into Qt's, and the user's answer back again.
 * showMessageBox waits in exec until the box is closed; showNonModalNote returns at once and
 * leaves behind a box that frees itself.
 */
#include "platform/qt/MessageBoxes.h"

#include <QMessageBox>

namespace {
QMessageBox::StandardButtons buttonsFor(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageBoxButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageBoxButtons::Ok:
        break;
    }
    // Ok leaves the switch by its break and ends here, as would a value outside the enum, so the
    // box has at least one button.
    return QMessageBox::Ok;
}

QMessageBox::Icon iconFor(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Stop:
        return QMessageBox::Critical;
    case MessageBoxIcon::Question:
        return QMessageBox::Question;
    case MessageBoxIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageBoxIcon::Information:
        return QMessageBox::Information;
    case MessageBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton buttonFor(MessageBoxResult answer)
{
    switch (answer) {
    case MessageBoxResult::Yes:
        return QMessageBox::Yes;
    case MessageBoxResult::No:
        return QMessageBox::No;
    case MessageBoxResult::Cancel:
        return QMessageBox::Cancel;
    case MessageBoxResult::Ok:
        break;
    }
    return QMessageBox::Ok;
}
} // namespace

MessageBoxResult showMessageBox(QWidget* parent, const QString& text, MessageBoxKind kind, const QString& title)
{
    QMessageBox box(iconFor(kind.icon), title, text, buttonsFor(kind.buttons), parent);
    // This takes effect only for a button that buttonsFor put in the box; with another one Qt
    // picks the default itself.
    box.setDefaultButton(buttonFor(kind.defaultButton));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageBoxResult::Yes;
    case QMessageBox::No:
        return MessageBoxResult::No;
    case QMessageBox::Cancel:
        return MessageBoxResult::Cancel;
    default:
        return MessageBoxResult::Ok;
    }
}

void showNonModalNote(QWidget* parent, const QString& text, const QString& title)
{
    // The box must outlive this call, so it is on the heap: closing it deletes it, and so does
    // deleting its parent, if it has one.
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
