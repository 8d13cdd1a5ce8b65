#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QString>

class QWidget;

// 打印机1: one printer for the whole run, so the user's choices in the print dialog (printer, paper,
// copies) stay for the next job. A job runs start, output, end; the pages come from PrintLayout, so
// the printout, the preview and a PDF file look the same.
class PrintJob {
public:
    explicit PrintJob(QWidget* parent);

    // Asks the user with the print dialog and opens the job; false when cancelled or the printer
    // cannot be opened.
    bool start();
    // Lays out the text in the job; a second output in the same job starts on a new page.
    void output(QByteArrayView utf8, const QFont& font, const QColor& colour);
    // Sends the job to the printer.
    void end();

    // Shows the pages on screen; the preview's print button prints them.
    void preview(QByteArrayView utf8, const QFont& font, const QColor& colour);

    // Writes the pages to a PDF file; false when it cannot be written.
    static bool printToPdf(const QString& pdfPath, QByteArrayView utf8, const QFont& font, const QColor& colour);

private:
    QWidget* m_parent;
    QPrinter m_printer;
    QPainter m_painter;
    bool m_pagesOutput = false;
};
