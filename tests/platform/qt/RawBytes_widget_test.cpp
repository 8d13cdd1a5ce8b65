#include "document/GbkCodec.h"
#include "platform/RawByte.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtGuiRuntime.h"
#include "ui/FormLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeysRow {
    const char* name;
    QByteArray file;
    std::vector<KeyStroke> keys;
    QByteArray saved;
};

// A GBK file opened into a real edit box, edited with real keys, and encoded back as a save does.
class GbkFileInEditBox {
public:
    explicit GbkFileInEditBox(const QByteArray& file)
    {
        const QByteArray text = GbkCodec::decode(file, TextEncoding::GBK);
        gui.beginEditorLoad(text.size());
        gui.appendEditorText(text);
        gui.endEditorLoad();
    }

    EditBox& box() { return *gui.window().editBox(); }
    QByteArray saved() { return GbkCodec::encode(box().textView(), TextEncoding::GBK); }

    QtGuiRuntime gui{FormLayout::mainWindow()};
};

// Each key removes exactly the one byte or character shown under the caret, and bytes that came in
// unreadable go back as the bytes they were, whatever was deleted between them.
TEST(EditBoxRawBytes, KeysTakeOnlyWhatIsShownAndRawBytesStayRaw)
{
    const KeyStroke home{Qt::Key_Home, Qt::ControlModifier};
    const KeyStroke end{Qt::Key_End};
    const KeyStroke left{Qt::Key_Left};
    const KeyStroke right{Qt::Key_Right};
    const KeyStroke down{Qt::Key_Down};
    const KeyStroke del{Qt::Key_Delete};
    const KeyStroke backspace{Qt::Key_Backspace};
    // printf '\xd6\xd0\xce\xc4\xd6\r\n\xb5\xda\xb6\xfe\xd0\xd0\xe5\r\n': "中文", a stray D6, then "第二行" and a stray E5.
    const QByteArray twoLines = QByteArray::fromHex("d6d0cec4 d6 0d0a b5dab6fed0d0 e5 0d0a");
    const std::vector<KeysRow> rows{
        {"delete-stray-lead-before-crlf", twoLines, {home, end, left, del},
         QByteArray::fromHex("d6d0cec4 0d0a b5dab6fed0d0 e5 0d0a")},
        {"delete-stray-lead-before-crlf-of-second-line", twoLines, {home, down, end, left, del},
         QByteArray::fromHex("d6d0cec4 d6 0d0a b5dab6fed0d0 0d0a")},
        {"backspace-stray-lead", twoLines, {home, end, backspace},
         QByteArray::fromHex("d6d0cec4 0d0a b5dab6fed0d0 e5 0d0a")},
        // printf 'X\xc2 A\xa9 Y\r\n': deleting " A" puts C2 next to A9, which read together as UTF-8's "©".
        {"delete-between-stray-bytes", QByteArray::fromHex("58 c2 2041 a9 2059 0d0a"), {home, right, right, del, del},
         QByteArray::fromHex("58 c2 a9 2059 0d0a")},
        // A stray E4 brought next to "中" by deleting the line end between them.
        {"delete-stray-lead-before-hanzi", QByteArray::fromHex("e4 0d0a d6d0"), {home, right, del, left, del},
         QByteArray::fromHex("d6d0")},
    };
    for (const KeysRow& row : rows) {
        SCOPED_TRACE(row.name);
        GbkFileInEditBox opened(row.file);
        for (const KeyStroke& stroke : row.keys)
            QTest::keyClick(&opened.box(), stroke.key, stroke.modifiers);
        EXPECT_EQ(opened.saved().toHex(' '), row.saved.toHex(' '));
    }
}

// One character of the text as the edit box steps over it, with the file bytes it stands for.
struct Unit {
    QByteArray utf8;
    QByteArray file;
};

