#pragma once

#include <QMimeData>

// Text on its way to the clipboard, held as the edit box's UTF-8 and turned into Qt's text only when a
// program asks for it: copying a 50 MB selection then costs one copy of its bytes, not a conversion too.
// The text comes out as QString::fromUtf8 reads it, which is how the edit box shows invalid bytes.
class ClipboardText : public QMimeData {
    Q_OBJECT
public:
    explicit ClipboardText(const QByteArray& utf8);

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray m_utf8;
};
