#include "VersionInfo.h"
#include "app/Program.h"
#include "app/StartupProbe.h"
#include "platform/qt/GuardedApplication.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtGuiRuntime.h"
#include "platform/qt/QtSystemServices.h"
#include "platform/qt/SongTypeface.h"
#include "platform/qt/WhenOnScreen.h"
#include "ui/FormLayout.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstring>

namespace {
bool asksForVersion(int argc, char** argv)
{
    return argc == 2 && std::strcmp(argv[1], "--version") == 0;
}

void installChineseTranslations(QApplication& application)
{
    // Qt's own dialogs and buttons (是, 否, 取消, 打开, 保存) speak the program's language.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 96, 128, 256})
        icon.addFile(QStringLiteral(":/icons/vantello-%1.png").arg(size), QSize(size, size));
    return icon;
}
} // namespace

int main(int argc, char** argv)
{
    // Answered before any display is needed, so it works on a machine without one.
    if (asksForVersion(argc, argv)) {
        std::printf("%s %s\n", VersionInfo::productName, VersionInfo::version);
        return 0;
    }
    GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(VersionInfo::productName));
    QApplication::setApplicationVersion(QString::fromUtf8(VersionInfo::version));
    QApplication::setDesktopFileName(QStringLiteral("vantello"));
    QApplication::setWindowIcon(programIcon());
    installChineseTranslations(application);
    mapSongTypeface();

    QtSystemServices system;
    QtGuiRuntime gui(FormLayout::mainWindow());
    PlatformServices platform{gui, system};
    Program program(platform);
    application.setFaultHandler([&program](const QString& what) { program.onFault(what); });
    // Start-up timings for the opening benchmark; inert unless VANTELLO_PROBE_LOG names a log file.
    StartupProbe probe(gui.window());
    gui.window().show();
    // The empty window is on screen first; a large file then shows its first screen while the rest goes in.
    callWhenOnScreen(gui.window(), [&program, &probe] {
        program.OnMainWindowCreated();
        probe.markTextLoaded();
    });
    QApplication::exec();
    application.setFaultHandler({});
    return 0;
}
