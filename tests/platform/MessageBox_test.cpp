#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The Win32 meaning of MessageBox flags, from winuser.h: the buttons in the low four bits, the icon in
// the next four, the default button's position in the four above.
MessageBoxKind fromWin32Flags(int flags)
{
    constexpr int typeMask = 0x0F, iconMask = 0xF0, defaultMask = 0xF00;
    constexpr int okOnly = 0x0, yesNoCancel = 0x3, yesNo = 0x4;
    constexpr int iconStop = 0x10, iconQuestion = 0x20, iconExclamation = 0x30, iconInformation = 0x40;
    MessageBoxKind kind{};
    switch (flags & typeMask) {
    case okOnly:
        kind.buttons = MessageBoxButtons::Ok;
        break;
    case yesNoCancel:
        kind.buttons = MessageBoxButtons::YesNoCancel;
        break;
    case yesNo:
        kind.buttons = MessageBoxButtons::YesNo;
        break;
    default:
        ADD_FAILURE() << "buttons the program never shows: " << flags;
    }
    switch (flags & iconMask) {
    case 0:
        kind.icon = MessageBoxIcon::None;
        break;
    case iconStop:
        kind.icon = MessageBoxIcon::Stop;
        break;
    case iconQuestion:
        kind.icon = MessageBoxIcon::Question;
        break;
    case iconExclamation:
        kind.icon = MessageBoxIcon::Exclamation;
        break;
    case iconInformation:
        kind.icon = MessageBoxIcon::Information;
        break;
    default:
        ADD_FAILURE() << "an icon the program never shows: " << flags;
    }
    constexpr int firstButton = 0x000, secondButton = 0x100;
    switch (flags & defaultMask) {
    case firstButton:
        kind.defaultButton = kind.buttons == MessageBoxButtons::Ok ? MessageBoxResult::Ok : MessageBoxResult::Yes;
        break;
    case secondButton:
        EXPECT_NE(kind.buttons, MessageBoxButtons::Ok) << "a default button the box does not have: " << flags;
        kind.defaultButton = MessageBoxResult::No;
        break;
    default:
        ADD_FAILURE() << "a default button the program never gives: " << flags;
    }
    return kind;
}

// Each kind a handler names must be the box the design's number asks for, and name only that number.
TEST(MessageBoxKindsTest, EachKindIsTheBoxItsDesignFlagsDescribe)
{
    std::set<int> flagsSeen;
    for (const MessageBoxKinds::DesignFlags& row : MessageBoxKinds::designFlags) {
        SCOPED_TRACE(row.win32Flags);
        EXPECT_TRUE(flagsSeen.insert(row.win32Flags).second);
        EXPECT_TRUE(fromWin32Flags(row.win32Flags) == row.kind);
        for (const MessageBoxKinds::DesignFlags& other : MessageBoxKinds::designFlags)
            EXPECT_EQ(other.kind == row.kind, other.win32Flags == row.win32Flags);
    }
}

} // namespace
