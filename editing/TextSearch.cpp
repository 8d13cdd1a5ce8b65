#include "editing/TextSearch.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QList>
#include <algorithm>

struct TextSearchCode {
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jitStack = nullptr;

    ~TextSearchCode()
    {
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(context);
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
    }
};

namespace {

// Typed text as a pattern: letters, digits and every character beyond ASCII stand for themselves, and
// the rest of ASCII is written by its code, so that no character of it can act as pattern syntax.
QString literalPattern(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80 || QChar::isLetterOrNumber(unit))
            pattern += c;
        else
            pattern += QStringLiteral("\\x{%1}").arg(unsigned(unit), 0, 16);
    }
    return pattern;
}

bool isWordCharacter(char32_t c)
{
    return c == U'_' || QChar::isLetterOrNumber(c);
}

// A whole word is not part of a longer one: no letter, digit or underscore may touch it, on a side where
// the query itself begins or ends with one. "-x" is then found in "a -x", where \b would fail before "-".
QString wholeWordPattern(const QString& pattern, const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    if (characters.isEmpty())
        return pattern;
    QString whole;
    if (isWordCharacter(characters.constFirst()))
        whole += QStringLiteral("(?<!\\w)");
    whole += QStringLiteral("(?:") + pattern + QStringLiteral(")");
    if (isWordCharacter(characters.constLast()))
        whole += QStringLiteral("(?!\\w)");
    return whole;
}

PCRE2_SPTR subjectOf(QByteArrayView text)
{
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

struct Compiled {
    pcre2_code* code = nullptr;
    // Where the pattern went wrong, in characters, when it did not compile.
    qsizetype errorOffset = -1;
};

Compiled compile(const QString& pattern, uint32_t options)
{
    const QByteArray utf8 = pattern.toUtf8();
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // The files are Windows files, and old Mac ones still turn up: a line ends at CR LF, LF or CR.
    pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    Compiled compiled;
    compiled.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.constData()), size_t(utf8.size()), options, &error,
                                  &errorOffset, context);
    pcre2_compile_context_free(context);
    if (compiled.code == nullptr)
        compiled.errorOffset = QString::fromUtf8(utf8.first(qsizetype(errorOffset))).size();
    return compiled;
}

} // namespace

TextSearch::TextSearch(const SearchQuery& query)
    : m_code(std::make_unique<TextSearchCode>())
    , m_regularExpression(query.regularExpression)
{
    const QString pattern = query.regularExpression ? query.text : literalPattern(query.text);
    // Unicode classes and case folding over characters, ^ and $ at every line, and an offset limit so that
    // a search of a large text can go in slices. The text is UTF-8 in the edit box, and a stray sequence,
    // should one get in, fails to match rather than stops the search.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_USE_OFFSET_LIMIT;
    if (!query.matchCase)
        options |= PCRE2_CASELESS;
    const Compiled compiled = compile(query.wholeWord ? wholeWordPattern(pattern, query.text) : pattern, options);
    m_code->code = compiled.code;
    if (m_code->code == nullptr) {
        // Where the user's own expression goes wrong, not the whole-word one made around it.
        m_errorOffset = compiled.errorOffset;
        if (query.wholeWord) {
            const Compiled bare = compile(pattern, options);
            pcre2_code_free(bare.code);
            m_errorOffset = bare.errorOffset;
        }
        m_errorOffset = std::clamp<qsizetype>(m_errorOffset, 0, pattern.size());
        return;
    }
    // Without the JIT compiler (a platform PCRE2 has none for) the interpreter gives the same matches.
    pcre2_jit_compile(m_code->code, PCRE2_JIT_COMPLETE);
    m_code->matchData = pcre2_match_data_create_from_pattern(m_code->code, nullptr);
    m_code->context = pcre2_match_context_create(nullptr);
    // Long lines and nested repeats take more stack than the JIT's default 32 KiB.
    m_code->jitStack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
    pcre2_jit_stack_assign(m_code->context, nullptr, m_code->jitStack);
}

TextSearch::~TextSearch() = default;

bool TextSearch::isValid() const
{
    return m_code->code != nullptr;
}

std::optional<TextRange> TextSearch::firstMatch(QByteArrayView text, qsizetype from, qsizetype lastStart,
                                                EmptyAtStart empty)
{
    if (!isValid() || from > text.size() || lastStart < from)
        return std::nullopt;
    pcre2_set_offset_limit(m_code->context, PCRE2_SIZE(lastStart));
    const uint32_t options = empty == EmptyAtStart::Skipped ? PCRE2_NOTEMPTY_ATSTART : 0;
    const int found = pcre2_match(m_code->code, subjectOf(text), size_t(text.size()), PCRE2_SIZE(from), options,
                                  m_code->matchData, m_code->context);
    if (found < 0) {
        if (found != PCRE2_ERROR_NOMATCH)
            m_givenUp = true;
        return std::nullopt;
    }
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(m_code->matchData);
    // \K in a lookbehind can set the start after the end; such a match is taken as empty at its end.
    const auto start = qsizetype(std::min(offsets[0], offsets[1]));
    return TextRange{start, qsizetype(offsets[1])};
}

std::optional<TextRange> TextSearch::lastMatch(QByteArrayView text, qsizetype from, qsizetype lastStart)
{
    std::optional<TextRange> last;
    EmptyAtStart empty = EmptyAtStart::Allowed;
    while (std::optional<TextRange> match = firstMatch(text, from, lastStart, empty)) {
        last = match;
        from = match->end;
        empty = emptyAfter(*match);
    }
    return last;
}

std::optional<QByteArray> TextSearch::replacementOfLastMatch(QByteArrayView text, const QString& replacement)
{
    const QByteArray utf8 = replacement.toUtf8();
    if (!m_regularExpression)
        return utf8;
    // Only the replacement is wanted, made from the match found last; the extended syntax gives \n, \r, \t,
    // \x{...} and case forcing, as the editors Chinese users know write line ends in a replacement.
    const uint32_t options = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY |
                             PCRE2_SUBSTITUTE_EXTENDED | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH |
                             PCRE2_SUBSTITUTE_UNSET_EMPTY;
    QByteArray out(qsizetype(utf8.size()) + 64, Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = PCRE2_SIZE(out.size());
        const int result = pcre2_substitute(m_code->code, subjectOf(text), size_t(text.size()), 0, options,
                                            m_code->matchData, m_code->context,
                                            reinterpret_cast<PCRE2_SPTR>(utf8.constData()), size_t(utf8.size()),
                                            reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
        if (result >= 0) {
            out.truncate(qsizetype(length));
            return out;
        }
        if (result != PCRE2_ERROR_NOMEMORY) {
            // On a fault in the replacement, length holds the byte after it; the user looks for the dollar
            // sign or backslash that began it.
            const qsizetype after = std::min(qsizetype(length), utf8.size());
            qsizetype at = after;
            while (at > 0 && utf8[at - 1] != '$' && utf8[at - 1] != '\\')
                --at;
            if (at == 0)
                at = std::max<qsizetype>(1, after);
            m_replacementFault = ReplacementFault{QString::fromUtf8(utf8.first(std::min(at, utf8.size()))).size(),
                                                  result == PCRE2_ERROR_NOSUBSTRING};
            return std::nullopt;
        }
        // The length needed, the terminating NUL included, came back in length.
        out.resize(qsizetype(length));
    }
    return std::nullopt;
}
