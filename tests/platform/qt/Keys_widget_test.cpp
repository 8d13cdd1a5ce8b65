#include "ProgramOnQt.h"
#include "platform/qt/EditBox.h"

#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int patience = 5000;

long sci(EditBox& box, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return box.SendScintilla(message, wParam, lParam);
}

// The real program with a text in its edit box, as a file's text is put there; the window is on screen,
// so that the text is laid out and wrapped.
struct ProgramWithText : ProgramOnQt {
    explicit ProgramWithText(const QByteArray& utf8)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&gui.window()));
        gui.beginEditorLoad(utf8.size());
        gui.appendEditorText(utf8);
        gui.endEditorLoad();
        box().setFocus();
        QApplication::processEvents();
    }

    EditBox& box() { return *gui.window().editBox(); }
    long caret() { return sci(box(), QsciScintillaBase::SCI_GETCURRENTPOS); }
    long anchor() { return sci(box(), QsciScintillaBase::SCI_GETANCHOR); }
    void putCaret(long position) { sci(box(), QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position)); }
    long firstShownLine()
    {
        return sci(box(), QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                   static_cast<unsigned long>(sci(box(), QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)));
    }
    // Whether the caret's row is wholly inside the edit box.
    bool caretShown()
    {
        const long y = sci(box(), QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, caret());
        const long height = sci(box(), QsciScintillaBase::SCI_TEXTHEIGHT);
        return y >= 0 && y + height <= box().viewport()->height();
    }
};

// Lines of 120 hanzi: each wraps over several rows of the window.
QByteArray paragraphs(int count)
{
    QByteArray text;
    for (int line = 1; line <= count; ++line)
        text += QString::number(line).toUtf8() + QString(120, QChar(0x4E2D)).toUtf8() + "\r\n";
    return text;
}

// Answers the dialog the program opens next, once it is open, with what the user does in it.
void whenDialogOpens(std::function<void(QWidget*)> user)
{
    QTimer::singleShot(0, [user = std::move(user)] { user(QApplication::activeModalWidget()); });
}

struct GoToRow {
    const char* name;
    ScrollBarMode mode;
    long caretLine;
    // Typed into the field; Escape for none.
    QString typed;
    Qt::Key closedWith;
    long caretLineAfter;
};

// The number asked for is a line of the text, however many rows a line wraps to; the line goes to the top of
// the window with the caret at its start.
TEST(Keys, CtrlGShowsTheLineAskedForAtTheTop)
{
    const std::vector<GoToRow> rows{
        {"wrapped-forward", ScrollBarMode::VerticalOnly, 2, QStringLiteral("40"), Qt::Key_Return, 39},
        {"wrapped-back", ScrollBarMode::VerticalOnly, 70, QStringLiteral("5"), Qt::Key_Return, 4},
        {"unwrapped", ScrollBarMode::Both, 0, QStringLiteral("60"), Qt::Key_Return, 59},
        {"cancelled", ScrollBarMode::VerticalOnly, 3, QStringLiteral("40"), Qt::Key_Escape, 3},
    };
    for (const GoToRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramWithText app(paragraphs(100));
        app.gui.setScrollBarMode(row.mode);
        const long start = sci(app.box(), QsciScintillaBase::SCI_POSITIONFROMLINE,
                               static_cast<unsigned long>(row.caretLine));
        app.putCaret(start + 3);
        QString title;
        QString label;
        int offered = 0;
        QString pastTheEnd;
        whenDialogOpens([&](QWidget* dialog) {
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            label = dialog->findChild<QLabel*>()->text();
            auto* field = dialog->findChild<QSpinBox*>();
            offered = field->value();
            // A number past the last line says how many lines there are.
            QTest::keyClicks(field, QStringLiteral("102"));
            QTest::keyClick(field, Qt::Key_Return);
            pastTheEnd = dialog->findChild<QLabel*>(QStringLiteral("行号超出范围"))->text();
            field->selectAll();
            QTest::keyClicks(field, row.typed);
            QTest::keyClick(field, row.closedWith);
        });

        QTest::keyClick(&app.box(), Qt::Key_G, Qt::ControlModifier);

        EXPECT_EQ(title, QStringLiteral("转到指定行"));
        EXPECT_EQ(label, QStringLiteral("行号(&L)："));
        EXPECT_EQ(offered, row.caretLine + 1);
        EXPECT_TRUE(pastTheEnd.contains(QStringLiteral("本文共 101 行"))) << "the empty line after the last line end is a line too";
        const long lineStart = sci(app.box(), QsciScintillaBase::SCI_POSITIONFROMLINE,
                                   static_cast<unsigned long>(row.caretLineAfter));
        if (row.closedWith == Qt::Key_Escape) {
            EXPECT_EQ(app.caret(), lineStart + 3);
            continue;
        }
        EXPECT_EQ(app.caret(), lineStart);
        EXPECT_EQ(app.anchor(), lineStart);
        EXPECT_EQ(app.firstShownLine(), row.caretLineAfter);
        EXPECT_EQ(sci(app.box(), QsciScintillaBase::SCI_GETFIRSTVISIBLELINE),
                  sci(app.box(), QsciScintillaBase::SCI_VISIBLEFROMDOCLINE,
                      static_cast<unsigned long>(row.caretLineAfter)))
            << "the line's first row is at the top";
    }
}

} // namespace

