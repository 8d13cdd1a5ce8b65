#include "output/HelpCommands.h"

#include "VersionInfo.h"
#include "platform/MessageBox.h"
#include "settings/SettingsItems.h"

#include <QUrl>

HelpCommands::HelpCommands(PlatformServices& platform)
    : m_gui(platform.gui)
    , m_system(platform.system)
    , m_settings(platform.system)
{
}

void HelpCommands::ShowUsage()
{
    // The signature stands 49 spaces in on its own line, under the end of the sentence.
    const QString text
        = QStringLiteral("使用方法：F1键新建，F2键打开，F3键保存，F4键字体设置，F5键调出菜单，F6键还原。")
        + QStringLiteral("\r\n") + QString(49, QLatin1Char(' ')) + QStringLiteral("—")
        + QString::fromUtf8(VersionInfo::productName);
    m_gui.messageBox(text, MessageBoxKinds::Ok, QStringLiteral("使用方法"));
}

void HelpCommands::ShowAbout()
{
    const QString text = QStringLiteral("%1 %2\n%3\n作者：%4\n\n是否访问作者的论坛页面？")
                             .arg(QString::fromUtf8(VersionInfo::productName), QString::fromUtf8(VersionInfo::version),
                                 QString::fromUtf8(VersionInfo::comment), QString::fromUtf8(VersionInfo::author));
    if (m_gui.messageBox(text, MessageBoxKinds::YesNo, QStringLiteral("关于")) == MessageBoxResult::Yes)
        m_system.openWebPage(forumAddress());
}

QString HelpCommands::forumAddress()
{
    const QString address = m_settings.readItem(SettingsItems::关于, SettingsItems::论坛地址).trimmed();
    // The address is handed to the desktop to open, so it must be a web page: anything else in the
    // settings file, such as a local program or a script, could run in the user's name.
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    const bool webPage = url.isValid() && web && !url.host().isEmpty();
    return webPage ? address : QString::fromUtf8(VersionInfo::defaultForumAddress);
}
