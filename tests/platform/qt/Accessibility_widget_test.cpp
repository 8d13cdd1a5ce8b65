#include "platform/qt/EditBox.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// What assistive technology reads from the edit box: offsets into the text as Qt's text interface counts
// them, in UTF-16 code units of the QString that QString::fromUtf8 makes of the edit box's bytes. Each check
// is against that QString, which stands for what a screen reader is told.
namespace {
// A four-byte character beyond the basic plane, two code units in UTF-16: U+20000 and U+1F600.
const QByteArray extensionB = "\xF0\xA0\x80\x80";
const QByteArray emoji = "\xF0\x9F\x98\x80";
// What the codec leaves as bytes: a lone GBK lead byte, a cut-off sequence before ASCII, an overlong form and
// an encoded surrogate, each byte a character of its own.
const QByteArray rawBytes = "\x81" "\xE4\xB8" "A" "\xC0\x80" "\xED\xA0\x80";
// U+FFFE, a noncharacter: one character in a QString, three bytes that the caret steps through one by one.
const QByteArray nonCharacter = "\xEF\xBF\xBE";
// A raw lead byte and two trail bytes with a letter between them: deleting the letter joins them into 中.
const QByteArray splitHanzi = "\xE4" "B" "\xB8\xAD";
// The end of a long line, with a noncharacter where offsets near the line's end are counted from it.
const QByteArray longLineTail = QByteArray(50, 'a') + nonCharacter + QByteArray(50, 'a');

QByteArray sampleText()
{
    return "ASCII 中文 and " + extensionB + " here\r\n" + rawBytes + "汉" + nonCharacter + emoji + QByteArray(40, 'b') + "\r\n"
           + QString(300, QChar(0x4E2D)).toUtf8() + emoji + longLineTail + "\r\n" + splitHanzi + "\r\n"
           + "末尾" + emoji + "\x80";
}

struct Place {
    const char* name;
    std::function<qsizetype(const QByteArray&)> position;
};

// Byte positions that start a character, near every kind of character and at both ends of a long line,
// found again in the text after each edit; -1 where an edit has taken the place away.
const std::vector<Place>& places()
{
    static const std::vector<Place> all{
        {"start-of-text", [](const QByteArray&) { return qsizetype(0); }},
        {"after-extension-b", [](const QByteArray& t) { return t.indexOf(extensionB) + extensionB.size(); }},
        {"after-raw-bytes", [](const QByteArray& t) { return t.indexOf(rawBytes) + rawBytes.size(); }},
        {"after-noncharacter", [](const QByteArray& t) { return t.indexOf(nonCharacter) + nonCharacter.size(); }},
        {"between-raw-lead-and-letter",
         [](const QByteArray& t) {
             const qsizetype at = t.indexOf(splitHanzi);
             return at < 0 ? at : at + 1;
         }},
        {"long-line-near-its-start", [](const QByteArray& t) { return t.indexOf("中中中中") + 3 * 20; }},
        {"long-line-after-emoji-near-its-end", [](const QByteArray& t) { return t.indexOf(emoji + longLineTail) + 4; }},
        {"long-line-end", [](const QByteArray& t) { return t.indexOf(longLineTail) + longLineTail.size(); }},
        {"start-of-last-line", [](const QByteArray& t) { return t.lastIndexOf('\n') + 1; }},
        {"end-of-text", [](const QByteArray& t) { return t.size(); }},
    };
    return all;
}

struct Edit {
    const char* name;
    std::function<void(EditBox&)> apply;
};

long sci(EditBox& box, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return box.SendScintilla(message, wParam, lParam);
}

void insertAt(EditBox& box, qsizetype position, const QByteArray& text)
{
    box.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<uintptr_t>(position), text.constData());
}

// The edit box with the sample text, loaded as the program loads a file.
void load(EditBox& box)
{
    const QByteArray text = sampleText();
    box.beginLoad(text.size());
    box.appendText(text);
    box.endLoad();
}

QAccessibleTextInterface* accessibleText(EditBox& box)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    return accessible != nullptr ? accessible->textInterface() : nullptr;
}

// The offset at or before `offset` that does not split a surrogate pair.
qsizetype characterBoundary(const QString& text, qsizetype offset)
{
    while (offset > 0 && offset < text.size() && text.at(offset).isLowSurrogate())
        --offset;
    return offset;
}

