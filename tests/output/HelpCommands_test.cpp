/*
 * Checks the two help menu items against fakes: the usage note, compared word for word, and the
 * about box, which may open a web page. The about rows vary the settings file and the user's
 * answer, then compare the list of pages opened. Only Yes opens anything, and the configured
 * address is used only if it is a web address with a host; otherwise the default takes its place.
 */
#include "VersionInfo.h"
#include "document/GbkCodec.h"
#include "tests/ProgramOnFakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Editor : ProgramOnFakes {
    Editor() { gui.showWindow(); }
};

TEST(HelpCommandsTest, UsageNoteIsExact)
{
    Editor editor;
    // The answer is queued first, because the message box is answered while the menu item runs.
    editor.gui.messageBoxAnswers = {MessageBoxResult::Ok};
    editor.gui.chooseMenuItem("帮助");

    ASSERT_EQ(editor.gui.shownMessages.size(), 1u);
    const auto& shown = editor.gui.shownMessages[0];
    // The note is compared exactly, so the line break, the 49 spaces that push the signature to
    // the right and the dash all count.
    EXPECT_EQ(shown.text,
        QStringLiteral("使用方法：F1键新建，F2键打开，F3键保存，F4键字体设置，F5键调出菜单，F6键还原。\r\n")
            + QString(49, QLatin1Char(' ')) + QChar(0x2014) + QStringLiteral("Vantello"));
    EXPECT_EQ(shown.kind, MessageBoxKinds::Ok);
    EXPECT_EQ(shown.title, "使用方法");
}

TEST(HelpCommandsTest, AboutOpensTheForumPageOnlyOnYes)
{
    struct Row {
        const char* name;
        QString settingsFile;
        MessageBoxResult answer;
        std::vector<QString> expectedPages;
    };
    const QString defaultAddress = QString::fromUtf8(VersionInfo::defaultForumAddress);
    // The blank setting holds a single space, so it is not simply an empty value. "https:evil"
    // shows that checking the scheme alone is not enough, since it names no host.
    const Row rows[] = {
        {"yes-opens-the-default-address", "", MessageBoxResult::Yes, {defaultAddress}},
        {"yes-opens-the-configured-address", "[关于]\r\n论坛地址=https://example.org/论坛\r\n", MessageBoxResult::Yes,
            {"https://example.org/论坛"}},
        {"blank-setting-falls-back-to-the-default", "[关于]\r\n论坛地址= \r\n", MessageBoxResult::Yes,
            {defaultAddress}},
        {"http-address-is-opened", "[关于]\r\n论坛地址=http://example.org/bbs\r\n", MessageBoxResult::Yes,
            {"http://example.org/bbs"}},
        // Any address in the settings file was once handed to the desktop to open.
        {"script-address-falls-back-to-the-default", "[关于]\r\n论坛地址=javascript:alert(1)\r\n",
            MessageBoxResult::Yes, {defaultAddress}},
        {"local-file-falls-back-to-the-default", "[关于]\r\n论坛地址=file:///etc/passwd\r\n",
            MessageBoxResult::Yes, {defaultAddress}},
        {"program-path-falls-back-to-the-default", "[关于]\r\n论坛地址=/usr/bin/xterm\r\n", MessageBoxResult::Yes,
            {defaultAddress}},
        {"web-scheme-without-host-falls-back-to-the-default", "[关于]\r\n论坛地址=https:evil\r\n",
            MessageBoxResult::Yes, {defaultAddress}},
        {"no-opens-nothing", "", MessageBoxResult::No, {}},
        {"closed-box-opens-nothing", "", MessageBoxResult::Cancel, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Editor editor;
        // Written as GBK, the settings file's encoding, and only after the window is shown: the
        // configured rows pass only if the address is read when the item is chosen.
        editor.system.settingsFile = GbkCodec::toGbk(row.settingsFile);
        editor.gui.messageBoxAnswers = {row.answer};

        editor.gui.chooseMenuItem("关于");

        ASSERT_EQ(editor.gui.shownMessages.size(), 1u);
        const auto& shown = editor.gui.shownMessages[0];
        EXPECT_TRUE(shown.text.contains("Vantello")) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(QString::fromUtf8(VersionInfo::author))) << shown.text.toStdString();
        EXPECT_EQ(shown.kind, MessageBoxKinds::YesNo);
        EXPECT_EQ(shown.title, "关于");
        // Comparing the whole list also catches a page opened twice, or one opened after No or a
        // closed box.
        EXPECT_EQ(editor.system.openedWebPages, row.expectedPages);
    }
}

} // namespace
