/*
 * Runs the modal file and font dialogs and turns what the user accepts into plain values. A file
 * dialog starts from a remembered file or folder, and an accepted path becomes the start of the
 * next one.
 */
#include "platform/qt/CommonDialog.h"

#include "platform/qt/FontColourDialog.h"
#include "platform/qt/TextFileDialog.h"

#include <QFileInfo>

CommonDialog::CommonDialog(const QString& name, QWidget* parent)
    : QObject(parent)
    , m_parent(parent)
{
    setObjectName(name);
}

void CommonDialog::setFileName(const QString& path)
{
    m_fileName = path;
    // At most one of the two is set; runFileDialog looks at the file name first.
    m_folder.clear();
}

void CommonDialog::setFolderOf(const QString& path)
{
    m_fileName.clear();
    // Only the path's last part is dropped: /a/b.txt gives /a, and /a/b gives /a even if b is a
    // folder.
    m_folder = QFileInfo(path).absolutePath();
}

bool CommonDialog::runFileDialog(FileDialogKind kind, const QString& title)
{
    TextFileDialog dialog(kind, title, m_parent);
    if (!m_fileName.isEmpty()) {
        const QFileInfo start(m_fileName);
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    } else if (!m_folder.isEmpty()) {
        dialog.setDirectory(m_folder);
    }
    // Cancelling returns before anything is stored, so the next dialog starts where this one did.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    setFileName(dialog.selectedFiles().constFirst());
    return true;
}

std::optional<FontChoice> CommonDialog::runFontDialog()
{
    // Each run starts from FontSpec's defaults, not from the font chosen last.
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
