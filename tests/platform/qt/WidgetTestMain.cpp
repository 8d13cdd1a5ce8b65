#include "platform/qt/GuardedApplication.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

// Widgets need an application object, offscreen unless told otherwise. The settings file and the copies of
// unsaved text go to private folders: a copy the user's own program left would be offered to every test,
// and the tests' copies would be offered to the user.
int main(int argc, char** argv)
{
    QTemporaryDir configFolder;
    qputenv("XDG_CONFIG_HOME", configFolder.path().toUtf8());
    QTemporaryDir stateFolder;
    qputenv("XDG_STATE_HOME", stateFolder.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application class, so that events run under the guard they have in the program.
    GuardedApplication application(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
