#include "platform/qt/GoToLineDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
// The edit box's positions are 32-bit, so a text has fewer lines than a spin box can count.
int spinValue(qsizetype value)
{
    return static_cast<int>(std::min<qsizetype>(value, std::numeric_limits<int>::max()));
}
} // namespace

GoToLineDialog::GoToLineDialog(qsizetype line, qsizetype lastLine, QWidget* parent)
    : QDialog(parent)
    , m_number(new QSpinBox(this))
    , m_lastLine(lastLine)
{
    setObjectName(QStringLiteral("转到行"));
    setWindowTitle(QStringLiteral("转到指定行"));
    // Any number can be typed, so that one too large is refused with a reason rather than not taken.
    m_number->setRange(1, std::numeric_limits<int>::max());
    m_number->setValue(spinValue(line));
    m_number->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_number->selectAll();
    auto* label = new QLabel(QStringLiteral("行号(&L)："), this);
    label->setBuddy(m_number);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* go = buttons->addButton(QStringLiteral("转到"), QDialogButtonBox::AcceptRole);
    go->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_number);
    // Made after the prompt, so that the prompt is the dialog's first label.
    m_outOfRange = new QLabel(this);
    m_outOfRange->setObjectName(QStringLiteral("行号超出范围"));
    m_outOfRange->hide();
    layout->addWidget(m_outOfRange);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_number->setFocus();
}

qsizetype GoToLineDialog::line() const
{
    return m_number->value();
}

void GoToLineDialog::accept()
{
    if (m_number->value() <= m_lastLine) {
        QDialog::accept();
        return;
    }
    m_outOfRange->setText(QStringLiteral("行号超过了总行数：本文共 %1 行，请输入 1 到 %1 之间的数。").arg(m_lastLine));
    m_outOfRange->show();
    m_number->selectAll();
    m_number->setFocus();
}
