#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What the user asks the find dialog to look for.
struct SearchQuery {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool regularExpression = false;
};

// The dialog opened on 查找, or on 替换 with its replace field and buttons.
enum class FindMode { Find, Replace };

enum class FindAction { FindNext, FindPrevious, Replace, ReplaceAll, Count };

// 向下 searches towards the end of the text, 向上 towards its start.
enum class SearchDirection { Down, Up };

// A button of the find dialog pressed, with everything the dialog shows at that moment.
struct FindRequest {
    FindAction action = FindAction::FindNext;
    SearchQuery query;
    QString replacement;
    bool wrapAround = true;
    SearchDirection direction = SearchDirection::Down;
};

// A stretch of the edit box's UTF-8, from start up to end.
struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// A stretch of the edit box's UTF-8 and the UTF-8 that takes its place.
struct TextEdit {
    TextRange range;
    QByteArray text;
};
