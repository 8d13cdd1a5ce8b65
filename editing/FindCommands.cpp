#include "editing/FindCommands.h"

#include "platform/FormNames.h"

#include <QElapsedTimer>
#include <optional>

namespace {

// A slice of the search tries at most this many places for a match to start, so that no one call into
// the regular-expression engine runs long; slices go on until a share of time is used up.
constexpr qsizetype sliceBytes = qsizetype(1) << 20;
// Well under the tenth of a second after which a window feels stuck.
constexpr qint64 shareMilliseconds = 40;
// A selection longer than this, or over more than one line, is not what the user wants to find.
constexpr qsizetype longestSelectionToFind = 256;

bool isContinuationByte(char byte)
{
    return (uchar(byte) & 0xC0) == 0x80;
}

// The nearest place at or after `at` where a character starts.
qsizetype characterStartFrom(QByteArrayView text, qsizetype at)
{
    while (at < text.size() && isContinuationByte(text[at]))
        ++at;
    return at;
}

// The nearest place at or before `at` where a character starts.
qsizetype characterStartBefore(QByteArrayView text, qsizetype at)
{
    while (at > 0 && at < text.size() && isContinuationByte(text[at]))
        --at;
    return at;
}

QString notFound(const SearchQuery& query)
{
    return QStringLiteral("找不到“%1”").arg(query.text);
}

QString faultIn(const TextSearch::ReplacementFault& fault)
{
    if (fault.missingGroup)
        return QStringLiteral("替换内容有误：第 %1 个字符处引用的分组在表达式中没有").arg(fault.character);
    return QStringLiteral("替换内容有误：第 %1 个字符处").arg(fault.character);
}

} // namespace

// One search under way. A forward search tries the places from `position` up to `lastStart`, a backward one
// from `lastStart` down to `segmentStart`; with wrapping on, a second stretch follows the first.
struct FindCommands::Run {
    explicit Run(const FindRequest& asked)
        : request(asked)
        , search(asked.query)
    {
    }

    enum class Goal { First, Last, All };

    FindRequest request;
    TextSearch search;
    Goal goal = Goal::First;
    // Where the next slice starts, and the last place a match may start in this stretch.
    qsizetype position = 0;
    qsizetype segmentStart = 0;
    qsizetype lastStart = 0;
    TextSearch::EmptyAtStart empty = TextSearch::EmptyAtStart::Allowed;
    // The stretch to search after this one, when wrapping: its first and last place.
    std::optional<TextRange> wrapStretch;
    bool wrapped = false;
    qsizetype done = 0;
    qsizetype total = 0;
    std::optional<TextRange> found;
    qsizetype count = 0;
    QByteArray literalReplacement;
    std::vector<TextEdit> edits;
    // All matches are found, and the edit box is putting the replacements in.
    bool replacing = false;
};

FindCommands::FindCommands(PlatformServices& platform)
    : m_platform(platform)
{
}

FindCommands::~FindCommands() = default;

void FindCommands::showFind(FindMode mode)
{
    GuiRuntime& gui = m_platform.gui;
    const TextRange selection = gui.editorSelection();
    QString searchText;
    const qsizetype length = selection.end - selection.start;
    if (length > 0 && length <= longestSelectionToFind) {
        const QByteArrayView selected = gui.editorText().sliced(selection.start, length);
        if (!selected.contains('\n') && !selected.contains('\r'))
            searchText = QString::fromUtf8(selected);
    }
    gui.showFindDialog(mode, searchText);
}

void FindCommands::onFindRequested(const FindRequest& request)
{
    stop();
    GuiRuntime& gui = m_platform.gui;
    if (request.query.text.isEmpty()) {
        gui.setFindStatus({});
        return;
    }
    start(request);
}

bool FindCommands::onEscape()
{
    if (!m_run)
        return false;
    if (m_run->replacing)
        m_platform.gui.abandonEditorReplacing();
    stop();
    m_platform.gui.setFindStatus(QStringLiteral("已取消"));
    return true;
}

void FindCommands::onTimerTick()
{
    if (!m_run)
        return;
    if (m_run->replacing) {
        // Once all are in, the edit box reports the change, which ends the run.
        if (!m_platform.gui.continueEditorReplacing())
            reportProgress();
        return;
    }
    if (advance())
        finish();
    else
        reportProgress();
}

