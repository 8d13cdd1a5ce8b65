#include "platform/qt/MenuSkin.h"

#include "platform/FontSpec.h"
#include "platform/FormNames.h"

#include <QFont>
#include <QMenu>

namespace {
// The skin's stored colours, in their stored order. Which one paints what is ours to choose:
// white ground, a sage highlight and frame, a pale separator, dark teal text.
constexpr const char* background = "#FFFFFF";
constexpr const char* highlight = "#98B198";
constexpr const char* frame = "#98B198";
constexpr const char* separatorColour = "#D7E9B1";
constexpr const char* text = "#006666";
constexpr const char* highlightedText = "#FFFFFF";
constexpr const char* disabledText = "#8D8D8D";
constexpr int fontPixelHeight = 12;
} // namespace

MenuSkin::MenuSkin(QObject* parent)
    : QObject(parent)
{
    setObjectName(Form::超级菜单1);
}

QString MenuSkin::styleSheet() const
{
    return QStringLiteral("QMenu { background: %1; border: 1px solid %2; color: %3; padding: 2px; }"
                          "QMenu::item { padding: 3px 18px 3px 18px; }"
                          "QMenu::item:selected { background: %4; color: %5; }"
                          "QMenu::item:disabled { color: %6; }"
                          "QMenu::separator { height: 1px; background: %7; margin: 3px 6px; }")
        .arg(QLatin1String(background), QLatin1String(frame), QLatin1String(text), QLatin1String(highlight),
             QLatin1String(highlightedText), QLatin1String(disabledText), QLatin1String(separatorColour));
}

void MenuSkin::apply(QMenu* menu) const
{
    QFont font(FontSpec::formTypeface);
    font.setPixelSize(fontPixelHeight);
    menu->setFont(font);
    menu->setStyleSheet(styleSheet());
}
