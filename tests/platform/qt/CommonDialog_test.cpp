#include "platform/qt/CommonDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The names the dialog's file list shows.
QStringList listedNames(QFileDialog& dialog)
{
    QStringList names;
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!view)
        return names;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    return names;
}

struct FilterRow {
    const char* name;
    int filter;
    QStringList listed;
};

// On Linux many files have no dot at all, such as README and Makefile; "所有文件(*.*)" once hid them.
TEST(CommonDialog, FiltersKeepTheirTextAndAllFilesListsEveryFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"README", "notes.txt", "run.bat"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const FilterRow rows[] = {
        {"text-files", 0, {"notes.txt"}},
        {"batch-files", 1, {"run.bat"}},
        {"all-files-without-a-dot-too", 2, {"README", "notes.txt", "run.bat"}},
    };
    for (const FilterRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget parent;
        CommonDialog commonDialog(QStringLiteral("通用对话框1"), &parent);
        commonDialog.setFileName(folder.filePath(QStringLiteral("notes.txt")));
        QStringList shownFilters;
        QStringList listed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int i = 0; types && i < types->count(); ++i)
                shownFilters << types->itemText(i);
            if (types) {
                types->setCurrentIndex(row.filter);
                emit types->activated(row.filter);
            }
            // The folder is read on another thread; give it time to list everything the filter lets through.
            if (!QTest::qWaitFor([&] { return listedNames(*dialog).size() >= row.listed.size(); }, 5000))
                ADD_FAILURE() << "the file list stayed short";
            QTest::qWait(200);
            listed = listedNames(*dialog);
            listed.sort();
            dialog->reject();
        });

        EXPECT_FALSE(commonDialog.runFileDialog(FileDialogKind::Open, QStringLiteral("请输入欲打开的文本文件名：")));

        EXPECT_EQ(shownFilters.join('|').toStdString(), "文本文件(*.txt)|批处理文件(*.bat)|所有文件(*.*)");
        EXPECT_EQ(listed.join('|').toStdString(), row.listed.join('|').toStdString());
    }
}

struct TypedNameRow {
    const char* name;
    FileDialogKind kind;
    QStringList files;
    QString typed;
    QString chosen;
};

// Typing a name and pressing Enter in the dialog F2 and "另存为" open. Opening once looked for README.txt
// when README was typed; a name is taken as typed when that file exists, and ".txt" is added only when
// it does not, or when saving.
TEST(CommonDialog, TypedNameIsTakenAsItIsWhenThatFileExists)
{
    using enum FileDialogKind;
    const TypedNameRow rows[] = {
        {"open-name-without-dot-looked-for-txt", Open, {"README"}, "README", "README"},
        {"open-exact-name-wins-over-txt", Open, {"README", "README.txt"}, "README", "README"},
        {"open-adds-txt-when-only-that-exists", Open, {"notes.txt"}, "notes", "notes.txt"},
        {"save-adds-txt", Save, {"README"}, "README", "README.txt"},
    };
    for (const TypedNameRow& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // The dialog starts at the file opened before, selected in its list.
        for (const QString& name : row.files + QStringList{QStringLiteral("before.txt")}) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QWidget parent;
        CommonDialog commonDialog(QStringLiteral("通用对话框1"), &parent);
        commonDialog.setFileName(folder.filePath(QStringLiteral("before.txt")));
        // Answers each window as it comes: the dialog by typing the name, a refusal by closing it.
        QString refusal;
        bool typed = false;
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                refusal = box->text();
                box->reject();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            if (typed) {
                dialog->reject();
                return;
            }
            typed = true;
            auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!nameEdit) {
                ADD_FAILURE() << "the dialog has no file name field";
                return;
            }
            QApplication::setActiveWindow(dialog);
            nameEdit->setFocus();
            nameEdit->selectAll();
            QTest::keyClicks(nameEdit, row.typed);
            // Pressed from a timer of its own: a refusal waits for the user, and Qt does not run this
            // timer again until its handler has returned.
            QTimer::singleShot(0, nameEdit, [nameEdit] { QTest::keyClick(nameEdit, Qt::Key_Return); });
        });
        user.start();

        const QString title = row.kind == Open ? QStringLiteral("请输入欲打开的文本文件名：")
                                               : QStringLiteral("请输入欲另存到的文本文件名：");
        const bool confirmed = commonDialog.runFileDialog(row.kind, title);

        EXPECT_TRUE(confirmed);
        EXPECT_EQ(refusal.toStdString(), "");
        EXPECT_EQ(commonDialog.fileName().toStdString(), folder.filePath(row.chosen).toStdString());
    }
}

