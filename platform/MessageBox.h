#pragma once

#include <QString>

// The title of every box that reports a failure the user must know about; such a box is OkStop.
inline const QString errorBoxTitle = QStringLiteral("错误");

// What the user answered. The handlers tell only Cancel and Yes apart; every other answer is "not Yes".
enum class MessageBoxResult { Ok, Cancel, Yes, No };

enum class MessageBoxButtons { Ok, YesNo, YesNoCancel };
enum class MessageBoxIcon { None, Stop, Question, Exclamation, Information };

// A modal message box as a handler asks for it: its buttons, its icon, and the button Enter presses.
struct MessageBoxKind {
    MessageBoxButtons buttons;
    MessageBoxIcon icon;
    MessageBoxResult defaultButton;
    friend constexpr bool operator==(const MessageBoxKind&, const MessageBoxKind&) = default;
};

// The kinds of box the program shows, each named after the Win32 MessageBox flags the design writes
// for it. The table below is the one place those numbers appear, so that a handler's box can be
// checked against the design; as on Windows, the first button is the default unless the flags name
// another.
namespace MessageBoxKinds {
inline constexpr MessageBoxKind Ok{MessageBoxButtons::Ok, MessageBoxIcon::None, MessageBoxResult::Ok};
inline constexpr MessageBoxKind YesNo{MessageBoxButtons::YesNo, MessageBoxIcon::None, MessageBoxResult::Yes};
inline constexpr MessageBoxKind OkStop{MessageBoxButtons::Ok, MessageBoxIcon::Stop, MessageBoxResult::Ok};
inline constexpr MessageBoxKind YesNoCancelQuestion{MessageBoxButtons::YesNoCancel, MessageBoxIcon::Question,
                                                    MessageBoxResult::Yes};
inline constexpr MessageBoxKind YesNoQuestion{MessageBoxButtons::YesNo, MessageBoxIcon::Question,
                                              MessageBoxResult::Yes};
inline constexpr MessageBoxKind YesNoExclamation{MessageBoxButtons::YesNo, MessageBoxIcon::Exclamation,
                                                 MessageBoxResult::Yes};
// The question about a change from outside defaults to 否: an Enter meant for something else keeps the
// user's text instead of reading the file over it.
inline constexpr MessageBoxKind YesNoExclamationDefaultNo{MessageBoxButtons::YesNo, MessageBoxIcon::Exclamation,
                                                         MessageBoxResult::No};
inline constexpr MessageBoxKind OkInformation{MessageBoxButtons::Ok, MessageBoxIcon::Information,
                                              MessageBoxResult::Ok};

struct DesignFlags {
    int win32Flags;
    MessageBoxKind kind;
};
inline constexpr DesignFlags designFlags[]{
    {0, Ok},                          // MB_OK
    {4, YesNo},                       // MB_YESNO
    {16, OkStop},                     // MB_OK | MB_ICONSTOP
    {35, YesNoCancelQuestion},        // MB_YESNOCANCEL | MB_ICONQUESTION
    {36, YesNoQuestion},              // MB_YESNO | MB_ICONQUESTION
    {52, YesNoExclamation},           // MB_YESNO | MB_ICONEXCLAMATION
    {64, OkInformation},              // MB_OK | MB_ICONINFORMATION
    {308, YesNoExclamationDefaultNo}, // MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2
};
} // namespace MessageBoxKinds
