/*
 * Checks how EditorDisplayText::fromUtf8Line turns UTF-8 bytes into visible text, in two ways. A
 * fixed table pins the expected text for valid, malformed and control input. A second test asks a
 * live EditBox, through Scintilla's representation message, for the name of one character at a
 * time and expects the same answer.
 */
#include "platform/qt/EditorDisplayText.h"

#include "platform/RawByte.h"
#include "platform/qt/EditBox.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* name;
    // A literal converts only up to its first zero byte, so the row that holds one passes its
    // length.
    QByteArray utf8;
    QString shown;
};

TEST(EditorDisplayTextTest, ShowsEachByteAsTheEditBoxDoes)
{
    // A malformed sequence is named byte by byte and what follows it is kept: E4 B8 before "z"
    // gives "xE4xB8z". F4 8F BB BF is valid UTF-8 for U+10FEFF, yet shows as the single byte
    // "xFF".
    const Row rows[] = {
        {"ascii", "hello world", "hello world"},
        {"hanzi", "中文，标点。", "中文，标点。"},
        {"tab-kept", "a\tb", "a\tb"},
        {"four-byte-emoji", "\xf0\x9f\x98\x80", QString::fromUcs4(U"\U0001F600", 1)},
        {"lone-gbk-lead-byte", "a\xb0", "axB0"},
        {"raw-byte-character", "a\xf4\x8f\xbb\xbf", "axFF"},
        {"gbk-pair", "\xd6\xd0\xce\xc4", "xD6xD0xCExC4"},
        {"cut-off-sequence", "\xe4\xb8", "xE4xB8"},
        {"cut-off-before-ascii", "\xe4\xb8z", "xE4xB8z"},
        {"overlong-nul", "\xc0\x80", "xC0x80"},
        {"overlong-three-byte", "\xe0\x80\xaf", "xE0x80xAF"},
        {"surrogate", "\xed\xa0\x80", "xEDxA0x80"},
        {"beyond-unicode", "\xf4\x90\x80\x80", "xF4x90x80x80"},
        {"non-character-fffe", "\xef\xbf\xbe", "xEFxBFxBE"},
        {"non-character-fdd0", "\xef\xb7\x90", "xEFxB7x90"},
        {"non-character-1fffe", "\xf0\x9f\xbf\xbe", "xF0x9FxBFxBE"},
        {"nul", QByteArray("a\0b", 3), "aNULb"},
        {"escape-named-delete-kept", "\x1b\x7f", "ESC\x7f"},
        {"c1-next-line", "\xc2\x85", "NEL"},
        {"line-and-paragraph-separators", "\xe2\x80\xa8\xe2\x80\xa9", "LSPS"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EditorDisplayText::fromUtf8Line(row.utf8).toStdString(), row.shown.toStdString());
    }
}

// The edit box itself names the control characters, the lone high bytes and the raw bytes' characters; its
// names are the oracle.
TEST(EditorDisplayTextTest, AgreesWithTheEditBoxsOwnNames)
{
    EditBox editBox(nullptr);

    std::vector<QByteArray> characters;
    for (int byte = 0; byte < 0x20; ++byte) {
        // Tab is kept as itself, as the table above expects.
        if (byte != '\t' && byte != '\n' && byte != '\r')
            characters.push_back(QByteArray(1, static_cast<char>(byte)));
    }
    characters.push_back("\x7f");
    // These are encoded characters, so 0x85 goes in as C2 85; the loop over single bytes below
    // adds a bare 85, which is malformed.
    for (int code = 0x80; code < 0xa0; ++code)
        characters.push_back(QString(QChar(code)).toUtf8());
    characters.push_back("\xe2\x80\xa8");
    characters.push_back("\xe2\x80\xa9");
    for (int byte = 0x80; byte < 0x100; ++byte)
        characters.push_back(QByteArray(1, static_cast<char>(byte)));
    for (int byte = 0; byte < 0x100; ++byte) {
        char raw[RawByte::utf8Length];
        // The length is what put returns, and QByteArray copies the bytes out of the local buffer.
        characters.push_back(QByteArray(raw, RawByte::put(uchar(byte), raw)));
    }

    for (const QByteArray& character : characters) {
        // Hex, since many of these characters cannot be printed.
        SCOPED_TRACE(character.toHex().toStdString());
        // Zeroed, so a first byte still zero after the call means no name.
        char representation[16] = {};
        editBox.SendScintilla(QsciScintillaBase::SCI_GETREPRESENTATION, character.constData(), representation);
        // A character without a name is drawn as itself.
        const std::string expected = representation[0] ? representation : character.toStdString();
        EXPECT_EQ(EditorDisplayText::fromUtf8Line(character).toStdString(), expected);
    }
}

} // namespace
