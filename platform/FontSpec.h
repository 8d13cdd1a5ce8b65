#pragma once

#include <QString>

// The font handed to the edit box; the font dialog fills it. Size is in points, as the dialog reports it.
struct FontSpec {
    int angle = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int size = 9;
    QString name = QStringLiteral("宋体");
};

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// What the font dialog gives back when confirmed.
struct FontChoice {
    FontSpec font;
    Colour colour;
};