namespace {
// Where each row of the first line starts, as the edit box lays it out.
std::vector<long> rowStarts(ProgramWithText& app)
{
    std::vector<long> starts{0};
    const long end = sci(app.box(), QsciScintillaBase::SCI_GETLINEENDPOSITION, 0);
    long y = sci(app.box(), QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, 0);
    for (long position = 0; position < end;
         position = sci(app.box(), QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(position))) {
        const long rowY = sci(app.box(), QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position);
        if (rowY != y)
            starts.push_back(position);
        y = rowY;
    }
    return starts;
}

struct RowKeyRow {
    const char* name;
    // The caret's row, and how far into it, in hanzi; the caret is there with nothing selected.
    std::size_t row;
    long into;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    // The anchor and the caret afterwards, each found from the rows' starts and the paragraph's end.
    std::function<long(const std::vector<long>&, long)> anchor;
    std::function<long(const std::vector<long>&, long)> caret;
};

// Home and End go to the ends of the row the caret is on, as in a Windows edit box; pressed again there,
// they go on to the paragraph's. The edit box cannot show a caret after a row's last character apart from
// one before the next row's first, so End stops before the last character.
TEST(Keys, HomeAndEndInAWrappedParagraphGoToTheEndsOfTheRow)
{
    constexpr long hanzi = 3;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    using Rows = const std::vector<long>&;
    const std::vector<RowKeyRow> rows{
        {"end-in-the-first-row", 0, 1, {{Qt::Key_End, none}}, [](Rows r, long) { return r[1] - hanzi; },
         [](Rows r, long) { return r[1] - hanzi; }},
        {"end-again-goes-to-the-paragraph-end", 0, 1, {{Qt::Key_End, none}, {Qt::Key_End, none}},
         [](Rows, long end) { return end; }, [](Rows, long end) { return end; }},
        {"end-in-a-middle-row", 1, 2, {{Qt::Key_End, none}}, [](Rows r, long) { return r[2] - hanzi; },
         [](Rows r, long) { return r[2] - hanzi; }},
        {"home-in-the-third-row", 2, 2, {{Qt::Key_Home, none}}, [](Rows r, long) { return r[2]; },
         [](Rows r, long) { return r[2]; }},
        {"home-again-goes-to-the-paragraph-start", 2, 2, {{Qt::Key_Home, none}, {Qt::Key_Home, none}},
         [](Rows, long) { return 0L; }, [](Rows, long) { return 0L; }},
        {"shift-end-selects-to-the-row-end", 1, 2, {{Qt::Key_End, shift}},
         [](Rows r, long) { return r[1] + 2 * hanzi; }, [](Rows r, long) { return r[2] - hanzi; }},
        {"shift-home-selects-to-the-row-start", 1, 2, {{Qt::Key_Home, shift}},
         [](Rows r, long) { return r[1] + 2 * hanzi; }, [](Rows r, long) { return r[1]; }},
    };
    for (const RowKeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramWithText app(QString(120, QChar(0x4E2D)).toUtf8() + "\r\nnext");
        const std::vector<long> starts = rowStarts(app);
        ASSERT_GE(starts.size(), 4U);
        const long end = sci(app.box(), QsciScintillaBase::SCI_GETLINEENDPOSITION, 0);
        app.putCaret(starts[row.row] + row.into * hanzi);

        for (const auto& [key, modifiers] : row.keys)
            QTest::keyClick(&app.box(), key, modifiers);

        EXPECT_EQ(app.anchor(), row.anchor(starts, end));
        EXPECT_EQ(app.caret(), row.caret(starts, end));
    }
}
} // namespace

