#pragma once

#include <QByteArray>

#include <random>

// About size bytes of GBK: lines of GB2312 hanzi with full-width punctuation alternate at random with
// lines of ASCII, as in Chinese prose with code, numbers and English mixed in. The same size gives the
// same text in every run.
inline QByteArray makeGbkText(qsizetype size)
{
    std::mt19937 rng(936);
    const auto uniform = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    QByteArray text;
    text.reserve(size + 256);
    while (text.size() < size) {
        const int length = uniform(10, 70);
        if (uniform(0, 1)) {
            for (int i = 1; i <= length; ++i) {
                if (i % 13 == 0)
                    text.append("\xA3\xAC"); // full-width comma
                else
                    text.append(char(uniform(0xB0, 0xD6))).append(char(uniform(0xA1, 0xFE)));
            }
            text.append("\xA1\xA3"); // full-width full stop
        } else {
            for (int i = 0; i < length; ++i)
                text.append(char(uniform(0, 6) == 0 ? ' ' : uniform('!', '~')));
        }
        text.append("\r\n");
    }
    return text;
}

// A novel of about paragraphs paragraphs: 50 to 800 hanzi each, indented with two ideographic spaces,
// as bench/support/textfiles.py makes them.
inline QByteArray makeNovel(int paragraphs)
{
    std::mt19937 rng(936);
    const auto uniform = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    QByteArray text;
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        const int length = uniform(50, 800);
        const int clause = uniform(6, 20);
        text.append("\xA1\xA1\xA1\xA1"); // two ideographic spaces
        for (int i = 1; i < length; ++i) {
            if (i % clause == 0)
                text.append("\xA3\xAC"); // full-width comma
            else
                text.append(char(uniform(0xB0, 0xD6))).append(char(uniform(0xA1, 0xFE)));
        }
        text.append("\xA1\xA3\r\n"); // full-width full stop
    }
    return text;
}
