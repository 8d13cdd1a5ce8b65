#pragma once

// Message boxes keep the Win32 flag and result values the handlers were written against.
namespace MessageBoxFlags {
constexpr int Ok = 0;
constexpr int YesNo = 4;
constexpr int OkStop = 16;
constexpr int YesNoCancelQuestion = 35;
constexpr int YesNoQuestion = 36;
constexpr int YesNoExclamation = 52;
constexpr int OkInformation = 64;
} // namespace MessageBoxFlags

// What the user answered. The handlers tell only Cancel and Yes apart; every other answer is "not Yes".
enum class MessageBoxResult { Ok, Cancel, Yes, No };
