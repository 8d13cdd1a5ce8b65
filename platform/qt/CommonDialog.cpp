#include "platform/qt/CommonDialog.h"

#include "platform/qt/FontColourDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
// Each filter is the text the user sees followed by the patterns that apply; the dialog shows only
// what comes before the last parenthesised list. On Windows "*.*" matches every file, but here it
// would hide the many files without a dot, such as README and Makefile, so all files is "*".
const QStringList fileFilters{QStringLiteral("文本文件(*.txt)(*.txt)"),
                              QStringLiteral("批处理文件(*.bat)(*.bat)"), QStringLiteral("所有文件(*.*)(*)")};
} // namespace

CommonDialog::CommonDialog(const QString& name, QWidget* parent)
    : QObject(parent)
    , m_parent(parent)
{
    setObjectName(name);
}

bool CommonDialog::runFileDialog(FileDialogKind kind, const QString& title)
{
    // Qt's own dialog, so it speaks Chinese through Qt's translations on every desktop.
    QFileDialog dialog(m_parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(fileFilters);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (kind == FileDialogKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (!m_fileName.isEmpty()) {
        const QFileInfo start(m_fileName);
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    m_fileName = dialog.selectedFiles().constFirst();
    return true;
}

std::optional<FontChoice> CommonDialog::runFontDialog()
{
    const FontSpec initial;
    QFont start(initial.name);
    start.setPointSize(initial.size);
    FontColourDialog dialog(start, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    FontChoice choice;
    choice.font.bold = chosen.bold();
    choice.font.italic = chosen.italic();
    choice.font.underline = chosen.underline();
    choice.font.strikeout = chosen.strikeOut();
    choice.font.name = chosen.family();
    choice.font.size = chosen.pointSize();
    const QColor colour = dialog.selectedColour();
    choice.colour = Colour{colour.red(), colour.green(), colour.blue()};
    return choice;
}
