#include "platform/qt/FontColourDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace {
struct NamedColour {
    QColor colour;
    const char* name;
};

// The colours of the Windows font dialog, in its order and under the names its Chinese edition gives them.
const NamedColour windowsColours[]{
    {QColor(0, 0, 0), "黑色"},         {QColor(128, 0, 0), "褐红色"},    {QColor(0, 128, 0), "绿色"},
    {QColor(128, 128, 0), "橄榄色"},   {QColor(0, 0, 128), "藏青色"},    {QColor(128, 0, 128), "紫色"},
    {QColor(0, 128, 128), "水鸭色"},   {QColor(128, 128, 128), "灰色"},  {QColor(192, 192, 192), "银色"},
    {QColor(255, 0, 0), "红色"},       {QColor(0, 255, 0), "酸橙色"},    {QColor(255, 255, 0), "黄色"},
    {QColor(0, 0, 255), "蓝色"},       {QColor(255, 0, 255), "紫红色"},  {QColor(0, 255, 255), "浅绿色"},
    {QColor(255, 255, 255), "白色"},
};

// A swatch with a grey edge, so that white shows on a white list.
QIcon swatch(const QColor& colour, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}
} // namespace

FontColourDialog::FontColourDialog(const QFont& initial, QWidget* parent)
    : QFontDialog(initial, parent)
    , m_colours(new QComboBox(this))
{
    // A desktop's own font dialog would take the place of this one, and it has no colour.
    setOption(DontUseNativeDialog);
    m_colours->setObjectName(QStringLiteral("colourCombo"));
    for (const NamedColour& named : windowsColours)
        m_colours->addItem(swatch(named.colour, m_colours->iconSize()), QString::fromUtf8(named.name), named.colour);
    m_customIndex = m_colours->count();
    m_colours->addItem(QStringLiteral("自定义..."));
    connect(m_colours, &QComboBox::activated, this, &FontColourDialog::onColourActivated);

    auto* label = new QLabel(QStringLiteral("颜色(&C)："), this);
    label->setBuddy(m_colours);
    // Qt's dialog groups strike-out and underline as effects; the colour joins them there, as on Windows.
    auto* effects = qobject_cast<QBoxLayout*>(findChild<QCheckBox*>()->parentWidget()->layout());
    effects->addWidget(label);
    effects->addWidget(m_colours);
    // Taller by what the colour takes, so that the lists above keep their length.
    resize(width(), height() + label->sizeHint().height() + m_colours->sizeHint().height() + 2 * effects->spacing());
    showColourInSample();
}

QColor FontColourDialog::selectedColour() const
{
    return m_colours->itemData(m_confirmedIndex).value<QColor>();
}

void FontColourDialog::onColourActivated(int index)
{
    if (index == m_customIndex) {
        const QColor custom = QColorDialog::getColor(selectedColour(), this);
        if (!custom.isValid()) {
            m_colours->setCurrentIndex(m_confirmedIndex);
            return;
        }
        m_colours->setItemData(m_customIndex, custom);
        m_colours->setItemIcon(m_customIndex, swatch(custom, m_colours->iconSize()));
    }
    m_confirmedIndex = index;
    showColourInSample();
}

// The sample text is drawn in the chosen colour, as the Windows dialog draws its sample.
void FontColourDialog::showColourInSample()
{
    auto* sample = findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Text, selectedColour());
    sample->setPalette(palette);
}
