#include "platform/qt/EditBox.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/SongTypeface.h"
#include "ui/FormLayout.h"

#include <QImage>
#include <QTest>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {
// Right-to-left scripts and scripts whose letters are shaped together, each glyph drawn where the caret, the
// selection and a click find it. The text is selected a piece at a time in a colour of its own, so that the
// ink of that piece can be told from the rest of the line's.

// Ink of a selected piece, drawn in red on white; antialiased edges are pink.
bool isSelectedInk(QRgb pixel)
{
    return qRed(pixel) > 128 && qRed(pixel) - qGreen(pixel) > 64 && qRed(pixel) - qBlue(pixel) > 64;
}

// Ink of any text, selected or not.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 200;
}

// The columns [left, right] in which the rows [top, top + height) of the image have ink of the kind asked for;
// left > right where there is none.
struct Span {
    int left = 1 << 20;
    int right = -1;
    bool empty() const { return left > right; }
};
template <typename Kind>
Span inkSpan(const QImage& image, int top, int height, Kind kind)
{
    Span span;
    for (int y = std::max(top, 0); y < std::min(top + height, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (kind(image.pixel(x, y))) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
        }
    }
    return span;
}

struct ScriptRow {
    const char* name;
    // The line, as pieces of one direction or script each.
    std::vector<QString> runs;
};

// A grapheme cluster of the line: where its bytes start and end, and the row and columns the layout gives it.
struct Cluster {
    long start;
    long end;
    std::vector<long> inside;
    bool inked;
};

class Line {
public:
    Line(EditBox& box, const QString& text)
        : m_box(box)
        , m_text(text)
    {
    }
    long byteOf(qsizetype character) const { return static_cast<long>(m_text.first(character).toUtf8().size()); }
    long x(long position) const
    {
        return m_box.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position);
    }
    long y(long position) const
    {
        return m_box.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position);
    }
    // The picture of the edit box with the bytes [from, to) selected.
    QImage selecting(long from, long to) const
    {
        m_box.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(from), to);
        return m_box.viewport()->grab().toImage();
    }
    std::vector<Cluster> clusters() const
    {
        std::vector<Cluster> clusters;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, m_text);
        qsizetype start = 0;
        for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
            Cluster cluster{byteOf(start), byteOf(end), {}, !m_text.sliced(start, end - start).trimmed().isEmpty()};
            for (qsizetype i = start + 1; i < end; ++i) {
                if (!m_text.at(i).isLowSurrogate())
                    cluster.inside.push_back(byteOf(i));
            }
            clusters.push_back(cluster);
            start = end;
        }
        return clusters;
    }

private:
    EditBox& m_box;
    QString m_text;
};

// A cluster's place: its row's top and its columns [left, right).
struct Place {
    long top;
    long left;
    long right;
};

