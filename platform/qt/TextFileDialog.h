#pragma once

#include "platform/GuiTypes.h"

#include <QFileDialog>

// The open and save dialogs of 通用对话框1, for text files: ".txt" is the default extension. Saving adds
// it to a typed name without a dot. Opening takes a typed name as it is when such a file exists, and
// adds ".txt" only when it does not and the name with ".txt" does, as the Windows open dialog does.
class TextFileDialog : public QFileDialog {
public:
    TextFileDialog(FileDialogKind kind, const QString& title, QWidget* parent);

    void accept() override;
};
