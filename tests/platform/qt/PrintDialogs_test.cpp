/*
 * Drives the print and preview dialogs of PrintJob as a user would. Both calls block in a modal
 * dialog, so each test first queues a zero timer, which fires inside the dialog's own event loop,
 * inspects or fills it, and closes it. Only then does the call return and the test check what was
 * noted. Queuing the timer after the call would leave the dialog waiting with nobody to close it.
 */
#include "platform/qt/PrintJob.h"

#include "platform/qt/SongTypeface.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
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
        // The function is captured by value because whenShown has returned by the time the timer
        // fires. What the function itself refers to must outlive the modal call.
        QTimer::singleShot(0, [look] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the expected dialog is not showing";
                return;
            }
            look(*dialog);
            // Closing the dialog ends its event loop and lets the blocked call return; for the
            // print dialog this is also the cancelling under test.
            dialog->reject();
        });
    }

    QWidget m_window;
};

TEST_F(PrintDialogsTest, CancellingThePrintDialogStopsTheJob)
{
    PrintJob job(&m_window);
    QString title;
    // The dialog type is spelled out because it cannot be deduced from a lambda passed as a
    // std::function.
    whenShown<QPrintDialog>([&](QPrintDialog& dialog) { title = dialog.windowTitle(); });

    EXPECT_FALSE(job.print("text", QFont(QStringLiteral("宋体"), 10), Qt::black));
    EXPECT_EQ(title, "打印");
}

// The print dialog's "Print to File (PDF)" is how a user makes a PDF; its text must come back as printed,
// not as the Kangxi radicals that share the hanzi's glyphs in Noto CJK.
TEST_F(PrintDialogsTest, PrintingToAFileGivesTheTextBack)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    mapSongTypeface();
    QTemporaryDir folder;
    const QString pdf = folder.filePath("printed.pdf");
    PrintJob job(&m_window);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // The two widgets belong to Qt's own dialog and are reached by their object names. A
        // missing dialog leaves both null, so one check below covers every case.
        auto* printers = dialog ? dialog->findChild<QComboBox*>("printers") : nullptr;
        auto* fileName = dialog ? dialog->findChild<QLineEdit*>("filename") : nullptr;
        if (!printers || !fileName) {
            ADD_FAILURE() << "the print dialog with its printers and file name is not showing";
            // Without this the print call would go on waiting after the failure is noted.
            if (dialog)
                dialog->reject();
            return;
        }
        printers->setCurrentIndex(printers->findText("Print to File (PDF)", Qt::MatchContains));
        fileName->setText(pdf);
        dialog->accept();
    });

    EXPECT_TRUE(job.print("一 风 日 月 行", QFont(QStringLiteral("宋体"), 10), Qt::black));
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    // Blanks, line ends and the form feed pdftotext puts after a page all match \s, so only the
    // five hanzi are compared, and a radical in place of one would differ.
    EXPECT_EQ(QString::fromUtf8(pdftotext.readAllStandardOutput()).remove(QRegularExpression(R"(\s)")), "一风日月行");
}

TEST_F(PrintDialogsTest, PreviewShowsThePrintedPages)
{
    PrintJob job(&m_window);
    QStringList lines;
    for (int number = 1; number <= 150; ++number)
        lines << QStringLiteral("第%1行").arg(number);
    QString title;
    // Starts at 0, so the page check also fails if the dialog was never seen.
    int pages = 0;
    whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
        title = dialog.windowTitle();
        // The count is copied out while the preview is still open, since the widget belongs to the
        // dialog.
        pages = dialog.findChild<QPrintPreviewWidget*>()->pageCount();
    });

    job.preview(lines.join('\n').toUtf8(), QFont(QStringLiteral("宋体"), 10), Qt::black);

    EXPECT_EQ(title, "打印预览");
    EXPECT_GE(pages, 3);
}

} // namespace
