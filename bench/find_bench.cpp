// The find dialog's work on large texts in the real program and edit box, each against Scintilla's own
// search over the same text in the same run (the plain-text search Geany uses): find next from the top to
// a match near the end of 50 MB, counting a common character, replacing 100,000 matches (and undoing that),
// and a regular expression that removes the blank lines of a 10 MB novel. For each it gives the longest
// time the event loop was held, and for replace all the peak memory against that of the opened text. Then
// one undo and one redo of a replace all of 874,087 matches in 50 MB, each a single command that holds the
// window for its processor time, against Scintilla's own undo and redo of its own replace all of the same text,
// and Esc half a second into putting those replacements in.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "app/Program.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchSupport.h"
#include "document/GbkCodec.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/FindDialog.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtGuiRuntime.h"
#include "platform/qt/QtSystemServices.h"
#include "tests/support/GbkText.h"
#include "ui/FormLayout.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr qsizetype largeSize = 50'000'000;
constexpr int runs = 3;
constexpr qsizetype replaceMatches = 100'000;
// As in a 50 MB file where a name stands in nearly every line.
constexpr qsizetype manyMatches = 874'087;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A figure of /proc/self/status, in MiB.
double statusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').constFirst().toDouble() / 1024;
    }
    return 0;
}

// The peak so far is forgotten: the kernel takes it as the resident size from now on.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct ProgramWithText {
    QtSystemServices system;
    QtGuiRuntime gui{FormLayout::mainWindow()};
    PlatformServices platform{gui, system};
    Program program{platform};

    explicit ProgramWithText(const QByteArray& utf8)
    {
        gui.window().show();
        gui.beginEditorLoad(utf8.size());
        gui.appendEditorText(utf8);
        gui.endEditorLoad();
        QApplication::processEvents();
    }

    EditBox& box() { return *gui.window().editBox(); }
    QString status() { return gui.window().findDialog().findChild<QLabel*>(QStringLiteral("查找结果"))->text(); }
};

// What one request cost: until the dialog shows its outcome, and the longest the event loop was held.
struct Outcome {
    double total = 0;
    double longestHold = 0;
    QString status;
};

Outcome ask(ProgramWithText& app, const FindRequest& request)
{
    Outcome outcome;
    const auto start = Clock::now();
    app.program.onFindRequested(request);
    outcome.longestHold = millisecondsSince(start);
    while (app.status().startsWith(QStringLiteral("正在"))) {
        const auto slice = Clock::now();
        QApplication::processEvents(QEventLoop::AllEvents);
        outcome.longestHold = std::max(outcome.longestHold, millisecondsSince(slice));
    }
    outcome.total = millisecondsSince(start);
    outcome.status = app.status();
    return outcome;
}

FindRequest request(FindAction action, const QString& text, const QString& replacement = {}, bool regex = false)
{
    FindRequest asked;
    asked.action = action;
    asked.query.text = text;
    asked.query.regularExpression = regex;
    asked.replacement = replacement;
    return asked;
}

// Scintilla's own search: every match of utf8 from the start, or only the first; its count.
long scintillaSearch(EditBox& box, const QByteArray& utf8, bool firstOnly)
{
    long found = 0;
    long from = 0;
    const long end = box.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    box.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, 0UL);
    for (;;) {
        box.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), end);
        const long at = box.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, static_cast<unsigned long>(utf8.size()),
                                          utf8.constData());
        if (at < 0)
            return found;
        ++found;
        if (firstOnly)
            return found;
        from = box.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    }
}

// Scintilla's own replace all, as an editor built on it does it: search, replace the target, go on.
long scintillaReplaceAll(EditBox& box, const QByteArray& utf8, const QByteArray& replacement)
{
    long replaced = 0;
    long from = 0;
    box.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, 0UL);
    box.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    for (;;) {
        box.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from),
                          box.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        if (box.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, static_cast<unsigned long>(utf8.size()),
                              utf8.constData()) < 0)
            break;
        box.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(replacement.size()),
                          replacement.constData());
        from = box.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        ++replaced;
    }
    box.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    return replaced;
}

void printRow(const char* what, double ours, double baseline, double hold, double limit, const QString& status)
{
    std::printf("%-44s %9.1f %9.1f %6.2fx %9.1f  at most %5.0f ms: %-6s %s\n", what, ours, baseline, ours / baseline,
                hold, limit, ours <= limit && hold <= 100 ? "met" : "MISSED", qPrintable(status));
}

// The 50 MB text, with a marker at every twelfth line or so to make 100,000 matches, and one near its end.
QByteArray largeText()
{
    const QByteArray text = GbkCodec::decode(makeGbkText(largeSize), TextEncoding::GBK);
    const QList<QByteArray> lines = text.split('\n');
    const qsizetype every = std::max<qsizetype>(1, lines.size() / replaceMatches);
    QByteArray marked;
    marked.reserve(text.size() + replaceMatches * 16);
    qsizetype markers = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i % every == 0 && markers < replaceMatches) {
            marked += "【标记】";
            ++markers;
        }
        if (i == lines.size() * 99 / 100)
            marked += "终点在此";
        marked += lines[i];
        if (i + 1 < lines.size())
            marked += '\n';
    }
    return marked;
}

