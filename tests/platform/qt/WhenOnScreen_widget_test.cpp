#include "platform/qt/WhenOnScreen.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
// The start-up handler loads the command-line file through this call: it must run once, and on a window
// that is on screen, or a large file's first screen could not be shown before the rest of it is in.
TEST(WhenOnScreen, RunsOnceTheWindowIsExposedAndOnlyOnce)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    int calls = 0;
    bool exposedWhenCalled = false;
    const qsizetype watchers = window.windowHandle()->children().size();
    callWhenOnScreen(window, [&] {
        ++calls;
        exposedWhenCalled = window.windowHandle()->isExposed();
    });
    EXPECT_EQ(calls, 0) << "called before the event loop ran";
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 2000));
    EXPECT_TRUE(exposedWhenCalled);
    // Once what watched the window is gone, with its wait, nothing is left that could call it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowHandle()->children().size() == watchers; }, 2000));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 1);
}

// A window started minimised is never exposed; its start-up handler must still run, or no file would load.
TEST(WhenOnScreen, RunsAfterAWaitForAWindowNeverExposed)
{
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    ASSERT_FALSE(window.windowHandle()->isExposed());
    int calls = 0;
    const qsizetype watchers = window.windowHandle()->children().size();
    callWhenOnScreen(window, [&] { ++calls; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowHandle()->children().size() == watchers; }, 2000));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 1);
}
} // namespace