void FindCommands::onTextChanged()
{
    if (!m_run)
        return;
    // The replacements are all in: at the end of a share, or because something else wanted the text.
    if (m_run->replacing) {
        const qsizetype replaced = m_run->count;
        stop();
        m_platform.gui.setFindStatus(QStringLiteral("已替换 %1 处").arg(replaced));
        return;
    }
    // Whatever a search found so far has moved with the user's edit, so it ends here.
    stop();
    m_platform.gui.setFindStatus(QStringLiteral("已取消"));
}

void FindCommands::onTextReplaced()
{
    // A replacement under way was put in whole before the text gave way, as before any read of the text.
    const bool wasRunning = m_run != nullptr;
    stop();
    m_platform.gui.setFindStatus(wasRunning ? QStringLiteral("文本已更换，已停止") : QString());
}

void FindCommands::stop()
{
    m_run.reset();
    m_platform.gui.stopTimer(Form::查找时钟);
}

void FindCommands::start(const FindRequest& request)
{
    GuiRuntime& gui = m_platform.gui;
    auto run = std::make_unique<Run>(request);
    if (!run->search.isValid()) {
        gui.setFindStatus(QStringLiteral("正则表达式有误：第 %1 个字符处").arg(run->search.errorOffset() + 1));
        return;
    }
    if (request.action == FindAction::Replace && !replaceSelectedMatch(run->search, request)) {
        gui.setFindStatus(faultIn(*run->search.replacementFault()));
        return;
    }

    const QByteArrayView text = gui.editorText();
    const qsizetype size = text.size();
    const TextRange selection = gui.editorSelection();
    SearchDirection direction = request.direction;
    if (request.action == FindAction::FindPrevious)
        direction = direction == SearchDirection::Down ? SearchDirection::Up : SearchDirection::Down;

    if (request.action == FindAction::Count || request.action == FindAction::ReplaceAll) {
        run->goal = Run::Goal::All;
        run->position = 0;
        run->lastStart = size;
        run->literalReplacement = request.replacement.toUtf8();
    } else if (direction == SearchDirection::Down) {
        run->goal = Run::Goal::First;
        run->position = selection.end;
        run->lastStart = size;
        if (selection.start == selection.end)
            run->empty = TextSearch::EmptyAtStart::Skipped;
        if (request.wrapAround && selection.end > 0)
            run->wrapStretch = TextRange{0, selection.end - 1};
    } else {
        run->goal = Run::Goal::Last;
        run->segmentStart = 0;
        run->lastStart = selection.start - 1;
        if (request.wrapAround)
            run->wrapStretch = TextRange{selection.start, size};
    }
    run->total = std::max<qsizetype>(1, request.wrapAround ? size : size - run->position);
    m_run = std::move(run);
    if (advance())
        finish();
    else
        reportProgress();
}

bool FindCommands::replaceSelectedMatch(TextSearch& search, const FindRequest& request)
{
    GuiRuntime& gui = m_platform.gui;
    const QByteArrayView text = gui.editorText();
    const TextRange selection = gui.editorSelection();
    // Only a selection that is a match itself is replaced; otherwise 替换 first finds one to show.
    const std::optional<TextRange> match = search.firstMatch(text, selection.start, selection.start);
    if (!match || *match != selection)
        return true;
    const std::optional<QByteArray> replacement = search.replacementOfLastMatch(text, request.replacement);
    if (!replacement)
        return false;
    gui.replaceEditorRanges({TextEdit{selection, *replacement}});
    const qsizetype after = selection.start + replacement->size();
    // Going up, the next match is looked for before the replacement; going down, after it.
    if (request.direction == SearchDirection::Up)
        gui.selectEditorRange({selection.start, selection.start});
    else
        gui.selectEditorRange({after, after});
    return true;
}

bool FindCommands::advance()
{
    QElapsedTimer clock;
    clock.start();
    const QByteArrayView text = m_platform.gui.editorText();
    while (clock.elapsed() < shareMilliseconds) {
        const bool finished =
            m_run->goal == Run::Goal::Last ? advanceBackward(text) : advanceForward(text);
        if (finished || m_run->search.hasGivenUp())
            return true;
    }
    return false;
}

