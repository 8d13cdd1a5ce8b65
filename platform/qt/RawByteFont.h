#pragma once

class QWidget;

// A plain field has no font for a raw byte's character (platform/RawByte.h) and would draw it as a box.
// This lists our own font, whose only glyphs are those 256 characters drawn as "xNN", last among the
// field's families, so that Qt falls back to it for exactly those characters and the field shows a raw
// byte as the edit box does. The font is loaded from the program's resources the first time it is asked
// for; if it cannot be, the field keeps its fonts and shows the box.
void showRawBytesIn(QWidget* field);
