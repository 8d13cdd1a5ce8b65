#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QPrinter>
#include <QString>

#include <memory>

class QWidget;

// 打印机1: one printer for the whole run, so the user's choices in the print dialog (printer, paper,
// copies) stay for the next job. The pages come from PrintLayout, so the printout, the preview and a
// PDF file look the same. A PDF file, made here or with the print dialog's "Print to File", then gets
// text maps that give back the text as printed (PdfTextMapUpdate), so it can be searched.
class PrintJob {
public:
    explicit PrintJob(QWidget* parent);

    // Asks the user with the print dialog, then prints the text; false when the user cancelled or the
    // printer could not print.
    bool print(QByteArrayView utf8, const QFont& font, const QColor& colour);

    // Shows the pages on screen; the preview's print button prints them.
    void preview(QByteArrayView utf8, const QFont& font, const QColor& colour);

    // Writes the pages to a PDF file; false when it cannot be written.
    static bool printToPdf(const QString& pdfPath, QByteArrayView utf8, const QFont& font, const QColor& colour);

private:
    // Made at the first job: making it loads the print system, a tenth of the processor time of starting
    // the program, which most runs never print.
    QPrinter& printer();

    QWidget* m_parent;
    std::unique_ptr<QPrinter> m_printer;
};