namespace {
// Ctrl and a wheel notch, turned away from the user (up) or towards them, over the edit box.
void ctrlWheel(EditBox& box, int delta)
{
    const QPointF at(20, 20);
    QWheelEvent wheel(at, box.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &wheel);
}

struct ZoomRow {
    const char* name;
    std::function<void(EditBox&)> user;
    long zoom;
};

// The text grows and shrinks around the caret's line, which stays in view, and Ctrl+0 brings back the
// size of the chosen font.
TEST(Keys, ZoomKeepsTheCaretsLineInView)
{
    const auto keys = [](Qt::Key key, int times) {
        return [key, times](EditBox& box) {
            for (int time = 0; time < times; ++time)
                QTest::keyClick(&box, key, Qt::ControlModifier);
        };
    };
    const std::vector<ZoomRow> rows{
        {"ctrl-equals", keys(Qt::Key_Equal, 6), 6},
        {"ctrl-wheel-up",
         [](EditBox& box) {
             for (int notch = 0; notch < 6; ++notch)
                 ctrlWheel(box, 120);
         },
         6},
        {"ctrl-minus", keys(Qt::Key_Minus, 3), -3},
        {"ctrl-wheel-down", [](EditBox& box) { ctrlWheel(box, -120); }, -1},
        {"ctrl-wheel-in-parts-of-a-notch",
         [](EditBox& box) {
             for (int part = 0; part < 10; ++part)
                 ctrlWheel(box, 30);
         },
         2},
        {"ctrl-0-after-zooming-in",
         [&](EditBox& box) {
             keys(Qt::Key_Equal, 6)(box);
             keys(Qt::Key_0, 1)(box);
         },
         0},
    };
    for (const ZoomRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramWithText app(paragraphs(100));
        // The caret on the last row the window shows.
        const long lastRow = sci(app.box(), QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)
            + sci(app.box(), QsciScintillaBase::SCI_LINESONSCREEN) - 1;
        app.putCaret(sci(app.box(), QsciScintillaBase::SCI_POSITIONFROMLINE,
                         static_cast<unsigned long>(sci(app.box(), QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                                        static_cast<unsigned long>(lastRow)))));
        ASSERT_TRUE(app.caretShown());

        row.user(app.box());
        app.box().viewport()->repaint();

        EXPECT_EQ(sci(app.box(), QsciScintillaBase::SCI_GETZOOM), row.zoom);
        EXPECT_TRUE(app.caretShown());
    }
}

// Each of the edit box's own Ctrl keys still does what it does in a Windows edit box.
TEST(Keys, CtrlZYAXCVKeepTheirEditBoxMeaning)
{
    ProgramWithText app("");
    QTest::keyClicks(&app.box(), QStringLiteral("ab"));
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(&app.box(), key, Qt::ControlModifier);
        return app.gui.editorText().toByteArray() + " " + QByteArray::number(app.anchor()) + "-"
            + QByteArray::number(app.caret());
    };
    EXPECT_EQ(press(Qt::Key_A), "ab 2-0");
    EXPECT_EQ(press(Qt::Key_C), "ab 2-0");
    EXPECT_EQ(press(Qt::Key_X), " 0-0");
    EXPECT_EQ(press(Qt::Key_V), "ab 2-2");
    EXPECT_EQ(press(Qt::Key_Z), " 0-0");
    EXPECT_EQ(press(Qt::Key_Y), "ab 2-2");
}
} // namespace

namespace {
struct DropRow {
    const char* name;
    // What a file manager or another program hands over.
    std::function<QMimeData*(const QString& file)> dragged;
    // Where it is dropped: the edit box, or the window around it.
    bool onEditBox;
    // The text afterwards, and whether it is the file's.
    QByteArray text;
    bool fileOpened;
};

// A file dropped on the window opens as Open opens one: after the save question, answered 否 here, and
// named in the title. Its name never goes into the text; dropped text does.
TEST(Keys, ADroppedFileOpensAfterTheSaveQuestionAndDroppedTextGoesIn)
{
    const auto fileUrl = [](const QString& file) {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file)});
        // File managers give the path as text too.
        data->setText(file);
        return data;
    };
    const std::vector<DropRow> rows{
        {"file-on-the-edit-box", fileUrl, true, "新文本", true},
        {"file-on-the-window", fileUrl, false, "新文本", true},
        {"text-on-the-edit-box",
         [](const QString&) {
             auto* data = new QMimeData;
             data->setText(QStringLiteral("插入"));
             return data;
         },
         true, "插入旧x", false},
    };
    for (const DropRow& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("b.txt"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // printf '新文本' | iconv -f UTF-8 -t CP936 → D0 C2 CE C4 B1 BE
        out.write("\xD0\xC2\xCE\xC4\xB1\xBE");
        out.close();
        ProgramWithText app("旧");
        sci(app.box(), QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClicks(&app.box(), QStringLiteral("x"));
        QStringList questions;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&questions] {
            if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                questions << shown->windowTitle();
                shown->button(QMessageBox::No)->click();
            }
        });
        answerer.start(10);

        const std::unique_ptr<QMimeData> data(row.dragged(file));
        QWidget* target = row.onEditBox ? app.box().viewport() : static_cast<QWidget*>(&app.gui.window());
        const QPoint at(2, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);

        EXPECT_TRUE(drop.isAccepted());
        EXPECT_TRUE(QTest::qWaitFor([&] { return app.gui.editorText() == row.text; }, patience))
            << app.gui.editorText().toByteArray().toStdString();
        // A dropped file is reported by a call queued behind the drop: once the queue has run, it has come.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(questions, row.fileOpened ? QStringList{QStringLiteral("询问")} : QStringList{});
        EXPECT_EQ(app.program.document().currentFileName(), row.fileOpened ? file : QString());
        EXPECT_EQ(app.gui.window().windowTitle(), row.fileOpened ? "Vantello - " + file : QStringLiteral("Vantello"));
    }
}
} // namespace
