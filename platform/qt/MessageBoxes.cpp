#include "platform/qt/MessageBoxes.h"

#include <QMessageBox>

namespace {
constexpr int buttonsMask = 0x0F;
constexpr int iconMask = 0xF0;
constexpr int win32YesNoCancel = 3;
constexpr int win32YesNo = 4;
constexpr int win32OkCancel = 1;
constexpr int win32IconStop = 0x10;
constexpr int win32IconQuestion = 0x20;
constexpr int win32IconExclamation = 0x30;
constexpr int win32IconInformation = 0x40;

QMessageBox::StandardButtons buttonsFor(int flags)
{
    switch (flags & buttonsMask) {
    case win32OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case win32YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case win32YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconFor(int flags)
{
    switch (flags & iconMask) {
    case win32IconStop:
        return QMessageBox::Critical;
    case win32IconQuestion:
        return QMessageBox::Question;
    case win32IconExclamation:
        return QMessageBox::Warning;
    case win32IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}
} // namespace

MessageBoxResult showMessageBox(QWidget* parent, const QString& text, int flags, const QString& title)
{
    const QMessageBox::StandardButtons buttons = buttonsFor(flags);
    QMessageBox box(iconFor(flags), title, text, buttons, parent);
    // As on Windows, the first button is the default: Yes, or OK.
    box.setDefaultButton(buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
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
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