// The caret, the text before and after it and its line, seen through the accessible interface at each place.
void expectPlacesReadAsQtReadsThem(EditBox& box, QAccessibleTextInterface& text)
{
    const QByteArray bytes = box.textView().toByteArray();
    const QString expected = QString::fromUtf8(bytes);
    ASSERT_EQ(text.characterCount(), expected.size());
    for (const Place& place : places()) {
        SCOPED_TRACE(place.name);
        const qsizetype position = place.position(bytes);
        if (position < 0)
            continue;
        const int offset = int(QString::fromUtf8(bytes.first(position)).size());

        sci(box, QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position));
        EXPECT_EQ(text.cursorPosition(), offset);
        sci(box, QsciScintillaBase::SCI_GOTOPOS, 0);
        text.setCursorPosition(offset);
        EXPECT_EQ(sci(box, QsciScintillaBase::SCI_GETCURRENTPOS), position);

        const int before = int(characterBoundary(expected, std::max(0, offset - 10)));
        const int after = int(characterBoundary(expected, std::min(int(expected.size()), offset + 10)));
        EXPECT_EQ(text.text(before, offset), expected.mid(before, offset - before));
        EXPECT_EQ(text.text(offset, after), expected.mid(offset, after - offset));

        const qsizetype lineStart = offset == 0 ? 0 : expected.lastIndexOf(QLatin1Char('\n'), offset - 1) + 1;
        const qsizetype lineFeed = expected.indexOf(QLatin1Char('\n'), offset);
        const qsizetype lineEnd = lineFeed < 0 ? expected.size() : lineFeed + 1;
        int start = -1;
        int end = -1;
        EXPECT_EQ(text.textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
                  expected.mid(lineStart, lineEnd - lineStart));
        EXPECT_EQ(start, lineStart);
        EXPECT_EQ(end, lineEnd);
    }
}

TEST(EditBoxAccessibility, OffsetsAndTextMatchTheTextAsQtReadsItAfterEachEdit)
{
    const std::vector<Edit> edits{
        {"as-loaded", [](EditBox&) {}},
        {"line-end-and-extension-b-inserted-mid-line",
         [](EditBox& box) { insertAt(box, box.textView().toByteArray().indexOf("中中") + 3 * 150, "\r\n" + extensionB); }},
        {"letter-deleted-between-raw-bytes-joins-them",
         [](EditBox& box) {
             const qsizetype letter = box.textView().toByteArray().indexOf(splitHanzi) + 1;
             sci(box, QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(letter), 1);
         }},
        {"typed-at-the-end",
         [](EditBox& box) {
             sci(box, QsciScintillaBase::SCI_DOCUMENTEND);
             const QByteArray typed = "尾" + emoji;
             box.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(typed.size()),
                               typed.constData());
         }},
        {"emoji-inserted-at-the-start", [](EditBox& box) { insertAt(box, 0, emoji); }},
        {"last-edit-undone", [](EditBox& box) { sci(box, QsciScintillaBase::SCI_UNDO); }},
        // The index made for the offsets above is kept up while the next file goes in with events off.
        {"loaded-again", [](EditBox& box) { load(box); }},
    };
    EditBox box(nullptr);
    load(box);
    QAccessibleTextInterface* text = accessibleText(box);
    ASSERT_NE(text, nullptr);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.apply(box);
        expectPlacesReadAsQtReadsThem(box, *text);
    }
}

// Offsets that fall inside a character, which Qt's QString can express and a position in the edit box cannot:
// the second code unit of a pair, and a caret that Scintilla has moved into a noncharacter's bytes.
TEST(EditBoxAccessibility, AnOffsetOrCaretInsideACharacterStandsForItsStart)
{
    EditBox box(nullptr);
    load(box);
    QAccessibleTextInterface* text = accessibleText(box);
    ASSERT_NE(text, nullptr);
    const QByteArray bytes = box.textView().toByteArray();

    const qsizetype emojiAtEnd = bytes.lastIndexOf(emoji);
    const int emojiOffset = int(QString::fromUtf8(bytes.first(emojiAtEnd)).size());
    text->setCursorPosition(emojiOffset + 1);
    EXPECT_EQ(sci(box, QsciScintillaBase::SCI_GETCURRENTPOS), emojiAtEnd);
    EXPECT_EQ(text->text(emojiOffset + 1, emojiOffset + 2), QString::fromUtf8(emoji));

    const qsizetype nonCharacterAt = bytes.indexOf(nonCharacter);
    sci(box, QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(nonCharacterAt));
    sci(box, QsciScintillaBase::SCI_CHARRIGHT);
    ASSERT_GT(sci(box, QsciScintillaBase::SCI_GETCURRENTPOS), nonCharacterAt);
    ASSERT_LT(sci(box, QsciScintillaBase::SCI_GETCURRENTPOS), nonCharacterAt + nonCharacter.size());
    EXPECT_EQ(text->cursorPosition(), QString::fromUtf8(bytes.first(nonCharacterAt)).size());
}
} // namespace