void checkLine(EditBox& box, const ScriptRow& row, const std::vector<long>& widths, std::vector<long>* measured)
{
    QString text;
    for (const QString& run : row.runs)
        text += run;
    const QByteArray bytes = text.toUtf8() + "\n";
    box.beginLoad(bytes.size());
    box.appendText(bytes);
    box.endLoad();
    const Line line(box, text);
    const int lineHeight = static_cast<int>(box.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    // Slack for side bearings and antialiasing.
    constexpr long slack = 2;

    // Where the layout puts each cluster. The end of the last cluster of a wrapped row is at the start of the
    // next row, so its width is the one it has on one row.
    const std::vector<Cluster> clusters = line.clusters();
    std::vector<Place> places;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const Cluster& cluster = clusters[i];
        const long left = line.x(cluster.start);
        const long top = line.y(cluster.start);
        const bool sameRow = line.y(cluster.end) == top;
        const long right = sameRow ? line.x(cluster.end) : left + widths.at(i);
        if (measured)
            measured->push_back(right - left);
        EXPECT_LE(left, right) << "cluster " << i << ": the caret goes on through the text from left to right";
        places.push_back({top, left, right});
        // The caret is never drawn inside a cluster.
        for (const long inside : cluster.inside) {
            const long caret = line.x(inside);
            EXPECT_TRUE(caret == left || (caret == right && sameRow)) << "cluster " << i << " at byte " << inside;
        }
    }

    // Each row's ink covers the width the layout gives its text, and no more.
    std::map<long, Span> rows;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        if (!clusters[i].inked)
            continue;
        Span& span = rows[places[i].top];
        span.left = std::min(span.left, static_cast<int>(places[i].left));
        span.right = std::max(span.right, static_cast<int>(places[i].right));
    }
    const QImage unselected = line.selecting(0, 0);
    for (const auto& [top, laidOut] : rows) {
        SCOPED_TRACE("row at " + std::to_string(top));
        const Span ink = inkSpan(unselected, static_cast<int>(top), lineHeight, isInk);
        ASSERT_FALSE(ink.empty());
        EXPECT_LE(ink.left, laidOut.left + 2 * slack);
        EXPECT_GE(ink.left, laidOut.left - slack);
        EXPECT_GE(ink.right, laidOut.right - 2 * slack);
        EXPECT_LE(ink.right, laidOut.right + slack);
    }

    // No two runs draw over each other: each run's ink on a row stays clear of every other run's.
    std::map<long, std::vector<Span>> runInk;
    qsizetype start = 0;
    for (const QString& run : row.runs) {
        const QImage picture = line.selecting(line.byteOf(start), line.byteOf(start + run.size()));
        for (const auto& [top, laidOut] : rows) {
            const Span ink = inkSpan(picture, static_cast<int>(top), lineHeight, isSelectedInk);
            if (ink.empty())
                continue;
            for (const Span& other : runInk[top]) {
                EXPECT_TRUE(ink.right < other.left + slack || ink.left > other.right - slack)
                    << run.toStdString() << " drawn over another run, at " << ink.left << ".." << ink.right
                    << " against " << other.left << ".." << other.right;
            }
            runInk[top].push_back(ink);
        }
        start += run.size();
    }

    // The caret before each cluster stands at the left edge of that cluster's ink, and the caret after it
    // within that ink. A letter selected on its own is shaped on its own: an Arabic letter then takes its
    // isolated form, which can reach past where its joined form ends.
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        if (!clusters[i].inked)
            continue;
        const QImage picture = line.selecting(clusters[i].start, clusters[i].end);
        const Span ink = inkSpan(picture, static_cast<int>(places[i].top), lineHeight, isSelectedInk);
        SCOPED_TRACE("cluster " + std::to_string(i));
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(places[i].left, ink.left - slack);
        EXPECT_LE(places[i].left, ink.left + 2 * slack);
        EXPECT_GE(places[i].right, ink.left);
        EXPECT_LE(places[i].right, ink.right + slack);
    }
}

TEST(ShapedScripts, EveryGlyphDrawnWhereTheCaretFindsIt)
{
    const std::vector<ScriptRow> rows{
        {"hebrew", {QStringLiteral("שלום עולם, מה שלומך היום?")}},
        {"arabic", {QStringLiteral("مرحبا بالعالم، كيف حالك اليوم؟")}},
        {"latin-hebrew-digits", {QStringLiteral("abc "), QStringLiteral("שלום"), QStringLiteral(" def 2024 "),
                                 QStringLiteral("עברית 123")}},
        {"arabic-latin", {QStringLiteral("مرحبا بالعالم"), QStringLiteral(" hello")}},
        {"devanagari", {QStringLiteral("नमस्ते दुनिया, क्षत्रिय हिन्दी")}},
        {"thai", {QStringLiteral("สวัสดีชาวโลก ที่นี่ประเทศไทย")}},
    };
    mapSongTypeface();
    for (const ScriptRow& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow window(FormLayout::mainWindow());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EditBox& box = *window.editBox();
        // A selection drawn in red on white, and a caret that is never drawn, so that only text is ink.
        box.SendScintilla(QsciScintillaBase::SCI_SETSELFORE, 1UL, QColor(Qt::red));
        box.SendScintilla(QsciScintillaBase::SCI_SETSELBACK, 1UL, QColor(Qt::white));
        box.SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE,
                          static_cast<unsigned long>(QsciScintillaBase::CARETSTYLE_INVISIBLE));

        std::vector<long> widths;
        {
            SCOPED_TRACE("one row");
            box.applyScrollBarMode(ScrollBarMode::Both);
            checkLine(box, row, {}, &widths);
        }
        {
            // Narrow enough that each line wraps, at any character.
            SCOPED_TRACE("wrapped");
            box.applyScrollBarMode(ScrollBarMode::VerticalOnly);
            window.resize(160, window.height());
            QCoreApplication::processEvents();
            checkLine(box, row, widths, nullptr);
        }
    }
}
} // namespace
