#include "platform/qt/ClipboardText.h"

namespace {
const QString plainText = QStringLiteral("text/plain");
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
    const QString text = QString::fromUtf8(m_utf8);
    if (type.id() == QMetaType::QByteArray)
        return text.toUtf8();
    return text;
}
