/*
 * Registers one ordered list of substitute families for both requested names, which Qt tries in
 * turn when the requested family is missing.
 */
#include "platform/qt/SongTypeface.h"

#include "platform/FontSpec.h"

#include <QFont>
#include <QStringList>

void mapSongTypeface()
{
    const QStringList songFaces{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                                QStringLiteral("AR PL UMing CN")};
    QFont::insertSubstitutions(FontSpec::formTypeface, songFaces);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), songFaces);
}
