/*
 * Splits the file into lines that keep their own endings, changes or inserts the one association
 * line, and joins the lines again. A single pass both replaces existing lines and remembers where
 * a new one would go, and the insertion happens only if nothing was replaced.
 */
#include "platform/xdg/MimeAppsList.h"

#include <QList>

namespace {

const QByteArray defaultGroup = QByteArrayLiteral("[Default Applications]");

// Text plus ending gives back the exact bytes of the line: the ending is "\n", "\r\n", or empty
// for an unfinished last line.
struct Line {
    QByteArray text;
    QByteArray ending;
};

QList<Line> splitLines(QByteArrayView file)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < file.size()) {
        qsizetype end = file.indexOf('\n', start);
        if (end < 0) {
            lines.append({file.sliced(start).toByteArray(), {}});
            break;
        }
        qsizetype textEnd = end;
        // For "a\r\n" the text is "a" and the ending "\r\n", so comparisons never see the carriage
        // return.
        if (textEnd > start && file[textEnd - 1] == '\r')
            --textEnd;
        lines.append(
            {file.sliced(start, textEnd - start).toByteArray(), file.sliced(textEnd, end + 1 - textEnd).toByteArray()});
        start = end + 1;
    }
    return lines;
}

bool isGroupHeader(const QByteArray& text)
{
    return text.trimmed().startsWith('[');
}

bool isKeyLine(const QByteArray& text, QByteArrayView key)
{
    const qsizetype equals = text.indexOf('=');
    // Above zero, because a missing '=' gives -1 and a line starting with '=' has no key.
    return equals > 0 && text.first(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray MimeAppsList::withDefaultApplication(QByteArrayView file, QByteArrayView mimeType, QByteArrayView desktopId)
{
    const QByteArray entry = mimeType.toByteArray() + '=' + desktopId.toByteArray();
    QList<Line> lines = splitLines(file);

    // A new line goes after the last non-blank line of the first such group, so that the blank lines
    // and comments between groups stay where they are.
    enum class Where { BeforeGroup, InFirstGroup, InLaterGroup, Elsewhere } where = Where::BeforeGroup;
    bool replaced = false;
    // Stays -1 until a default group is found, which later tells whether the group itself must be
    // added.
    qsizetype insertAt = -1;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        Line& line = lines[index];
        if (isGroupHeader(line.text)) {
            const bool isDefaultGroup = line.text.trimmed() == defaultGroup;
            if (isDefaultGroup && where == Where::BeforeGroup) {
                where = Where::InFirstGroup;
                insertAt = index + 1;
            } else if (where != Where::BeforeGroup) {
                where = isDefaultGroup ? Where::InLaterGroup : Where::Elsewhere;
            }
            continue;
        }
        if (where != Where::InFirstGroup && where != Where::InLaterGroup)
            continue;
        // The scan goes on after a match, so duplicates in later default groups are changed too
        // and cannot disagree with the first.
        if (isKeyLine(line.text, mimeType)) {
            line.text = entry;
            replaced = true;
        }
        if (where == Where::InFirstGroup && !line.text.trimmed().isEmpty())
            insertAt = index + 1;
    }

    if (!replaced) {
        const bool atEnd = insertAt < 0 || insertAt == lines.size();
        // An unfinished last line needs an ending first, or the new text would be joined onto it.
        if (atEnd && !lines.isEmpty() && lines.last().ending.isEmpty())
            lines.last().ending = "\n";
        if (insertAt < 0) {
            lines.append({defaultGroup, "\n"});
            // Points behind the header just appended, so the entry lands inside the new group.
            insertAt = lines.size();
        }
        lines.insert(insertAt, {entry, "\n"});
    }

    QByteArray result;
    result.reserve(file.size() + entry.size() + defaultGroup.size() + 2);
    for (const Line& line : lines)
        result += line.text + line.ending;
    return result;
}
