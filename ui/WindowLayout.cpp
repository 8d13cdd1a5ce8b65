#include "ui/WindowLayout.h"

#include "platform/FormNames.h"
#include "platform/GuiRuntime.h"

#include <algorithm>

namespace WindowLayout {
void fitEditBox(GuiRuntime& gui)
{
    QRect box = gui.controlGeometry(Form::编辑框1);
    const QSize client = gui.clientSize();
    // Below the button bar the box is shortened by its top, so the last lines and the horizontal
    // scroll bar stay inside the window.
    box.setSize(QSize(client.width(), client.height() - std::max(0, box.top())));
    gui.setControlGeometry(Form::编辑框1, box);
}
} // namespace WindowLayout
