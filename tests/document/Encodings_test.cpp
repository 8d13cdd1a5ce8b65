#include "tests/ProgramOnFakes.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

struct ConvertRow {
    const char* name;
    QString item;
    QByteArray saved;
};

// Converting changes only what the next save writes: every character is held by every target, and a byte
// that came in unreadable goes out as the byte it was.
TEST(Encodings, ConvertThenSaveWritesTheTextInTheChosenEncoding)
{
    // printf '\xd6\xd0\xce\xc4\xff': "中文" in GBK, then a byte that is not GBK.
    const QByteArray file = hex("d6d0cec4 ff");
    const std::vector<ConvertRow> rows{
        {"gbk", QStringLiteral("转换编码/GBK (GB18030)"), file},
        // python3 -c 'print("中文".encode("utf-8").hex())' → e4b8ad e69687
        {"utf8", QStringLiteral("转换编码/UTF-8"), hex("e4b8ad e69687 ff")},
        {"utf8-bom", QStringLiteral("转换编码/带有 BOM 的 UTF-8"), hex("efbbbf e4b8ad e69687 ff")},
        // python3 -c 'print("中文".encode("utf-16-le").hex())' → 2d4e 8765
        {"utf16le", QStringLiteral("转换编码/UTF-16LE"), hex("fffe 2d4e 8765 ff")},
        {"utf16be", QStringLiteral("转换编码/UTF-16BE"), hex("feff 4e2d 6587 ff")},
    };
    for (const ConvertRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramOnFakes app;
        const QString path = app.openFile(QStringLiteral("a.txt"), file);
        app.gui.chooseMenuItem(row.item);
        EXPECT_TRUE(app.gui.isEditorModified());
        EXPECT_EQ(app.system.fileBytes(path).toHex(' '), file.toHex(' ')) << "nothing is written before a save";

        app.gui.pressKey(Qt::Key_F3);

        EXPECT_EQ(app.system.fileBytes(path).toHex(' '), row.saved.toHex(' '));
        EXPECT_FALSE(app.gui.isEditorModified());
        app.expectNoMessage();
    }
}

// A raw byte UTF-16 cannot hold stops the conversion before anything changes, and the message says where
// it is. A raw byte that comes back after the conversion, pasted, stops the save, and the file keeps its bytes.
TEST(Encodings, RawByteUtf16CannotHoldStopsTheConversionAndTheSave)
{
    ProgramOnFakes app;
    // iconv -f UTF-8 -t CP936 <<< "甲乙丙" → bc d7 d2 d2 b1 fb; after 甲, FF is not GBK.
    const QByteArray file = hex("61 0d0a bcd7 ff d2d2 b1fb");
    const QString path = app.openFile(QStringLiteral("a.txt"), file);
    const QString convert = QStringLiteral("转换编码/UTF-16LE");
    app.gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);

    app.gui.chooseMenuItem(convert);

    app.expectOnlyMessage(
        QStringLiteral("文本第 2 行第 2 个字符处有无法用 UTF-16LE 保存的原始字节 xFF。请先删除这个字节，再转换编码。"),
        MessageBoxKinds::OkStop, QStringLiteral("错误"));
    EXPECT_FALSE(app.gui.isEditorModified());
    app.gui.rightClickEditBox(QPoint(30, 40));
    EXPECT_TRUE(app.gui.popupItemStates[QStringLiteral("转换编码/GBK (GB18030)")].checked);
    EXPECT_FALSE(app.gui.popupItemStates[convert].checked);

    // The user deletes the byte, converts, and pastes the byte back where it was: the edit box holds it as
    // U+10FEFF, four bytes of UTF-8 after "a\r\n甲".
    app.gui.select(6, 10);
    app.gui.typeText(QString());
    app.gui.chooseMenuItem(convert);
    ASSERT_EQ(app.messages().size(), 1u);
    app.gui.typeText(QString::fromUcs4(U"\U0010FEFF"));
    app.gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);

    app.gui.pressKey(Qt::Key_F3);

    EXPECT_EQ(app.system.fileBytes(path).toHex(' '), file.toHex(' '));
    EXPECT_TRUE(app.gui.isEditorModified());
    ASSERT_EQ(app.messages().size(), 2u);
    EXPECT_EQ(app.messages()[1].text,
              QStringLiteral("文本第 2 行第 2 个字符处有无法用 UTF-16LE 保存的原始字节 xFF。请先删除这个字节，再保存。"));
}

struct ReopenRow {
    const char* name;
    QByteArray file;
    QString item;
    bool typedFirst;
    std::vector<MessageBoxResult> answers;
    QByteArray shown;
};

