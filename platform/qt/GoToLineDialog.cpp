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
{
    setObjectName(QStringLiteral("转到行"));
    setWindowTitle(QStringLiteral("转到指定行"));
    // Only numbers of the text's lines can be typed, so there is no line to refuse afterwards.
    m_number->setRange(1, spinValue(lastLine));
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
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_number->setFocus();
}

qsizetype GoToLineDialog::line() const
{
    return m_number->value();
}
