#include "platform/qt/TextFileDialog.h"

#include <QFileInfo>

namespace {
const QString textSuffix = QStringLiteral("txt");

// Each filter is the text the user sees followed by the patterns that apply; the dialog shows only
// what comes before the last parenthesised list. On Windows "*.*" matches every file, but here it
// would hide the many files without a dot, such as README and Makefile, so all files is "*".
const QStringList fileFilters{QStringLiteral("文本文件(*.txt)(*.txt)"),
                              QStringLiteral("批处理文件(*.bat)(*.bat)"), QStringLiteral("所有文件(*.*)(*)")};

// A typed name that names no file, but would with the default extension.
bool onlyExistsAsText(const QFileInfo& typed)
{
    return !typed.exists() && !typed.fileName().contains(u'.')
           && QFileInfo(typed.filePath() + u'.' + textSuffix).isFile();
}
} // namespace

TextFileDialog::TextFileDialog(FileDialogKind kind, const QString& title, QWidget* parent)
    : QFileDialog(parent, title)
{
    // Qt's own dialog, so it speaks Chinese through Qt's translations on every desktop.
    setOption(DontUseNativeDialog);
    setOption(HideNameFilterDetails);
    setNameFilters(fileFilters);
    if (kind == FileDialogKind::Open) {
        // Qt would add the extension to every typed name without a dot, so that "README" looked for
        // README.txt; accept() adds it only where the name as typed is missing.
        setAcceptMode(AcceptOpen);
        setFileMode(ExistingFile);
    } else {
        setAcceptMode(AcceptSave);
        setFileMode(AnyFile);
        setDefaultSuffix(textSuffix);
    }
}

void TextFileDialog::accept()
{
    if (acceptMode() == AcceptOpen) {
        const QStringList chosen = selectedFiles();
        // Qt adds a default extension to the typed name as it accepts. The file with it exists, so the
        // dialog closes now, and the chosen name keeps the extension.
        if (chosen.size() == 1 && onlyExistsAsText(QFileInfo(chosen.constFirst())))
            setDefaultSuffix(textSuffix);
    }
    QFileDialog::accept();
}
