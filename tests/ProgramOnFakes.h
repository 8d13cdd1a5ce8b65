#pragma once

#include "app/Program.h"
#include "platform/fake/FakeGuiRuntime.h"
#include "platform/fake/FakeSystemServices.h"
#include "ui/FormLayout.h"

#include <gtest/gtest.h>
#include <ostream>

// A failed comparison of message boxes shows each with the Win32 flags the design writes for it.
inline void PrintTo(const MessageBoxKind& kind, std::ostream* out)
{
    for (const MessageBoxKinds::DesignFlags& row : MessageBoxKinds::designFlags) {
        if (row.kind == kind) {
            *out << "flags " << row.win32Flags;
            return;
        }
    }
    *out << "a kind the design never shows";
}

inline void PrintTo(const FakeGuiRuntime::ShownMessage& message, std::ostream* out)
{
    *out << '"' << message.text.toStdString() << "\" ";
    PrintTo(message.kind, out);
    *out << " \"" << message.title.toStdString() << '"';
}

// The real program on the scripted platform, built from the real window form. A test acts as the user
// does, through the fake window (keys, typing, buttons, popup items, timers, closing), and checks what
// the user would see. A message box or dialog the test queued no answer for fails the test, as does a
// click on a button that is not on screen.
struct ProgramOnFakes {
    ProgramOnFakes()
    {
        gui.unexpected = [](const QString& what) { ADD_FAILURE() << "unexpected: " << what.toStdString(); };
    }

    // A file in the private folder holding bytes.
    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString path = system.pathOf(name);
        system.putFile(path, bytes);
        return path;
    }

    // F2, with the open dialog answered with path.
    void open(const QString& path)
    {
        gui.fileDialogAnswers.push_back(path);
        gui.pressKey(Qt::Key_F2);
    }

    // A file in the private folder, opened with F2 as the user's document.
    QString openFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = file(name, bytes);
        open(path);
        EXPECT_EQ(program.document().currentFileName(), path);
        return path;
    }

    // F5, which shows the button bar, so that its buttons can be clicked.
    void showButtonBar() { gui.pressKey(Qt::Key_F5); }

    // The user types at the end of the text.
    void typeAtEnd(const QString& text)
    {
        gui.select(gui.editorText().size(), gui.editorText().size());
        gui.typeText(text);
    }

    // Every message shown, in order.
    const std::vector<FakeGuiRuntime::ShownMessage>& messages() const { return gui.shownMessages; }

    void expectNoMessage() const { EXPECT_EQ(messages(), std::vector<FakeGuiRuntime::ShownMessage>{}); }

    void expectOnlyMessage(const QString& text, MessageBoxKind kind, const QString& title) const
    {
        EXPECT_EQ(messages(), (std::vector<FakeGuiRuntime::ShownMessage>{{text, kind, title}}));
    }

    FakeGuiRuntime gui{FormLayout::mainWindow()};
    FakeSystemServices system;
    PlatformServices platform{gui, system};
    Program program{platform};
};

// The same, as a fixture of its own for TEST_F and TEST_P.
class ProgramTest : public ::testing::Test, public ProgramOnFakes {};

// The program started with no file given.
class StartedProgramTest : public ProgramTest {
protected:
    StartedProgramTest() { gui.showWindow(); }
};
