#pragma once

#include "platform/MessageBox.h"

#include <QString>

class QWidget;

// A modal Qt message box with the buttons and icon that the Win32 flags ask for.
MessageBoxResult showMessageBox(QWidget* parent, const QString& text, int flags, const QString& title);
// A warning that stays on screen while the program goes on, and goes away when dismissed.
void showNonModalNote(QWidget* parent, const QString& text, const QString& title);