int uniform(std::mt19937& rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// GBK text with stray bytes among its hanzi, ASCII and line ends: each stray byte is followed by a byte
// that cannot end a pair, so that it opens as a raw byte.
std::vector<Unit> randomFile(std::mt19937& rng)
{
    std::vector<Unit> units;
    const auto add = [&units](const QByteArray& file) {
        units.push_back({GbkCodec::decode(file, TextEncoding::GBK), file});
    };
    for (int n = uniform(rng, 1, 40); n > 0; --n) {
        switch (uniform(rng, 0, 4)) {
        case 0: add(QByteArray::fromHex("d6d0")); break;
        case 1: add(QByteArray(1, char(uniform(rng, 0x81, 0xFF)))); add(" "); break;
        case 2: add(QByteArray(1, char(uniform(rng, 0x81, 0xFF)))); add("\r\n"); break;
        case 3: add(QByteArray(1, char(uniform(rng, 0x81, 0xFF)))); add("\n"); break;
        default: add(QByteArray(1, char(uniform(rng, 'a', 'z')))); break;
        }
    }
    return units;
}

QByteArray joined(const std::vector<Unit>& units, QByteArray Unit::*part)
{
    QByteArray all;
    for (const Unit& unit : units)
        all += unit.*part;
    return all;
}

long positionOf(const std::vector<Unit>& units, std::size_t index)
{
    long position = 0;
    for (std::size_t i = 0; i < index; ++i)
        position += long(units[i].utf8.size());
    return position;
}

// A CR that an edit brings before an LF ends one line with it, and the edit box steps over both at once.
void joinLineEnds(std::vector<Unit>& units)
{
    for (std::size_t i = 0; i + 1 < units.size(); ++i) {
        if (units[i].file == "\r" && units[i + 1].file == "\n") {
            units[i] = {"\r\n", "\r\n"};
            units.erase(units.begin() + long(i) + 1);
        }
    }
}

bool endsLine(const Unit& unit)
{
    return unit.file == "\r" || unit.file == "\n" || unit.file == "\r\n";
}

// Random edits next to random raw bytes, against a model of the file's bytes.
TEST(EditBoxRawBytes, RandomEditsKeepEveryByteTheModelKeeps)
{
    std::mt19937 rng(21);
    const Unit typedHanzi{"字", QByteArray::fromHex("d7d6")};
    const std::vector<Unit> pasted{{"粘", QByteArray::fromHex("d5b3")}, {"\r\n", "\r\n"}, {"贴", QByteArray::fromHex("ccf9")}};
    QApplication::clipboard()->setText(QStringLiteral("粘\r\n贴"));
    for (int round = 0; round < 60; ++round) {
        std::vector<Unit> units = randomFile(rng);
        joinLineEnds(units);
        GbkFileInEditBox opened(joined(units, &Unit::file));
        EditBox& box = opened.box();
        ASSERT_EQ(box.textView(), joined(units, &Unit::utf8));
        for (int edit = 0; edit < 30 && !units.empty(); ++edit) {
            const auto at = std::size_t(uniform(rng, 0, int(units.size())));
            box.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(positionOf(units, at)));
            const int kind = uniform(rng, 0, 4);
            SCOPED_TRACE(testing::Message() << "round " << round << ", edit " << edit << ", kind " << kind);
            switch (kind) {
            case 0:
                QTest::keyClick(&box, Qt::Key_Delete);
                if (at < units.size())
                    units.erase(units.begin() + long(at));
                break;
            case 1:
                QTest::keyClick(&box, Qt::Key_Backspace);
                if (at > 0)
                    units.erase(units.begin() + long(at) - 1);
                break;
            case 2:
                box.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, typedHanzi.utf8.constData());
                units.insert(units.begin() + long(at), typedHanzi);
                break;
            case 3:
                box.SendScintilla(QsciScintillaBase::SCI_PASTE);
                units.insert(units.begin() + long(at), pasted.begin(), pasted.end());
                break;
            default:
                // Typing over a character replaces it; at a line's end it adds to the line.
                box.SendScintilla(QsciScintillaBase::SCI_SETOVERTYPE, 1UL);
                QTest::keyClick(&box, Qt::Key_Q);
                box.SendScintilla(QsciScintillaBase::SCI_SETOVERTYPE, 0UL);
                if (at < units.size() && !endsLine(units[at]))
                    units.erase(units.begin() + long(at));
                units.insert(units.begin() + long(at), Unit{"q", "q"});
                break;
            }
            joinLineEnds(units);
            ASSERT_EQ(box.textView().toByteArray().toHex(' '), joined(units, &Unit::utf8).toHex(' '));
        }
        ASSERT_EQ(opened.saved().toHex(' '), joined(units, &Unit::file).toHex(' '));
    }
    QApplication::clipboard()->clear();
}

} // namespace
