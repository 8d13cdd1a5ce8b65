/*
 * Checks the edit that makes one desktop file the default for a MIME type in the text of a
 * mimeapps.list. Each row gives the bytes before and after, so the comparison covers the untouched
 * lines, their order and their line ends as well as the changed line. The edit works on bytes
 * alone, and no row touches the disk.
 */
#include "platform/xdg/MimeAppsList.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* name;
    QByteArray before;
    QByteArray after;
};

TEST(MimeAppsListTest, SetsTheDefaultAndKeepsEveryOtherLine)
{
    // A matching key loses its whole old value, so gedit.desktop;vim.desktop; becomes the single
    // new name, and the line keeps its place and its line end. A missing key goes below the
    // group's last filled line, ahead of the blank line that parts it from the next group. Only
    // Default Applications counts: the same key under Added or Removed Associations, or above the
    // first group, stays as it was.
    const Row rows[] = {
        {"no-file", "", "[Default Applications]\ntext/plain=vantello.desktop\n"},
        {"other-default-replaced",
            "[Default "
            "Applications]\nimage/png=viewer.desktop\ntext/plain=gedit.desktop;vim.desktop;\ntext/html=web.desktop\n",
            "[Default Applications]\nimage/png=viewer.desktop\ntext/plain=vantello.desktop\ntext/html=web.desktop\n"},
        {"crlf-and-comments-kept", "# mine\r\n[Default Applications]\r\ntext/plain=gedit.desktop\r\n",
            "# mine\r\n[Default Applications]\r\ntext/plain=vantello.desktop\r\n"},
        {"blanks-around-the-key", "[Default Applications]\n text/plain = gedit.desktop\n",
            "[Default Applications]\ntext/plain=vantello.desktop\n"},
        {"type-matched-without-case", "[Default Applications]\nText/Plain=gedit.desktop\n",
            "[Default Applications]\ntext/plain=vantello.desktop\n"},
        {"similar-type-kept", "[Default Applications]\ntext/plain-x=a.desktop\n",
            "[Default Applications]\ntext/plain-x=a.desktop\ntext/plain=vantello.desktop\n"},
        {"added-after-the-groups-last-line",
            "[Default Applications]\nimage/png=viewer.desktop\n\n[Added Associations]\ntext/plain=gedit.desktop;\n",
            "[Default Applications]\nimage/png=viewer.desktop\ntext/plain=vantello.desktop\n\n[Added Associations]\n"
            "text/plain=gedit.desktop;\n"},
        {"group-added-at-the-end", "[Added Associations]\ntext/plain=gedit.desktop;",
            "[Added Associations]\ntext/plain=gedit.desktop;\n[Default Applications]\ntext/plain=vantello.desktop\n"},
        {"last-line-without-line-end", "[Default Applications]\nimage/png=viewer.desktop",
            "[Default Applications]\nimage/png=viewer.desktop\ntext/plain=vantello.desktop\n"},
        {"every-duplicate-group-replaced",
            "[Default Applications]\ntext/plain=a.desktop\n[Removed Associations]\ntext/plain=b.desktop\n"
            "[Default Applications]\ntext/plain=c.desktop\n",
            "[Default Applications]\ntext/plain=vantello.desktop\n[Removed Associations]\ntext/plain=b.desktop\n"
            "[Default Applications]\ntext/plain=vantello.desktop\n"},
        {"key-before-any-group-kept", "text/plain=stray.desktop\n",
            "text/plain=stray.desktop\n[Default Applications]\ntext/plain=vantello.desktop\n"},
        {"chinese-comment-kept", "# 我的设置\n[Default Applications]\n",
            "# 我的设置\n[Default Applications]\ntext/plain=vantello.desktop\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Converting both sides to std::string lets a failed comparison print readable text.
        EXPECT_EQ(MimeAppsList::withDefaultApplication(row.before, "text/plain", "vantello.desktop").toStdString(),
            row.after.toStdString());
    }
}

} // namespace