struct ColourRow {
    const char* name;
    QStringList picks;
    // The colour dialog's answer to "自定义...": a colour, or cancelled.
    std::optional<QColor> custom;
    Colour chosen;
};

// Picks the item named `text`, as a user choosing it from the list does.
void pick(QComboBox& colours, const QString& text)
{
    const int index = colours.findText(text);
    colours.setCurrentIndex(index);
    emit colours.activated(index);
}

// The Windows font dialog offers a text colour among its effects; Qt's had none, so F4 never changed it.
TEST(CommonDialog, FontDialogOffersTheWindowsColoursAndReturnsTheOneChosen)
{
    const QString custom = QStringLiteral("自定义...");
    const ColourRow rows[] = {
        {"starts-at-black", {}, std::nullopt, {0, 0, 0}},
        {"listed-colour-comes-back", {"褐红色"}, std::nullopt, {128, 0, 0}},
        {"last-listed-colour-comes-back", {"白色"}, std::nullopt, {255, 255, 255}},
        {"custom-colour-comes-back", {custom}, QColor(1, 2, 3), {1, 2, 3}},
        {"custom-cancelled-keeps-the-colour-before", {"红色", custom}, std::nullopt, {255, 0, 0}},
    };
    // The sixteen colours of the Windows font dialog, in its order and with its Chinese names.
    const QStringList windowsColours{
        "黑色 #000000",   "褐红色 #800000", "绿色 #008000",   "橄榄色 #808000", "藏青色 #000080", "紫色 #800080",
        "水鸭色 #008080", "灰色 #808080",   "银色 #c0c0c0",   "红色 #ff0000",   "酸橙色 #00ff00", "黄色 #ffff00",
        "蓝色 #0000ff",   "紫红色 #ff00ff", "浅绿色 #00ffff", "白色 #ffffff",
    };
    for (const ColourRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget parent;
        CommonDialog commonDialog(QStringLiteral("通用对话框1"), &parent);
        QStringList listed;
        QString listedLast;
        QColor sampleColour;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QComboBox* colours = nullptr;
            for (auto* label : dialog->findChildren<QLabel*>()) {
                if (label->text() == QStringLiteral("颜色(&C)：") && label->isVisibleTo(dialog))
                    colours = qobject_cast<QComboBox*>(label->buddy());
            }
            if (!colours || !colours->isVisibleTo(dialog)) {
                ADD_FAILURE() << "no colour labelled 颜色(&C)： in the font dialog";
                dialog->reject();
                return;
            }
            for (int i = 0; i + 1 < colours->count(); ++i)
                listed << colours->itemText(i) + u' ' + colours->itemData(i).value<QColor>().name();
            listedLast = colours->itemText(colours->count() - 1);
            for (const QString& text : row.picks) {
                if (text == custom) {
                    QTimer::singleShot(0, [&] {
                        auto* colourDialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                        if (!colourDialog) {
                            ADD_FAILURE() << "no colour dialog for the custom colour";
                            return;
                        }
                        if (row.custom) {
                            colourDialog->setCurrentColor(*row.custom);
                            colourDialog->accept();
                        } else {
                            colourDialog->reject();
                        }
                    });
                }
                pick(*colours, text);
            }
            sampleColour = dialog->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"))
                               ->palette()
                               .color(QPalette::Text);
            dialog->accept();
        });

        const std::optional<FontChoice> choice = commonDialog.runFontDialog();

        EXPECT_EQ(listed.join('|').toStdString(), windowsColours.join('|').toStdString());
        EXPECT_EQ(listedLast.toStdString(), custom.toStdString());
        ASSERT_TRUE(choice.has_value());
        const QString chosen = QColor(row.chosen.red, row.chosen.green, row.chosen.blue).name();
        EXPECT_EQ(QColor(choice->colour.red, choice->colour.green, choice->colour.blue).name().toStdString(),
                  chosen.toStdString());
        EXPECT_EQ(sampleColour.name().toStdString(), chosen.toStdString()) << "the sample's colour";
    }
}

} // namespace
