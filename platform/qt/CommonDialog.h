#pragma once

#include "platform/FontSpec.h"
#include "platform/GuiTypes.h"

#include <QObject>
#include <optional>

class QWidget;

// 通用对话框1: the open, save and font dialogs. It remembers the last file name, where the next file dialog
// starts, or only a folder to start in.
class CommonDialog : public QObject {
    Q_OBJECT
public:
    CommonDialog(const QString& name, QWidget* parent);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path);
    void setFolderOf(const QString& path);
    bool runFileDialog(FileDialogKind kind, const QString& title);
    std::optional<FontChoice> runFontDialog();

private:
    QWidget* m_parent;
    QString m_fileName;
    QString m_folder;
};
