/*
 * Loads a bundled font on first use and appends its family to the end of a widget's own family
 * list. Without that font the widget is left untouched.
 */
#include "platform/qt/RawByteFont.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace {

QString rawByteFamily()
{
    // The initialiser runs on the first call only, so a failed load is remembered as an empty name
    // and not tried again.
    static const QString family = [] {
        QFile file(QStringLiteral(":/fonts/VantelloRawByte.ttf"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

} // namespace

void showRawBytesIn(QWidget* field)
{
    const QString family = rawByteFamily();
    if (family.isEmpty())
        return;
    QStringList families = field->font().families();
    // Keeps the field's own font ahead of ours when its family list is empty.
    if (families.isEmpty())
        families.append(field->font().family());
    families.append(family);
    // Only the families are set, so size and weight still come from the dialog as before.
    QFont font;
    font.setFamilies(families);
    field->setFont(font);
}
