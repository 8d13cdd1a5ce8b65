/*
 * Runs one click on the association button as a chain of checks, each of which can end it: the
 * user's consent, the state remembered in the settings file, and the write of the file type keys.
 * Only after that write is the state recorded.
 */
#include "shell/FileAssociation.h"

#include "document/Document.h"
#include "platform/FormNames.h"
#include "platform/MessageBox.h"
#include "settings/SettingsItems.h"

namespace {
const QString associated = QStringLiteral("1");
} // namespace

FileAssociation::FileAssociation(PlatformServices& platform, Document& document)
    : m_gui(platform.gui)
    , m_system(platform.system)
    , m_document(document)
    , m_settings(platform.system)
{
}

void FileAssociation::AssociateTxtFiles()
{
    if (m_gui.messageBox(
            QStringLiteral("真的要进行文件关联吗？"), MessageBoxKinds::YesNoExclamation, QStringLiteral("提示"))
        != MessageBoxResult::Yes)
        return;

    // Any text counts as associated, even "0"; an absent item or unreadable settings file gives ""
    // and lets the association go on.
    m_gui.setFieldText(Form::编辑框2, m_settings.readItem(SettingsItems::文件关联, SettingsItems::现行状态));
    if (!m_gui.fieldText(Form::编辑框2).isEmpty()) {
        m_gui.messageBox(QStringLiteral("文件已经关联！"), MessageBoxKinds::Ok, QStringLiteral("文件关联"));
        return;
    }

    // A failed write is reported and not remembered, so the next click tries again.
    const QString program = programPath();
    if (!m_system.writeFileTypeKeys(program, QStringLiteral("txt"), program)) {
        m_gui.messageBox(QStringLiteral("文件关联失败！"), MessageBoxKinds::OkStop, errorBoxTitle);
        return;
    }

    // The command-line file is shown again as at start-up, but never over edits the user has not saved.
    const QStringList arguments = m_system.commandLineArgs();
    if (!arguments.isEmpty() && !m_document.IsTextModified())
        m_document.showCommandLineFile(arguments.constFirst());

    // The next click refills this field from the settings file, so the item written below is what
    // lasts.
    m_gui.setFieldText(Form::编辑框2, associated);
    m_settings.writeItem(SettingsItems::文件关联, SettingsItems::现行状态, associated);
    m_gui.messageBox(QStringLiteral("文件成功关联！"), MessageBoxKinds::OkInformation, QStringLiteral("文件关联"));
}

QString FileAssociation::programPath() const
{
    // Joined as they come: "/opt", "/" and "app" give "/opt/app".
    return m_system.programDirectory() + m_system.pathSeparator() + m_system.executableFileName();
}
