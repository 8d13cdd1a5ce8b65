#include "ui/ButtonBar.h"

#include "platform/FormNames.h"
#include "platform/PlatformServices.h"
#include "settings/SettingsItems.h"

#include <algorithm>

namespace {
// The bar buttons in the order the bar shows and hides them.
const QString barButtonsInToggleOrder[]{Form::按钮2, Form::按钮1, Form::按钮3, Form::按钮4, Form::按钮5, Form::按钮8, Form::按钮9};
constexpr int frameAllowance = 31;
constexpr int barHeightAllowance = 16;
constexpr int topBelowBar = 17;
} // namespace

ButtonBar::ButtonBar(PlatformServices& platform)
    : m_platform(platform)
    , m_settings(platform.system)
{
}

void ButtonBar::setButtonsVisible(bool visible)
{
    for (const QString& button : barButtonsInToggleOrder)
        m_platform.gui.setControlVisible(button, visible);
}

void ButtonBar::ShowButtonBar()
{
    GuiRuntime& gui = m_platform.gui;
    setButtonsVisible(true);
    if (gui.fieldText(Form::编辑框4) != barHidden)
        return;
    const int savedHeight = gui.windowOuterHeight() - frameAllowance;
    m_settings.writeItem(SettingsItems::窗口大小, SettingsItems::现行状态, QString::number(savedHeight));
    QRect box = gui.controlGeometry(Form::编辑框1);
    // The box never reaches below the client area while the bar is shown.
    const int height = std::min(box.height() - barHeightAllowance, gui.clientSize().height() - topBelowBar);
    box.setHeight(height);
    box.moveTop(topBelowBar);
    gui.setControlGeometry(Form::编辑框1, box);
    gui.setFieldText(Form::编辑框4, QString());
}

void ButtonBar::HideButtonBar()
{
    GuiRuntime& gui = m_platform.gui;
    setButtonsVisible(false);
    if (!gui.fieldText(Form::编辑框4).isEmpty())
        return;
    bool isNumber = false;
    const QString stored = m_settings.readItem(SettingsItems::窗口大小, SettingsItems::现行状态);
    const double value = stored.toDouble(&isNumber);
    const int clientHeight = gui.clientSize().height();
    // A missing or broken value would give the box no height and hide the whole text. One taller than
    // the client area, saved before the window was made smaller, would push the last lines out of it.
    const int height = isNumber && value >= 1 ? static_cast<int>(std::min(value, double(clientHeight))) : clientHeight;
    QRect box = gui.controlGeometry(Form::编辑框1);
    box.setTop(0);
    box.setHeight(height);
    gui.setControlGeometry(Form::编辑框1, box);
    gui.setFieldText(Form::编辑框4, barHidden);
}
