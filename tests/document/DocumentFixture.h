/*
 * Gives tests of the document a fixture with the real document, recovery and file commands on top
 * of a fake window and fake system services. Events of the window pass through DocumentEvents to
 * FileCommands, which leaves out the rest of the program. The helpers make files in a private
 * folder, load them, type text and check which message boxes were shown.
 */
#pragma once

#include "document/Document.h"
#include "document/FileCommands.h"
#include "platform/FormNames.h"
#include "platform/GuiEvents.h"
#include "platform/PlatformServices.h"
#include "platform/fake/FakeGuiRuntime.h"
#include "platform/fake/FakeSystemServices.h"
#include "ui/FormLayout.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

// Routes the fake window's events to the document's handlers, as the real wiring does.
class DocumentEvents : public GuiEvents {
public:
    explicit DocumentEvents(FileCommands& commands)
        : m_commands(commands)
    {
    }
    // Empty handlers drop their event, so a key press such as F3 does nothing under this fixture.
    void OnMainWindowCreated() override {}
    bool OnCloseQuery() override { return m_commands.OnCloseQuery(); }
    void OnMainWindowResized() override {}
    void onMainWindowDeactivated() override {}
    void OnEditKeyDown(Qt::Key) override {}
    void onEditTextChanged() override { m_commands.OnTextChanged(); }
    void onButtonClicked(const QString&) override {}
    void onMenuItemChosen(const QString&) override {}
    void onTimerTick(const QString& timer) override
    {
        // Ticks of other timers are ignored.
        if (timer == Form::时钟2)
            m_commands.ResaveTimerTick();
    }

private:
    FileCommands& m_commands;
};

class DocumentTest : public ::testing::Test {
protected:
    // The body runs after the members below are built, so events already exists.
    DocumentTest() { gui.setEventHandler(&events); }

    // A file in the private folder holding bytes.
    QString existingFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = system.pathOf(name);
        system.putFile(path, bytes);
        return path;
    }

    // The same, loaded as the user's document.
    QString openFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = existingFile(name, bytes);
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(files.LoadTextFile(path));
        return path;
    }

    // The user types into the edit box at its end.
    void typeAtEnd(const QString& text)
    {
        // An empty selection at the end, so that typing adds text and replaces nothing.
        gui.select(gui.editorText().size(), gui.editorText().size());
        gui.typeText(text);
    }

    void expectNoMessage() const
    {
        for (const FakeGuiRuntime::ShownMessage& shown : gui.shownMessages)
            ADD_FAILURE() << "unexpected message " << shown.text.toStdString();
    }

    void expectOnlyMessage(const QString& text, MessageBoxKind kind, const QString& title) const
    {
        // Stops here on a wrong count, since the lines below index the first message.
        ASSERT_EQ(gui.shownMessages.size(), 1u);
        EXPECT_EQ(gui.shownMessages[0].text, text);
        EXPECT_EQ(gui.shownMessages[0].kind, kind);
        EXPECT_EQ(gui.shownMessages[0].title, title);
    }

    // Members are built in this order, each from ones above it, so the order must stay.
    FakeGuiRuntime gui{FormLayout::mainWindow()};
    FakeSystemServices system;
    PlatformServices platform{gui, system};
    Document files{platform};
    Recovery recovery{platform, files};
    FileCommands commands{platform, files, recovery};
    DocumentEvents events{commands};
};
