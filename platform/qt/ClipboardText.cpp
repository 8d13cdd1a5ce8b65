#include "platform/qt/ClipboardText.h"

#include "platform/RawByte.h"

namespace {
const QString plainText = QStringLiteral("text/plain");

// Other programs would show a raw byte's private-use character as nothing or an empty box. A byte that
// was never text is U+FFFD to them, as invalid UTF-8 is.
QString shownElsewhere(const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(utf8);
    const QString first = QString::fromUcs4(&RawByte::first, 1);
    if (!text.contains(first[0]))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const bool pair = text[index].isHighSurrogate() && index + 1 < text.size();
        if (pair && RawByte::isRawByte(QChar::surrogateToUcs4(text[index], text[index + 1]))) {
            shown += QChar::ReplacementCharacter;
            ++index;
        } else {
            shown += text[index];
        }
    }
    return shown;
}
} // namespace

ClipboardText::ClipboardText(const QByteArray& utf8)
    : m_utf8(utf8)
{
}

bool ClipboardText::hasFormat(const QString& mimeType) const
{
    return mimeType == plainText || QMimeData::hasFormat(mimeType);
}

QStringList ClipboardText::formats() const
{
    return QStringList{plainText} + QMimeData::formats();
}

QVariant ClipboardText::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType != plainText)
        return QMimeData::retrieveData(mimeType, type);
    const QString text = shownElsewhere(m_utf8);
    if (type.id() == QMetaType::QByteArray)
        return text.toUtf8();
    return text;
}
