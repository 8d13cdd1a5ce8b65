#pragma once

#include "platform/MessageBox.h"

#include <QString>

class QWidget;

// A modal Qt message box with the buttons, icon and default button of the kind.
MessageBoxResult showMessageBox(QWidget* parent, const QString& text, MessageBoxKind kind, const QString& title);
// A warning that stays on screen while the program goes on, and goes away when dismissed.
void showNonModalNote(QWidget* parent, const QString& text, const QString& title);
