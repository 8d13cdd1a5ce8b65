#include "editing/Appearance.h"

#include "platform/FormNames.h"
#include "platform/PopupAtMouse.h"
#include "settings/SettingsItems.h"

namespace {
// 编辑框3 holds "1" while "自动换行" is in force and "" otherwise.
const QString wrapOn = QStringLiteral("1");
} // namespace

Appearance::Appearance(PlatformServices& platform)
    : m_platform(platform)
    , m_settings(platform.system)
{
}

// The dialog starts from its own defaults, black text included, not from the edit box's current look.
// Confirming it applies its font and its colour together.
void Appearance::ChooseFont()
{
    const std::optional<FontChoice> choice = m_platform.gui.runFontDialog();
    if (!choice)
        return;
    m_platform.gui.setEditorFont(choice->font);
    m_platform.gui.setEditorTextColour(choice->colour);
}

void Appearance::openColourPicker()
{
    if (const std::optional<Colour> colour = m_platform.gui.runColourPicker())
        m_platform.gui.setEditorTextColour(*colour);
}

// The warning says the text will be deleted, but no wrap change touches the text: the user's work is kept.
void Appearance::ShowWrapMenu()
{
    const MessageBoxResult answer
        = m_platform.gui.messageBox(QStringLiteral("更改自动换行会删除所有文本，是否继续？"),
                                    MessageBoxKinds::YesNoExclamation, QStringLiteral("警告:"));
    if (answer == MessageBoxResult::Yes)
        PopupAtMouse(m_platform.gui, Popup::Wrap, 10);
}

// Each item does what its name says: "自动换行" wraps long lines at the right edge, "取消自动换行" lets
// them run on behind a horizontal scroll bar.
void Appearance::OnAutoWrapItem()
{
    const QString state = m_platform.gui.fieldText(Form::编辑框3);
    if (!state.isEmpty())
        return;
    m_platform.gui.setScrollBarMode(ScrollBarMode::VerticalOnly);
    // The item records the state before the change, which is always "" here. Nothing reads it back, and a
    // failed write goes unnoticed.
    m_settings.writeItem(SettingsItems::自动换行, SettingsItems::现行状态, state);
    m_platform.gui.setFieldText(Form::编辑框3, wrapOn);
}

// Unlike "自动换行", this item writes nothing to the settings file.
void Appearance::OnCancelAutoWrapItem()
{
    m_platform.gui.setScrollBarMode(ScrollBarMode::Both);
    m_platform.gui.setFieldText(Form::编辑框3, QString());
}
