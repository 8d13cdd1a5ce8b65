#pragma once

#include "platform/FindRequest.h"

#include <QDialog>

class GuiEvents;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// 查找 and 替换: one modeless dialog beside the text, as Notepad's. Its buttons, Enter (查找下一个) and
// Shift+Enter (查找上一个) send what it shows to the program; Esc stops a search under way, or else
// closes the dialog and leaves the found text selected.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent);

    void setEventHandler(GuiEvents* events) { m_events = events; }
    void showMode(FindMode mode, const QString& searchText);
    void setStatus(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* addButton(const QString& caption, FindAction action);
    void request(FindAction action);

    GuiEvents* m_events = nullptr;
    QLineEdit* m_searchText;
    QLabel* m_replaceLabel;
    QLineEdit* m_replacement;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QCheckBox* m_regularExpression;
    QCheckBox* m_wrapAround;
    QRadioButton* m_up;
    QPushButton* m_replace = nullptr;
    QPushButton* m_replaceAll = nullptr;
    QLabel* m_status;
};
