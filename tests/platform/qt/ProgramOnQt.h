#pragma once

#include "app/Program.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtGuiRuntime.h"
#include "platform/qt/QtSystemServices.h"
#include "ui/FormLayout.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <gtest/gtest.h>

// The real program on the real window, offscreen, started as main starts it: the window shows, then
// the start-up handler runs.
struct ProgramOnQt {
    ProgramOnQt()
    {
        gui.window().show();
        program.OnMainWindowCreated();
        QApplication::processEvents();
    }

    // Chooses the item as the user does: its action in the popup that holds it is triggered.
    void chooseMenuItem(const QString& caption)
    {
        for (Popup popup : {Popup::File, Popup::Edit, Popup::Help, Popup::Wrap}) {
            for (QAction* action : gui.window().popup(popup)->actions()) {
                if (action->text() == caption) {
                    action->trigger();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no popup holds " << caption.toStdString();
    }

    QtSystemServices system;
    QtGuiRuntime gui{FormLayout::mainWindow()};
    PlatformServices platform{gui, system};
    Program program{platform};
};