// 50 MB of GBK holding 张三 manyMatches times, spread evenly and each between two characters.
QByteArray textWithManyNames()
{
    const QByteArray name = QByteArrayLiteral("张三");
    // iconv -f UTF-8 -t CP936 <<< "张三" gives four bytes: D5 C5 C8 FD.
    const QByteArray text = GbkCodec::decode(makeGbkText(largeSize - manyMatches * 4), TextEncoding::GBK);
    QByteArray named;
    named.reserve(text.size() + manyMatches * name.size());
    qsizetype placed = 0;
    qsizetype from = 0;
    while (from < text.size()) {
        // Spaced by what is left, as moving off a character's middle lengthens each space a little.
        const qsizetype spacing = (text.size() - from) / std::max<qsizetype>(1, manyMatches - placed);
        qsizetype at = std::min(text.size(), from + spacing);
        while (at < text.size() && ((uchar(text[at]) & 0xC0) == 0x80 || (text[at] == '\n' && text[at - 1] == '\r')))
            ++at;
        named += QByteArrayView(text).sliced(from, at - from);
        if (at < text.size() && placed < manyMatches) {
            named += name;
            ++placed;
        }
        from = at;
    }
    return named;
}

// A command that changes the text and is done at once, with the paint and whatever else it left for the
// event loop: the processor time it took, in milliseconds, which is how long it holds the window on an
// idle machine and is steadier than the wall clock on a shared one.
double timeCommand(const std::function<void()>& command)
{
    const double start = threadCpuSeconds();
    command();
    QApplication::processEvents();
    return (threadCpuSeconds() - start) * 1000;
}

// A command done at once holds the window for all of its time; within 0.3 s it does not feel stuck.
void printCommandRow(const char* what, double ours, double baseline, const QString& status)
{
    std::printf("%-44s %9.1f %9.1f %6.2fx %9.1f  at most   300 ms: %-6s %s\n", what, ours, baseline, ours / baseline,
                ours, ours <= 300 ? "met" : "MISSED", qPrintable(status));
}

// Undo and redo of a replace all of manyMatches names: each is one command, and its processor time is how
// long it holds the window. The baseline is Scintilla's undo and redo of its own replace all of the same text.
void measureUndoOfManyReplacements()
{
    const QByteArray named = textWithManyNames();
    std::vector<double> undo, undoBase, redo, redoBase, escape;
    QString replaced, undone, redone, escaped;
    for (int run = 0; run < runs; ++run) {
        {
            ProgramWithText app(named);
            app.gui.showFindDialog(FindMode::Replace, {});
            replaced = ask(app, request(FindAction::ReplaceAll, QStringLiteral("张三"), QStringLiteral("李四四"))).status;
            const QByteArray afterReplacing = app.box().textView().toByteArray();
            undo.push_back(timeCommand([&] { app.gui.runEditCommand(EditCommand::Undo); }));
            undone = app.box().textView() == named ? QStringLiteral("same bytes") : QStringLiteral("DIFFERENT");
            redo.push_back(timeCommand([&] { app.gui.runEditCommand(EditCommand::Redo); }));
            redone = app.box().textView() == afterReplacing ? QStringLiteral("same bytes") : QStringLiteral("DIFFERENT");
        }
        {
            ProgramWithText app(named);
            scintillaReplaceAll(app.box(), QByteArrayLiteral("张三"), QByteArrayLiteral("李四四"));
            undoBase.push_back(timeCommand([&] { app.box().SendScintilla(QsciScintillaBase::SCI_UNDO); }));
            redoBase.push_back(timeCommand([&] { app.box().SendScintilla(QsciScintillaBase::SCI_REDO); }));
        }
        {
            ProgramWithText app(named);
            app.gui.showFindDialog(FindMode::Replace, {});
            app.program.onFindRequested(request(FindAction::ReplaceAll, QStringLiteral("张三"), QStringLiteral("李四四")));
            while (!app.status().startsWith(QStringLiteral("正在替换")))
                QApplication::processEvents();
            // Half a second of processor time into putting the replacements in, Esc takes back those in so far.
            const double replacing = threadCpuSeconds();
            while (threadCpuSeconds() - replacing < 0.5)
                QApplication::processEvents();
            escape.push_back(timeCommand([&] { app.program.onFindDialogEscape(); }));
            escaped = app.box().textView() == named ? QStringLiteral("same bytes") : QStringLiteral("DIFFERENT");
        }
    }
    std::printf("replace all of 张三 by 李四四 in %.1f MB: %s\n", double(named.size()) / 1e6, qPrintable(replaced));
    printCommandRow("undo of that, one command", median(undo), median(undoBase), undone);
    printCommandRow("redo of that, one command", median(redo), median(redoBase), redone);
    const double escapeTime = median(escape);
    std::printf("%-44s %9.1f %29s  at most   100 ms: %-6s %s\n", "Esc 0.5 s into putting them in", escapeTime, "",
                escapeTime <= 100 ? "met" : "MISSED", qPrintable(escaped));
}

