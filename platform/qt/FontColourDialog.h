#pragma once

#include <QColor>
#include <QFontDialog>

class QComboBox;

// Qt's font dialog with a text colour among its effects, as the Windows font dialog has: the sixteen
// colours that dialog lists, under the names it gives them, and a custom one from the colour dialog.
// It starts at black, as the Windows dialog does when the program does not preset a colour.
class FontColourDialog : public QFontDialog {
public:
    explicit FontColourDialog(const QFont& initial, QWidget* parent);

    QColor selectedColour() const;

private:
    void onColourActivated(int index);
    void showColourInSample();

    QComboBox* m_colours;
    int m_customIndex;
    // Where the choice returns when the user cancels the custom colour.
    int m_confirmedIndex = 0;
};