// The same bytes read again: after the usual question when there are edits, and not at all when it is
// cancelled. The file is never written by reading it, and what is saved unedited is what was read.
TEST(Encodings, ReopenReadsTheSameBytesAsTheChosenEncoding)
{
    using R = MessageBoxResult;
    // python3 -c 'print("中a".encode("utf-16-le").hex())' → 2d4e 6100; in GBK, 2D 4E is "-N" and 61 00 "a" NUL.
    const QByteArray utf16 = hex("fffe 2d4e 6100");
    const std::vector<ReopenRow> rows{
        {"utf16-file-again-keeps-its-mark", utf16, QStringLiteral("以其他编码重新打开/UTF-16LE"), false, {}, "中a"},
        {"utf16-file-back-as-gbk", utf16, QStringLiteral("以其他编码重新打开/GBK (GB18030)"), false, {},
         hex("f48fbbbf f48fbbbe") + QByteArray("-Na\0", 4)},
        // python3 -c 'print("学习".encode("utf-8").hex())' → e5ada6 e4b9a0, in GBK "瀛︿範".
        {"utf8-after-edits-dropped", hex("e5ada6 e4b9a0"), QStringLiteral("以其他编码重新打开/UTF-8"), true, {R::No},
         "学习"},
        {"utf8-after-edits-kept-by-cancel", hex("e5ada6 e4b9a0"), QStringLiteral("以其他编码重新打开/UTF-8"), true,
         {R::Cancel}, ""},
    };
    for (const ReopenRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramOnFakes app;
        const QString path = app.openFile(QStringLiteral("a.txt"), row.file);
        if (row.typedFirst)
            app.typeAtEnd(QStringLiteral("!"));
        const QByteArray before = app.gui.editorText().toByteArray();
        app.gui.messageBoxAnswers.assign(row.answers.begin(), row.answers.end());

        app.gui.chooseMenuItem(row.item);

        EXPECT_EQ(app.gui.editorText().toByteArray().toHex(' '), (row.shown.isEmpty() ? before : row.shown).toHex(' '));
        EXPECT_EQ(app.program.document().currentFileName(), path);
        EXPECT_EQ(app.system.fileBytes(path), row.file);
        if (row.answers.empty() || row.answers.front() != R::Cancel) {
            EXPECT_FALSE(app.gui.isEditorModified());
            app.gui.markEditorModified();
            app.gui.pressKey(Qt::Key_F3);
            EXPECT_EQ(app.system.fileBytes(path).toHex(' '), row.file.toHex(' ')) << "saved unedited, as it was read";
        }
    }
}

// The menu names the document's encoding, and reading again needs a file on screen.
TEST(Encodings, ContextMenuChecksTheEncodingInUse)
{
    ProgramOnFakes app;
    app.gui.showWindow();
    app.gui.rightClickEditBox(QPoint(30, 40));
    EXPECT_FALSE(app.gui.popupItemStates[QStringLiteral("以其他编码重新打开/GBK (GB18030)")].enabled);
    EXPECT_TRUE(app.gui.popupItemStates[QStringLiteral("转换编码/GBK (GB18030)")].checked);
    EXPECT_FALSE(app.gui.popupItemStates[QStringLiteral("撤销(&U)")].enabled);

    app.openFile(QStringLiteral("a.txt"), hex("fffe 2d4e"));
    app.typeAtEnd(QStringLiteral("文"));
    app.gui.rightClickEditBox(QPoint(30, 40));
    const auto checked = [&app](const char* item) { return app.gui.popupItemStates[QString::fromUtf8(item)].checked; };
    EXPECT_TRUE(app.gui.popupItemStates[QStringLiteral("以其他编码重新打开/UTF-16LE")].enabled);
    EXPECT_TRUE(checked("以其他编码重新打开/UTF-16LE"));
    EXPECT_TRUE(checked("转换编码/UTF-16LE"));
    EXPECT_FALSE(checked("转换编码/GBK (GB18030)"));
    EXPECT_TRUE(app.gui.popupItemStates[QStringLiteral("撤销(&U)")].enabled);
    ASSERT_EQ(app.gui.popupsShown.size(), 2u);
    EXPECT_EQ(app.gui.popupsShown.back().popup, Popup::Context);
    EXPECT_EQ(app.gui.popupsShown.back().at, QPoint(30, 40));
}

// A character Big5 cannot hold stops the save before a byte is written, and the user is told what to do.
TEST(Encodings, TextBig5CannotHoldIsNotSavedAsBig5)
{
    ProgramOnFakes app;
    // python3 -c 'print("中文".encode("cp950").hex())' → a4a4 a4e5
    const QByteArray big5 = hex("a4a4 a4e5");
    const QString path = app.openFile(QStringLiteral("big5.txt"), big5);
    app.gui.chooseMenuItem(QStringLiteral("以其他编码重新打开/Big5"));
    ASSERT_EQ(app.gui.editorText(), QByteArrayView("中文"));
    app.typeAtEnd(QStringLiteral("们"));
    app.gui.messageBoxAnswers.push_back(MessageBoxResult::Ok);

    app.gui.pressKey(Qt::Key_F3);

    EXPECT_EQ(app.system.fileBytes(path), big5);
    EXPECT_TRUE(app.gui.isEditorModified());
    app.expectOnlyMessage(
        QStringLiteral("文本第 1 行第 3 个字符“们”无法用 Big5 编码保存。请先用“转换编码”改为 GBK 或 UTF-8，再保存。"),
        MessageBoxKinds::OkStop, QStringLiteral("错误"));

    app.gui.chooseMenuItem(QStringLiteral("转换编码/GBK (GB18030)"));
    app.gui.pressKey(Qt::Key_F3);
    // iconv -f UTF-8 -t CP936 <<< "中文们" → d6d0 cec4 c3c7
    EXPECT_EQ(app.system.fileBytes(path).toHex(' '), hex("d6d0 cec4 c3c7").toHex(' '));
}

} // namespace
