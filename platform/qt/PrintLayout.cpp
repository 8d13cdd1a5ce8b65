#include "platform/qt/PrintLayout.h"

#include "platform/qt/EditorDisplayText.h"
#include "platform/qt/PrintedGlyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace {

// A font sized in pixels is sized for the screen; on a 1200 dpi printer the same number of pixels
// would be a quarter of the size. Points keep the size the user sees, taking the screen as 96 dpi.
QFont printerFont(const QFont& font, QPrinter& printer)
{
    QFont sized(font);
    if (font.pixelSize() > 0)
        sized.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    return QFont(sized, &printer);
}

// Tab stops every eight spaces, as in the edit box. QTextLayout scales tab stops from screen units to
// the device's resolution, so the scale is measured on one tab and taken out again.
qreal tabStopDistance(const QFont& font, QPrinter& printer)
{
    constexpr qreal probeDistance = 100;
    QTextOption option;
    option.setTabStopDistance(probeDistance);
    QTextLayout probe(QStringLiteral("\t"), font, &printer);
    probe.setTextOption(option);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLineWidth(probeDistance * printer.logicalDpiX());
    probe.endLayout();
    const qreal scale = line.cursorToX(1) / probeDistance;
    return QFontMetricsF(font, &printer).horizontalAdvance(QLatin1Char(' ')) * 8 / scale;
}

// The edit box ends a line at CR LF, LF or a lone CR; visit calls back with each line's bytes.
template <typename Visit> void forEachLine(QByteArrayView utf8, Visit visit)
{
    qsizetype start = 0;
    for (qsizetype position = 0; position < utf8.size(); ++position) {
        const char byte = utf8[position];
        if (byte != '\n' && byte != '\r')
            continue;
        visit(utf8.sliced(start, position - start));
        if (byte == '\r' && position + 1 < utf8.size() && utf8[position + 1] == '\n')
            ++position;
        start = position + 1;
    }
    visit(utf8.sliced(start));
}

} // namespace

PrintLayout::PrintLayout(QPrinter& printer, const QFont& font, const QColor& colour)
    : m_printer(printer)
    , m_font(printerFont(font, printer))
    , m_colour(colour)
{
}

void PrintLayout::paint(QPainter& painter, QByteArrayView utf8, PrintedGlyphs* glyphs) const
{
    const qreal pageWidth = m_printer.width();
    const qreal pageHeight = m_printer.height();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(tabStopDistance(m_font, m_printer));

    painter.setFont(m_font);
    painter.setPen(m_colour);
    qreal y = 0;
    forEachLine(utf8, [&](QByteArrayView lineBytes) {
        QTextLayout layout(EditorDisplayText::fromUtf8Line(lineBytes), m_font, &m_printer);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(pageWidth);
        layout.endLayout();
        if (glyphs)
            glyphs->add(layout);
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine line = layout.lineAt(index);
            if (y > 0 && y + line.height() > pageHeight) {
                m_printer.newPage();
                y = 0;
            }
            line.draw(&painter, QPointF(0, y));
            y += line.height();
        }
    });
}
