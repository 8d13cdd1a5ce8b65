#include "platform/qt/CommonDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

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

} // namespace
