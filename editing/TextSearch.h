#pragma once

#include "platform/FindRequest.h"

#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

struct TextSearchCode;

// A query compiled for PCRE2 and matched over the edit box's UTF-8 as it is. Plain text is matched as a
// pattern of literal characters, so both kinds take one path. Characters, not bytes, are matched: a
// byte the file's encoding could not read is one character in the text, and a match never starts or
// ends inside it.
class TextSearch {
public:
    explicit TextSearch(const SearchQuery& query);
    ~TextSearch();
    TextSearch(const TextSearch&) = delete;
    TextSearch& operator=(const TextSearch&) = delete;

    // False when the regular expression does not compile; errorOffset() then says where, in characters.
    bool isValid() const;
    qsizetype errorOffset() const { return m_errorOffset; }
    // True once a match gave up before it knew, its backtracking or memory limit reached: a search that
    // went on would skip matches it never tried.
    bool hasGivenUp() const { return m_givenUp; }

    // Whether an empty match where the search starts counts: not when the caret already stands there.
    enum class EmptyAtStart { Allowed, Skipped };

    // The first match that starts from `from` up to `lastStart`, both byte offsets in text.
    std::optional<TextRange> firstMatch(QByteArrayView text, qsizetype from, qsizetype lastStart,
                                        EmptyAtStart empty = EmptyAtStart::Allowed);
    // The last of the matches found one after another from `from`, that starts up to `lastStart`.
    std::optional<TextRange> lastMatch(QByteArrayView text, qsizetype from, qsizetype lastStart);
    // How to go on after a match, from its end: past an empty one, or a search would find it again.
    static EmptyAtStart emptyAfter(TextRange match)
    {
        return match.start == match.end ? EmptyAtStart::Skipped : EmptyAtStart::Allowed;
    }
    // The UTF-8 that replaces the match firstMatch found last: the text itself, or for a regular
    // expression the text with $1, ${name}, \n, \t and the like filled in. Nothing when that fails.
    std::optional<QByteArray> replacementOfLastMatch(QByteArrayView text, const QString& replacement);
    // Why the last replacement failed: where in it, counted in characters from 1, and whether it names a
    // group the expression does not have. The fault is in the replacement, so every match fails alike.
    struct ReplacementFault {
        qsizetype character = 0;
        bool missingGroup = false;
    };
    const std::optional<ReplacementFault>& replacementFault() const { return m_replacementFault; }

private:
    std::unique_ptr<TextSearchCode> m_code;
    bool m_regularExpression = false;
    qsizetype m_errorOffset = -1;
    bool m_givenUp = false;
    std::optional<ReplacementFault> m_replacementFault;
};
