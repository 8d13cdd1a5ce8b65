#include "platform/qt/PrintJob.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class PrintDialogsTest : public testing::Test {
protected:
    // Calls look at the dialog that the next modal call opens, then closes it.
    template <typename Dialog>
    void whenShown(std::function<void(Dialog&)> look)
    {
        QTimer::singleShot(0, [look] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the expected dialog is not showing";
                return;
            }
            look(*dialog);
            dialog->reject();
        });
    }

    QWidget m_window;
};

TEST_F(PrintDialogsTest, CancellingThePrintDialogStopsTheJob)
{
    PrintJob job(&m_window);
    QString title;
    whenShown<QPrintDialog>([&](QPrintDialog& dialog) { title = dialog.windowTitle(); });

    EXPECT_FALSE(job.print("text", QFont(QStringLiteral("宋体"), 10), Qt::black));
    EXPECT_EQ(title, "打印");
}

TEST_F(PrintDialogsTest, PreviewShowsThePrintedPages)
{
    PrintJob job(&m_window);
    QStringList lines;
    for (int number = 1; number <= 150; ++number)
        lines << QStringLiteral("第%1行").arg(number);
    QString title;
    int pages = 0;
    whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
        title = dialog.windowTitle();
        pages = dialog.findChild<QPrintPreviewWidget*>()->pageCount();
    });

    job.preview(lines.join('\n').toUtf8(), QFont(QStringLiteral("宋体"), 10), Qt::black);

    EXPECT_EQ(title, "打印预览");
    EXPECT_GE(pages, 3);
}

} // namespace
