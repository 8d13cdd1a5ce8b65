#pragma once

#include "platform/GuiTypes.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

// The one window as the program lays it out. The back end builds it from this when it starts, so the
// controls keep their form names, places and start states wherever the window is drawn.
enum class ControlKind { EditBox, Button, Field, ColourPicker };

// A control's place is relative to the client area, in pixels.
struct ControlLayout {
    QString name;
    ControlKind kind;
    QRect geometry;
    bool visibleAtStart;
    QString caption;
};

// A popup menu's items in order; an empty caption is a divider line. The popup's own caption is never shown.
struct PopupMenu {
    Popup popup;
    QString caption;
    std::vector<QString> items;
};

struct WindowForm {
    QString caption;
    QSize outerSize;
    std::vector<ControlLayout> controls;
    // Each ticks once after the delay it is started with.
    std::vector<QString> timers;
    std::vector<PopupMenu> popups;
};