// A 10 MB novel with a blank line, some with spaces, after each paragraph, as downloaded novels have.
QByteArray novelWithBlankLines()
{
    const QByteArray novel = GbkCodec::decode(makeNovel(14'000), TextEncoding::GBK);
    QByteArray spaced;
    int paragraph = 0;
    for (const QByteArray& line : novel.split('\n')) {
        if (line.isEmpty())
            continue;
        spaced += line + '\n';
        spaced += (++paragraph % 3 == 0) ? QByteArrayLiteral("  \r\n") : QByteArrayLiteral("\r\n");
    }
    return spaced;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchApplication application(argc, argv);
    // "find_bench undo" measures the undo and redo of many replacements alone.
    const bool undoOnly = argc > 1 && qstrcmp(argv[1], "undo") == 0;
    if (undoOnly) {
        std::printf("find_bench: medians of %d runs, milliseconds\n%-44s %9s %9s %7s %9s\n", runs, "", "ours",
                    "Scintilla", "ratio", "held");
        measureUndoOfManyReplacements();
        return 0;
    }
    const QByteArray large = largeText();
    const QByteArray novel = novelWithBlankLines();
    std::printf("find_bench: medians of %d runs, milliseconds; text of %.1f MB UTF-8 (50 MB GBK), novel of %.1f MB\n",
                runs, double(large.size()) / 1e6, double(novel.size()) / 1e6);
    std::printf("%-44s %9s %9s %7s %9s\n", "", "ours", "Scintilla", "ratio", "held");

    std::vector<double> find, findBase, findHold, count, countBase, countHold;
    std::vector<double> replace, replaceBase, replaceHold, undo, peakRatio, blank, blankBase, blankHold;
    QString findStatus, countStatus, replaceStatus, blankStatus;
    for (int run = 0; run < runs; ++run) {
        {
            ProgramWithText app(large);
            const double resident = statusMiB("VmRSS:");
            app.gui.showFindDialog(FindMode::Replace, {});
            app.gui.selectEditorRange({0, 0});
            Outcome outcome = ask(app, request(FindAction::FindNext, QStringLiteral("终点在此")));
            find.push_back(outcome.total);
            findHold.push_back(outcome.longestHold);
            findStatus = app.gui.editorSelection().start > large.size() / 2 ? QStringLiteral("found") : outcome.status;
            auto start = Clock::now();
            scintillaSearch(app.box(), QByteArrayLiteral("终点在此"), true);
            findBase.push_back(millisecondsSince(start));

            outcome = ask(app, request(FindAction::Count, QStringLiteral("，")));
            count.push_back(outcome.total);
            countHold.push_back(outcome.longestHold);
            countStatus = outcome.status;
            start = Clock::now();
            scintillaSearch(app.box(), QByteArrayLiteral("，"), false);
            countBase.push_back(millisecondsSince(start));

            resetPeakMemory();
            outcome = ask(app, request(FindAction::ReplaceAll, QStringLiteral("【标记】"), QStringLiteral("【记号】")));
            peakRatio.push_back(statusMiB("VmHWM:") / resident);
            replace.push_back(outcome.total);
            replaceHold.push_back(outcome.longestHold);
            replaceStatus = outcome.status;
            start = Clock::now();
            app.gui.runEditCommand(EditCommand::Undo);
            undo.push_back(millisecondsSince(start));
        }
        {
            ProgramWithText app(large);
            const auto start = Clock::now();
            scintillaReplaceAll(app.box(), QByteArrayLiteral("【标记】"), QByteArrayLiteral("【记号】"));
            replaceBase.push_back(millisecondsSince(start));
        }
        {
            ProgramWithText app(novel);
            app.gui.showFindDialog(FindMode::Replace, {});
            const Outcome outcome = ask(app, request(FindAction::ReplaceAll, QStringLiteral("^\\s*$\\R"), {}, true));
            blank.push_back(outcome.total);
            blankHold.push_back(outcome.longestHold);
            blankStatus = outcome.status;
        }
        {
            ProgramWithText app(novel);
            const auto start = Clock::now();
            scintillaReplaceAll(app.box(), QByteArrayLiteral("\n\r\n"), QByteArrayLiteral("\n"));
            blankBase.push_back(millisecondsSince(start));
        }
    }
    printRow("find next to a match near the end of 50 MB", median(find), median(findBase), median(findHold), 50,
             findStatus);
    printRow("count a common character (，) in 50 MB", median(count), median(countBase), median(countHold), 300,
             countStatus);
    printRow("replace all, 100,000 matches in 50 MB", median(replace), median(replaceBase), median(replaceHold),
             1000, replaceStatus);
    printRow("regex ^\\s*$\\R, 10 MB novel (base: plain)", median(blank), median(blankBase), median(blankHold),
             1000, blankStatus);
    std::printf("%-44s %9.1f\n", "undo of that replace all", median(undo));
    measureUndoOfManyReplacements();
    const double peak = median(peakRatio);
    std::printf("%-44s %9.2fx  at most 1.50x: %s\n", "peak memory in replace all / text open", peak,
                peak <= 1.5 ? "met" : "MISSED");
    return 0;
}
