#include "platform/qt/PrintJob.h"

#include "platform/qt/PdfTextMapUpdate.h"
#include "platform/qt/PrintedGlyphs.h"
#include "platform/qt/PrintLayout.h"

#include <QFile>
#include <QMarginsF>
#include <QPaintEngine>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

namespace {

void setMargins(QPrinter& printer)
{
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
}

// Appends to the PDF file the mend of its text maps (see PdfTextMapUpdate); false when the file cannot
// be read or the mend cannot be written, in which case the file is cut back to what Qt wrote.
bool mendTextMaps(const QString& pdfPath, const PrintedGlyphs& glyphs)
{
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray pdf = file.readAll();
    const QByteArray update = PdfTextMapUpdate::forPdf(pdf, glyphs.fonts());
    if (update.isEmpty())
        return true;
    if (file.seek(pdf.size()) && file.write(update) == update.size() && file.flush())
        return true;
    file.resize(pdf.size());
    return false;
}

// Paints the pages on printer; when they go to a PDF file rather than to a printer or the preview,
// then mends the text maps of the file. False when the printer could not print.
bool printPages(QPrinter& printer, QByteArrayView utf8, const QFont& font, const QColor& colour)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool toPdfFile = painter.paintEngine()->type() == QPaintEngine::Pdf
        && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    PrintedGlyphs glyphs;
    PrintLayout(printer, font, colour).paint(painter, utf8, toPdfFile ? &glyphs : nullptr);
    if (!painter.end())
        return false;
    return !toPdfFile || mendTextMaps(printer.outputFileName(), glyphs);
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
    return printPages(printer(), utf8, font, colour);
}

void PrintJob::preview(QByteArrayView utf8, const QFont& font, const QColor& colour)
{
    // The preview paints again whenever the user changes the page set-up or prints from it.
    QPrintPreviewDialog dialog(&printer(), m_parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&](QPrinter* printer) { printPages(*printer, utf8, font, colour); });
    dialog.exec();
}

bool PrintJob::printToPdf(const QString& pdfPath, QByteArrayView utf8, const QFont& font, const QColor& colour)
{
    QPrinter printer(QPrinter::HighResolution);
    setMargins(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return printPages(printer, utf8, font, colour);
}
