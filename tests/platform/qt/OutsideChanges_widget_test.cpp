#include "ProgramOnQt.h"
#include "platform/FormNames.h"
#include "platform/qt/EditBox.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int patience = 5000;

enum class Autosave { On, Off };

// The real program on a real file in a private folder, opened with F2, so that it watches the file, and
// saved with F3 when it is to autosave. Every message box it shows is noted and answered 否.
struct ProgramOnAFile : ProgramOnQt {
    explicit ProgramOnAFile(const QByteArray& bytes, Autosave autosave = Autosave::On)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "could not write " << path.toStdString();
        file.close();
        QTimer::singleShot(0, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no open dialog";
                return;
            }
            dialog->selectFile(path);
            // QFileDialog's own accept() checks the choice as its open button does.
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::keyClick(&box(), Qt::Key_F2);
        if (autosave == Autosave::On)
            QTest::keyClick(&box(), Qt::Key_F3);
        QObject::connect(&boxWatch, &QTimer::timeout, [this] {
            if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << shown->text();
                defaultButtons << shown->standardButton(shown->defaultButton());
                if (QAbstractButton* no = shown->button(QMessageBox::No))
                    no->click();
                else
                    shown->reject();
            }
        });
        boxWatch.start(20);
    }

    EditBox& box() { return *gui.window().editBox(); }
    QByteArray text() { return gui.editorText().toByteArray(); }

    // Another program, a shell, acts on the file.
    void shell(const QString& script)
    {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        ASSERT_TRUE(process.waitForFinished(patience));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("a.txt"));
    QTimer boxWatch;
    QStringList boxes;
    // The button Enter would have pressed in each box.
    QList<QMessageBox::StandardButton> defaultButtons;
};

// A watch that is not made again after the program's own save by rename misses what comes after,
// and a comparison to the second misses a rewrite of the same size within it.
TEST(OutsideChanges, EachIsSeenAndTheProgramsOwnSaveIsNot)
{
    ProgramOnAFile app("one\n");
    ASSERT_EQ(app.program.document().currentFileName(), app.path);
    const std::optional<FileIdentity> saved = app.program.document().fileIdentity();
    ASSERT_TRUE(saved);

    // Same size, same second, same file: only the nanoseconds differ.
    const std::int64_t second = saved->modifiedNanoseconds / 1'000'000'000;
    const std::int64_t nanoseconds = saved->modifiedNanoseconds % 1'000'000'000;
    app.shell(QStringLiteral("printf 'two\\n' > a.txt && touch -m -d @%1.%2 a.txt")
                  .arg(second)
                  .arg((nanoseconds + 1) % 1'000'000'000, 9, 10, QLatin1Char('0')));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.text() == "two\n"; }, patience)) << app.text().toStdString();

    app.shell(QStringLiteral("printf 'three\\n' > b.tmp && mv b.tmp a.txt"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.text() == "three\n"; }, patience)) << app.text().toStdString();

    // An edit right after the save: had the save been taken for another's change, the look that
    // follows its report would find unsaved edits under it, and ask.
    QTest::keyClick(&app.box(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&app.box(), QStringLiteral("x"));
    QTest::keyClick(&app.box(), Qt::Key_F3);
    QTest::keyClicks(&app.box(), QStringLiteral("y"));
    QTest::qWait(600);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app.gui.isEditorModified(); }, patience));
    EXPECT_EQ(app.text(), "three\nxy");

    app.shell(QStringLiteral("rm a.txt"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.gui.isEditorModified(); }, patience));
    EXPECT_EQ(app.text(), "three\nxy");
    EXPECT_EQ(app.gui.window().windowTitle(), "Vantello - " + app.path);
    EXPECT_EQ(app.boxes, QStringList());
}

// The question once opened while the user worked in another program, and took the keyboard from it with
// 是 as its default: an Enter meant for that program read the file over the user's edits.
TEST(OutsideChanges, TheQuestionWaitsUntilTheUserIsBackAndKeepsTheTextByDefault)
{
    ProgramOnAFile app("one\n", Autosave::Off);
    QWidget otherProgram;
    otherProgram.show();
    otherProgram.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.gui.window().isActiveWindow(); }, patience));
    QTest::keyClicks(&app.box(), QStringLiteral("x"));
    const QByteArray edited = app.text();
    ASSERT_TRUE(app.gui.isEditorModified());

    // A look under way from the opening is over; the next one is the change's.
    QTimer* watchTimer = app.gui.window().timer(Form::监视时钟);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watchTimer->isActive(); }, patience));
    int looks = 0;
    QObject::connect(watchTimer, &QTimer::timeout, [&] { ++looks; });
    app.shell(QStringLiteral("printf 'two\\n' > a.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return looks > 0; }, patience));
    EXPECT_EQ(app.boxes, QStringList());

    app.gui.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.boxes.isEmpty(); }, patience));
    EXPECT_EQ(app.boxes, QStringList{QStringLiteral("文件已被其他程序修改。是否重新载入？\n选择“否”将保留当前文本。")});
    EXPECT_EQ(app.defaultButtons, QList{QMessageBox::No});
    EXPECT_EQ(app.text(), edited);
    EXPECT_TRUE(app.gui.isEditorModified());
}

struct PlaceRow {
    const char* name;
    QByteArray before;
    // Keys that put the caret where the user reads.
    std::vector<Qt::Key> keys;
    QByteArray after;
    long caretAfter;
};

TEST(OutsideChanges, ReadAgainAtTheCaretsLineOrFollowingTheEnd)
{
    const PlaceRow rows[] = {
        {"column-beyond-a-shorter-line", "a\nbbbb\ncc\n", {Qt::Key_Down, Qt::Key_End}, "a\nb\ncc\n", 3},
        {"hanzi-counted-as-characters", "a\n中文字\n", {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right}, "a\n汉字字\n",
         2 + 6},
        {"end-followed-as-the-log-grows", "one\n", {Qt::Key_Down}, "one\ntwo\n", 8},
    };
    for (const PlaceRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramOnAFile app(row.before);
        for (Qt::Key key : row.keys)
            QTest::keyClick(&app.box(), key);

        app.shell(QStringLiteral("printf '%1' > a.txt").arg(QString::fromUtf8(row.after).replace("\n", "\\n")));

        EXPECT_TRUE(QTest::qWaitFor([&] { return app.text() == row.after; }, patience)) << app.text().toStdString();
        EXPECT_EQ(app.box().SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), row.caretAfter);
    }
}

} // namespace
