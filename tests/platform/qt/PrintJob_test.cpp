#include "platform/qt/PrintJob.h"
#include "platform/qt/SongTypeface.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct Word {
    QString text;
    double left, top, right, bottom;
};

struct PdfPages {
    int count = 0;
    double width = 0;
    std::vector<Word> words;
    // The text of all pages with every blank removed, so a wrapped line reads as one again.
    QString joined;
};

// The margin PrintJob leaves on each side: 20 mm in PDF points.
constexpr double margin = 20 / 25.4 * 72;

class PrintJobTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"pdftotext", "pdffonts", "pdftoppm"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " (poppler-utils) is not installed";
        }
        ASSERT_TRUE(m_folder.isValid());
    }

    QString print(
        const QByteArray& utf8, const QFont& font = QFont(QStringLiteral("宋体"), 10), const QColor& colour = Qt::black)
    {
        const QString pdf = m_folder.filePath(QStringLiteral("out-%1.pdf").arg(++m_printed));
        EXPECT_TRUE(PrintJob::printToPdf(pdf, utf8, font, colour));
        return pdf;
    }

    // Poppler reports a PDF it had to mend on the way in (a broken cross-reference table, say) on its
    // standard error, so anything there fails the test.
    static QByteArray run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(process.readAllStandardError(), "") << program.toStdString();
        return process.readAllStandardOutput();
    }

    static PdfPages read(const QString& pdf)
    {
        const QString html = QString::fromUtf8(run(QStringLiteral("pdftotext"), {"-bbox", "-enc", "UTF-8", pdf, "-"}));
        PdfPages pages;
        static const QRegularExpression pageTag(R"re(<page width="([\d.]+)")re");
        for (auto match = pageTag.globalMatch(html); match.hasNext(); ++pages.count)
            pages.width = match.next().captured(1).toDouble();
        static const QRegularExpression wordTag(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        for (auto match = wordTag.globalMatch(html); match.hasNext();) {
            const auto word = match.next();
            const QString text = word.captured(5).replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
            pages.words.push_back({text, word.captured(1).toDouble(), word.captured(2).toDouble(),
                word.captured(3).toDouble(), word.captured(4).toDouble()});
            pages.joined += text;
        }
        return pages;
    }

    static QString withoutBlanks(QString text)
    {
        return text.remove(QRegularExpression(QStringLiteral("\\s")));
    }

private:
    QTemporaryDir m_folder;
    int m_printed = 0;
};

TEST_F(PrintJobTest, EveryLinePrintsInOrderOverSeveralPages)
{
    QStringList lines = {"第一行：中文与English混排", "", "\t缩进的一行", "全角标点，。；：“引号”"};
    for (int number = 1; number <= 150; ++number)
        lines << QStringLiteral("第%1行 line %1").arg(number);
    const PdfPages pages = read(print(lines.join("\r\n").toUtf8()));

    EXPECT_GE(pages.count, 3);
    qsizetype previous = -1;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        SCOPED_TRACE(line.toStdString());
        const qsizetype found = pages.joined.indexOf(withoutBlanks(line), previous + 1);
        EXPECT_GT(found, previous);
        previous = found;
    }
}

