#pragma once

#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>

// What the window shows of the edit box: the pixels last flushed to the screen, not a fresh rendering.
inline QImage shownPixels(MainWindow& window, EditBox& box)
{
    const QPoint origin = box.viewport()->mapTo(&window, QPoint(0, 0));
    const QSize size = box.viewport()->size();
    return window.screen()
        ->grabWindow(window.winId(), origin.x(), origin.y(), size.width(), size.height())
        .toImage();
}