// One slice forward. True when the search is over: a match for First, or nothing more to try.
bool FindCommands::advanceForward(QByteArrayView text)
{
    Run& run = *m_run;
    if (run.position > run.lastStart) {
        if (!run.wrapStretch || run.goal == Run::Goal::All || run.wrapped)
            return true;
        run.wrapped = true;
        run.position = run.wrapStretch->start;
        run.lastStart = run.wrapStretch->end;
        run.empty = TextSearch::EmptyAtStart::Allowed;
    }
    const qsizetype sliceEnd = std::min(run.position + sliceBytes - 1, run.lastStart);
    const std::optional<TextRange> match = run.search.firstMatch(text, run.position, sliceEnd, run.empty);
    if (!match) {
        run.done += sliceEnd + 1 - run.position;
        run.position = characterStartFrom(text, sliceEnd + 1);
        run.empty = TextSearch::EmptyAtStart::Allowed;
        return false;
    }
    if (run.goal == Run::Goal::First) {
        run.found = match;
        return true;
    }
    ++run.count;
    if (run.request.action == FindAction::ReplaceAll) {
        std::optional<QByteArray> replacement = run.literalReplacement;
        if (run.request.query.regularExpression)
            replacement = run.search.replacementOfLastMatch(text, run.request.replacement);
        // A replacement that cannot be made for one match cannot be made for any: nothing is replaced.
        if (!replacement)
            return true;
        run.edits.push_back({*match, *replacement});
    }
    run.done += match->end - run.position;
    run.position = match->end;
    run.empty = TextSearch::emptyAfter(*match);
    return false;
}

// One slice backward: the last match in the slice is the one nearest the caret.
bool FindCommands::advanceBackward(QByteArrayView text)
{
    Run& run = *m_run;
    if (run.lastStart < run.segmentStart) {
        if (!run.wrapStretch || run.wrapped)
            return true;
        run.wrapped = true;
        run.segmentStart = run.wrapStretch->start;
        run.lastStart = run.wrapStretch->end;
    }
    const qsizetype sliceStart =
        std::max(run.segmentStart, characterStartBefore(text, run.lastStart - sliceBytes + 1));
    const std::optional<TextRange> match = run.search.lastMatch(text, sliceStart, run.lastStart);
    run.done += run.lastStart + 1 - sliceStart;
    if (match) {
        run.found = match;
        return true;
    }
    run.lastStart = sliceStart - 1;
    return false;
}

void FindCommands::finish()
{
    GuiRuntime& gui = m_platform.gui;
    std::unique_ptr<Run> run = std::move(m_run);
    gui.stopTimer(Form::查找时钟);
    const SearchQuery& query = run->request.query;
    if (run->search.hasGivenUp()) {
        gui.setFindStatus(QStringLiteral("正则表达式太复杂，没能查完"));
        return;
    }
    if (run->search.replacementFault()) {
        gui.setFindStatus(faultIn(*run->search.replacementFault()));
        return;
    }
    if (run->goal == Run::Goal::All) {
        if (run->count == 0) {
            gui.setFindStatus(notFound(query));
        } else if (run->request.action == FindAction::Count) {
            gui.setFindStatus(QStringLiteral("找到 %1 处").arg(run->count));
        } else {
            run->replacing = true;
            m_run = std::move(run);
            // All in at once: the edit box's report of the change has ended the run.
            if (!gui.replaceEditorRanges(std::move(m_run->edits)))
                reportProgress();
        }
        return;
    }
    if (!run->found) {
        gui.setFindStatus(notFound(query));
        return;
    }
    gui.selectEditorRange(*run->found);
    if (!run->wrapped)
        gui.setFindStatus({});
    else if (run->goal == Run::Goal::First)
        gui.setFindStatus(QStringLiteral("已到文末，从开头找到"));
    else
        gui.setFindStatus(QStringLiteral("已到开头，从文末找到"));
}

void FindCommands::reportProgress()
{
    if (m_run->replacing) {
        m_platform.gui.setFindStatus(QStringLiteral("正在替换…（Esc 取消）"));
    } else {
        const qsizetype percent = std::min<qsizetype>(99, m_run->done * 100 / m_run->total);
        m_platform.gui.setFindStatus(QStringLiteral("正在查找… %1%（Esc 取消）").arg(percent));
    }
    m_platform.gui.startSingleShotTimer(Form::查找时钟, 0);
}
