#include "platform/qt/PrintJob.h"

#include "platform/qt/PrintLayout.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

namespace {

void setMargins(QPrinter& printer)
{
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
}

} // namespace

PrintJob::PrintJob(QWidget* parent)
    : m_parent(parent)
{
}

QPrinter& PrintJob::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        setMargins(*m_printer);
    }
    return *m_printer;
}

bool PrintJob::print(QByteArrayView utf8, const QFont& font, const QColor& colour)
{
    QPrintDialog dialog(&printer(), m_parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QPainter painter;
    if (!painter.begin(&printer()))
        return false;
    PrintLayout(printer(), font, colour).paint(painter, utf8);
    return painter.end();
}

void PrintJob::preview(QByteArrayView utf8, const QFont& font, const QColor& colour)
{
    // The preview paints again whenever the user changes the page set-up or prints from it.
    QPrintPreviewDialog dialog(&printer(), m_parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* printer) {
        QPainter painter(printer);
        PrintLayout(*printer, font, colour).paint(painter, utf8);
    });
    dialog.exec();
}

bool PrintJob::printToPdf(const QString& pdfPath, QByteArrayView utf8, const QFont& font, const QColor& colour)
{
    QPrinter printer(QPrinter::HighResolution);
    setMargins(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PrintLayout(printer, font, colour).paint(painter, utf8);
    return painter.end();
}
