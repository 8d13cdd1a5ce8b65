#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;

// 转到指定行, as Notepad asks it: a line number, the one offered selected so that typing replaces it, and 转到
// or 取消.
class GoToLineDialog : public QDialog {
    Q_OBJECT
public:
    GoToLineDialog(qsizetype line, qsizetype lastLine, QWidget* parent);

    qsizetype line() const;

public slots:
    // A number past the last line is not taken: the dialog says which numbers the text has, and stays.
    void accept() override;

private:
    QSpinBox* m_number;
    QLabel* m_outOfRange = nullptr;
    qsizetype m_lastLine;
};
