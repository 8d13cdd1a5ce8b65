/*
 * Builds the dialog's widgets once, in the constructor, and lets showMode hide or reveal the
 * replacement parts for the two modes. The buttons and the Enter keys all end in request, which
 * reads the widgets into one FindRequest and hands it to the event handler; no searching is done
 * here. Until setEventHandler has supplied a handler, requests are dropped. Esc and the close box
 * both call the handler's onFindDialogEscape, but they treat its answer differently.
 */
#include "platform/qt/FindDialog.h"

#include "platform/GuiEvents.h"
#include "platform/qt/RawByteFont.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent)
    , m_searchText(new QLineEdit(this))
    , m_replaceLabel(new QLabel(QStringLiteral("替换为(&P)："), this))
    , m_replacement(new QLineEdit(this))
    , m_matchCase(new QCheckBox(QStringLiteral("区分大小写(&C)"), this))
    , m_wholeWord(new QCheckBox(QStringLiteral("全字匹配(&W)"), this))
    , m_regularExpression(new QCheckBox(QStringLiteral("正则表达式(&E)"), this))
    , m_wrapAround(new QCheckBox(QStringLiteral("循环查找(&O)"), this))
    , m_up(new QRadioButton(QStringLiteral("向上(&U)"), this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("查找"));
    setModal(false);
    m_searchText->setObjectName(QStringLiteral("查找内容"));
    m_replacement->setObjectName(QStringLiteral("替换为"));
    m_status->setObjectName(QStringLiteral("查找结果"));
    // A raw byte copied from the edit box shows here as "xNN", as it does there.
    showRawBytesIn(m_searchText);
    showRawBytesIn(m_replacement);
    auto* searchLabel = new QLabel(QStringLiteral("查找内容(&N)："), this);
    searchLabel->setBuddy(m_searchText);
    m_replaceLabel->setBuddy(m_replacement);
    // Wrapping starts switched on; the other three options start off.
    m_wrapAround->setChecked(true);

    auto* direction = new QGroupBox(QStringLiteral("方向"), this);
    auto* down = new QRadioButton(QStringLiteral("向下(&D)"), direction);
    // Radio buttons exclude one another only under the same parent, so m_up, made as a child of
    // the dialog, joins down in the group box.
    m_up->setParent(direction);
    // down needs no member: request looks at m_up alone and takes "not checked" as downwards.
    down->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(down);

    auto* fields = new QGridLayout;
    fields->addWidget(searchLabel, 0, 0);
    fields->addWidget(m_searchText, 0, 1);
    fields->addWidget(m_replaceLabel, 1, 0);
    fields->addWidget(m_replacement, 1, 1);
    auto* options = new QVBoxLayout;
    for (QCheckBox* option : {m_matchCase, m_wholeWord, m_regularExpression, m_wrapAround})
        options->addWidget(option);
    auto* optionsAndDirection = new QHBoxLayout;
    optionsAndDirection->addLayout(options);
    optionsAndDirection->addWidget(direction, 0, Qt::AlignTop);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(optionsAndDirection);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    QPushButton* findNext = addButton(QStringLiteral("查找下一个(&F)"), FindAction::FindNext);
    findNext->setDefault(true);
    buttons->addWidget(findNext);
    buttons->addWidget(addButton(QStringLiteral("查找上一个(&B)"), FindAction::FindPrevious));
    // These two are kept as members because showMode has to hide them when only finding.
    m_replace = addButton(QStringLiteral("替换(&R)"), FindAction::Replace);
    m_replaceAll = addButton(QStringLiteral("全部替换(&A)"), FindAction::ReplaceAll);
    buttons->addWidget(m_replace);
    buttons->addWidget(m_replaceAll);
    buttons->addWidget(addButton(QStringLiteral("计数(&T)"), FindAction::Count));
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_status);
    m_searchText->setMinimumWidth(240);
}

QPushButton* FindDialog::addButton(const QString& caption, FindAction action)
{
    auto* button = new QPushButton(caption, this);
    // Enter is the dialog's own key for 查找下一个, whichever button has the focus.
    button->setAutoDefault(false);
    // The action is captured by value, so each button carries its own; the widgets are read at the
    // click, not now.
    connect(button, &QPushButton::clicked, this, [this, action] { request(action); });
    return button;
}

void FindDialog::showMode(FindMode mode, const QString& searchText)
{
    const bool replacing = mode == FindMode::Replace;
    setWindowTitle(replacing ? QStringLiteral("替换") : QStringLiteral("查找"));
    // The casts give the list one element type; the loop could not deduce it from a mix of label,
    // field and button pointers.
    for (QWidget* part : {static_cast<QWidget*>(m_replaceLabel), static_cast<QWidget*>(m_replacement),
                          static_cast<QWidget*>(m_replace), static_cast<QWidget*>(m_replaceAll)})
        part->setVisible(replacing);
    // An empty searchText leaves the previous search in the field, where it is selected below so
    // that typing replaces it.
    if (!searchText.isEmpty())
        m_searchText->setText(searchText);
    m_status->clear();
    // The parts just hidden leave no empty band: the layout counts without them before the size is taken.
    layout()->activate();
    adjustSize();
    show();
    raise();
    activateWindow();
    m_searchText->selectAll();
    m_searchText->setFocus();
}

void FindDialog::setStatus(const QString& text)
{
    m_status->setText(text);
}

void FindDialog::request(FindAction action)
{
    if (!m_events)
        return;
    FindRequest asked;
    asked.action = action;
    asked.query.text = m_searchText->text();
    asked.query.matchCase = m_matchCase->isChecked();
    asked.query.wholeWord = m_wholeWord->isChecked();
    asked.query.regularExpression = m_regularExpression->isChecked();
    // Read in both modes, even while the field is hidden, so a plain find also carries whatever
    // replacement was typed earlier.
    asked.replacement = m_replacement->text();
    asked.wrapAround = m_wrapAround->isChecked();
    // Sent as the radio buttons stand, also with FindPrevious; the direction is not turned round
    // here for that action.
    asked.direction = m_up->isChecked() ? SearchDirection::Up : SearchDirection::Down;
    m_events->onFindRequested(asked);
}

void FindDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier; masking it out makes both Enter keys compare
    // alike. Ctrl+Enter and Alt+Enter match neither case below and go on to QDialog.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && (held == Qt::NoModifier || held == Qt::ShiftModifier)) {
        request(held == Qt::ShiftModifier ? FindAction::FindPrevious : FindAction::FindNext);
        // The key must stop here: QDialog would answer a plain Enter by clicking the default
        // button, which would send the same request again.
        return;
    }
    QDialog::keyPressEvent(event);
}

void FindDialog::closeEvent(QCloseEvent* event)
{
    // The close box is not Esc: it stops a search under way and closes the dialog in one go.
    if (m_events)
        m_events->onFindDialogEscape();
    // QDialog::closeEvent calls reject while the dialog is visible, so onFindDialogEscape runs a
    // second time from there, and the dialog closes only if that second call returns false.
    QDialog::closeEvent(event);
}

void FindDialog::reject()
{
    // Esc first stops a search under way; pressed again, it closes the dialog.
    if (m_events && m_events->onFindDialogEscape())
        return;
    // This hides the dialog without destroying it, so its texts and options are still there at the
    // next showMode.
    QDialog::reject();
}
