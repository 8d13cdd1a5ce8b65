#pragma once

#include <QString>
#include <vector>

class Appearance;
class ButtonBar;
class EditCommands;
class FileAssociation;
class FileCommands;
class GuiRuntime;
class HelpCommands;
class PrintCommands;

// Everything a command can be run on.
struct CommandHandlers {
    GuiRuntime& gui;
    FileCommands& files;
    EditCommands& edit;
    Appearance& appearance;
    ButtonBar& bar;
    FileAssociation& association;
    PrintCommands& print;
    HelpCommands& help;
};

// What starts a command: a key typed in the edit box, a bar button, or a popup item by its caption.
struct Trigger {
    enum class Kind { Key, Button, MenuItem };
    Kind kind;
    int key = 0;
    QString name;

    static Trigger Key(int virtualKey) { return {Kind::Key, virtualKey, {}}; }
    static Trigger Button(const QString& button) { return {Kind::Button, 0, button}; }
    static Trigger MenuItem(const QString& caption) { return {Kind::MenuItem, 0, caption}; }
    friend bool operator==(const Trigger&, const Trigger&) = default;
};

struct Binding {
    Trigger trigger;
    void (*command)(CommandHandlers&);
};

// The one table binding keys, buttons and popup items to commands.
class CommandMap {
public:
    explicit CommandMap(CommandHandlers handlers);

    static const std::vector<Binding>& bindings();

    // True when the trigger is bound, and its command has run.
    bool run(const Trigger& trigger);
    // Shift, Ctrl and Alt are not looked at, so Shift+F3 saves as F3 does; the key still reaches the edit box.
    void OnEditKeyDown(int virtualKey);

private:
    CommandHandlers m_handlers;
};