TEST_F(PrintJobTest, LongLinesWrapInsideThePrintableArea)
{
    struct Row {
        const char* name;
        QString line;
    };
    QString words;
    QString hanzi;
    QString digits;
    for (int number = 0; number < 120; ++number) {
        words += QStringLiteral("word%1 ").arg(number, 4, 10, QLatin1Char('0'));
        hanzi += QStringLiteral("超宽文字%1号").arg(number);
        digits += QString::number(number % 10);
    }
    const Row rows[] = {{"words", words}, {"hanzi-without-spaces", hanzi}, {"one-long-word", digits.repeated(3)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PdfPages pages = read(print(("前一行\n" + row.line + "\n后一行").toUtf8()));

        EXPECT_TRUE(pages.joined.contains("前一行" + withoutBlanks(row.line) + "后一行"));
        ASSERT_FALSE(pages.words.empty());
        double top = pages.words.front().top;
        int printedLines = 1;
        for (const Word& word : pages.words) {
            EXPECT_GE(word.left, margin - 1) << word.text.toStdString();
            EXPECT_LE(word.right, pages.width - margin + 1) << word.text.toStdString();
            if (word.top > top + 1) {
                top = word.top;
                ++printedLines;
            }
        }
        EXPECT_GE(printedLines, 4);
    }
}

TEST_F(PrintJobTest, TabsStopEveryEightSpaces)
{
    const PdfPages pages = read(print("\tTabbed\n        Spaced\nab\tTabbed2\n        Spaced2"));
    std::map<QString, double> left;
    for (const Word& word : pages.words)
        left[word.text] = word.left;
    ASSERT_EQ(left.size(), 5u);
    EXPECT_NEAR(left["Tabbed"], left["Spaced"], 0.5);
    EXPECT_NEAR(left["Tabbed2"], left["Spaced2"], 0.5);
    EXPECT_GT(left["Tabbed"], margin + 5);
}

TEST_F(PrintJobTest, BytesThatAreNotTextPrintAsTheEditBoxShowsThem)
{
    static constexpr char text[] = "lead\xb0trail\nnul\0inside\nbad\xed\xa0\x80surrogate";
    const PdfPages pages = read(print(QByteArray(text, sizeof text - 1)));
    EXPECT_TRUE(pages.joined.contains("leadxB0trail"));
    EXPECT_TRUE(pages.joined.contains("nulNULinside"));
    EXPECT_TRUE(pages.joined.contains("badxEDxA0x80surrogate"));
}

TEST_F(PrintJobTest, PrintsInTheGivenFontAndColour)
{
    struct Row {
        const char* name;
        QFont font;
    };
    QFont pointSized(QStringLiteral("DejaVu Serif"));
    pointSized.setPointSize(12);
    // The edit box's font is sized in screen pixels; 16 px on a 96 dpi screen is 12 points.
    QFont pixelSized(QStringLiteral("DejaVu Serif"));
    pixelSized.setPixelSize(16);
    const Row rows[] = {{"point-size", pointSized}, {"pixel-size", pixelSized}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString pdf = print("Red Serif Text 红色", row.font, QColor(200, 0, 0));

        EXPECT_TRUE(run("pdffonts", {pdf}).contains("DejaVuSerif"));
        const PdfPages pages = read(pdf);
        ASSERT_FALSE(pages.words.empty());
        const double height = pages.words.front().bottom - pages.words.front().top;
        EXPECT_GT(height, 10);
        EXPECT_LT(height, 18);

        run("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, pdf});
        const QImage page(pdf + ".png");
        ASSERT_FALSE(page.isNull());
        int red = 0;
        int dark = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor pixel = page.pixelColor(x, y);
                red += pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100;
                dark += pixel.red() < 100;
            }
        }
        EXPECT_GT(red, 20);
        EXPECT_EQ(dark, 0);
    }
}

// Qt's PDF writer names each glyph by the lowest code point the font maps to it. Noto CJK draws each
// Kangxi radical (⼀ U+2F00) and many radicals of the supplement (⻛ U+2EDB) with the glyph of the hanzi
// they look like, so 一风日月行 came back as ⼀⻛⽇⽉⾏; and after a Latin letter it shapes digits with
// glyphs no code point reaches, so "xD0" came back as "xD". pdftotext places blanks by the glyphs'
// positions, not by the text map, so blanks are left out of the comparison.
TEST_F(PrintJobTest, TextComesBackFromThePdfAsPrinted)
{
    struct Row {
        const char* name;
        QString font;
        QByteArray utf8;
        QString expected;
    };
    mapSongTypeface();
    // The raw byte: iconv -f UTF-8 -t CP936 <<< "行" gives D0 D0, and a lone D0 is not UTF-8.
    const Row rows[] = {
        {"song-typeface", "宋体", "一 风 日 月 行\nASCII text\nraw\xd0" "byte", "一风日月行\nASCIItext\nrawxD0byte"},
        {"hanzi-from-a-fallback-font", "DejaVu Sans", "一 风 日 月 行 ASCII", "一风日月行ASCII"},
        // Twelve hanzi in the radicals' order give twelve radicals in a row, which Qt writes as one range.
        {"hanzi-in-radical-order", "宋体", "一丨丶丿乙亅二亠人儿入八", "一丨丶丿乙亅二亠人儿入八"},
        {"radical-printed-as-itself", "宋体", "部首⼀", "部首⼀"},
        {"digits-after-latin", "宋体", "第12行 line 12, 3.5 km", "第12行line12,3.5km"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString pdf = print(row.utf8, QFont(row.font, 10));
        QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {"-enc", "UTF-8", pdf, "-"}));
        static const QRegularExpression blanks(QStringLiteral(R"([^\S\n])"));
        EXPECT_EQ(text.remove(blanks).split(QLatin1Char('\n'), Qt::SkipEmptyParts), row.expected.split(QLatin1Char('\n')));
    }
}

TEST_F(PrintJobTest, UnwritableFileIsReported)
{
    EXPECT_FALSE(PrintJob::printToPdf("/nonexistent-folder/out.pdf", "text", QFont(), Qt::black));
}

} // namespace
