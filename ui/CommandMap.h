#pragma once

#include "platform/GuiTypes.h"

#include <QString>
#include <Qt>
#include <vector>

class Appearance;
class ButtonBar;
class EditCommands;
class FileAssociation;
class FileCommands;
class FindCommands;
class GuiRuntime;
class HelpCommands;

// Everything a command can be run on.
struct CommandHandlers {
    GuiRuntime& gui;
    FileCommands& files;
    EditCommands& edit;
    FindCommands& find;
    Appearance& appearance;
    ButtonBar& bar;
    FileAssociation& association;
    HelpCommands& help;
};

// What starts a command: a key typed in the edit box, a notch of the wheel with Ctrl over it, a bar
// button, or a popup item by its caption. A key held with Ctrl names its modifiers; F1 to F6 name none, as
// they act whatever is held.
struct Trigger {
    enum class Kind { Key, Wheel, Button, MenuItem };
    Kind kind;
    Qt::Key key = Qt::Key_unknown;
    QString name;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    WheelTurn turn = WheelTurn::Away;

    static Trigger Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return {Kind::Key, key, {}, modifiers};
    }
    static Trigger Wheel(WheelTurn turn, Qt::KeyboardModifiers modifiers)
    {
        return {Kind::Wheel, Qt::Key_unknown, {}, modifiers, turn};
    }
    static Trigger Button(const QString& button) { return {Kind::Button, Qt::Key_unknown, button}; }
    static Trigger MenuItem(const QString& caption) { return {Kind::MenuItem, Qt::Key_unknown, caption}; }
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

private:
    CommandHandlers m_handlers;
};
