#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

// Widgets need an application object, offscreen unless told otherwise; the settings file goes to a private folder.
int main(int argc, char** argv)
{
    QTemporaryDir configFolder;
    qputenv("XDG_CONFIG_HOME", configFolder.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
