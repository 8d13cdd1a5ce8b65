#include "platform/qt/QtGuiRuntime.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "ui/FormLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>
#include <vector>

namespace {
struct CopyRow {
    const char* name;
    QByteArray text;
    // The selected bytes, from and to; -1 for the end.
    long from;
    long to;
    QString copied;
};

// The clipboard gets the selected text as the edit box shows it: bytes that are not UTF-8 come out as
// QString::fromUtf8 reads them, raw bytes' characters as U+FFFD, and a NUL byte as a space, so that pasting elsewhere does not cut it short.
TEST(EditBoxClipboard, CopyGivesTheSelectionAsTheEditBoxShowsIt)
{
    const QByteArray mixed = QStringLiteral("中文 text，“标点”全角ＡＢＣ").toUtf8();
    const std::vector<CopyRow> rows{
        {"everything", mixed, 0, -1, QString::fromUtf8(mixed)},
        {"middle-of-the-text", mixed, 7, 11, QStringLiteral("text")},
        {"invalid-bytes", "a\xff\xfe\xe4\xb8\xad\xe4\xb8", 0, -1, QString::fromUtf8("a\xff\xfe\xe4\xb8\xad\xe4\xb8")},
        {"nul-inside", QByteArray("a\0b", 3), 0, -1, QStringLiteral("a b")},
        // A raw byte's character (here for FF) is a byte that was never text, as invalid UTF-8 is.
        {"raw-byte-character", "a\xf4\x8f\xbb\xbf\xe4\xb8\xad", 0, -1, QStringLiteral("a\uFFFD中")},
    };
    for (const CopyRow& row : rows) {
        SCOPED_TRACE(row.name);
        QtGuiRuntime gui{FormLayout::mainWindow()};
        EditBox& box = *gui.window().editBox();
        gui.beginEditorLoad(row.text.size());
        gui.appendEditorText(row.text);
        gui.endEditorLoad();
        const long to = row.to < 0 ? static_cast<long>(row.text.size()) : row.to;
        box.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(row.from), to);
        gui.runEditCommand(EditCommand::Copy);

        const QMimeData* copied = QApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->text(), row.copied);
        // Other programs ask for bytes; they get the same text.
        EXPECT_EQ(copied->data(QStringLiteral("text/plain")), row.copied.toUtf8());

        // Pasted over the whole text, it becomes the text.
        gui.runEditCommand(EditCommand::SelectAll);
        gui.runEditCommand(EditCommand::Paste);
        EXPECT_EQ(box.textView(), row.copied.toUtf8());
        QApplication::clipboard()->clear();
    }
}
} // namespace
