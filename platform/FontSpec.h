#pragma once

#include <QString>

// The font handed to the edit box; the font dialog fills it. Size is in points, as the dialog reports it.
struct FontSpec {
    // The form's typeface, 宋体 (SimSun): the edit box's and the popups', and where the font dialog starts.
    static inline const QString formTypeface = QStringLiteral("宋体");

    int angle = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int size = 9;
    QString name = formTypeface;
};

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// What the font dialog gives back when confirmed: the font and the text colour chosen in it.
struct FontChoice {
    FontSpec font;
    Colour colour;
};
