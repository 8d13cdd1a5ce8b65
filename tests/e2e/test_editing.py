"""Editing through the clipboard and the edit popup: copy, paste Chinese and save
it as GBK, insert the date."""

import datetime
import os
import unittest

from harness import CLIPBOARD_SENTINEL, Session, cp936, wait_until

# The middle of the "编辑" button, which the bar places at x 31..62, y 0..19 of
# the client area.
EDIT_BUTTON = (47, 10)
# The edit popup's items in order without its separators: Down n times
# highlights the n-th.
EDIT_ITEMS = ["全选", "撤销", "复制", "剪切", "粘贴", "日期", "时间"]


def program_windows(session):
    return set(session.run_tool("xdotool", "search", "--onlyvisible", "--pid", str(session.program.pid)).split())


def wait_dialog(session, before):
    """Waits until a window the program opened since `before` has the focus;
    returns its id."""
    return wait_until(lambda: (program_windows(session) - before) & {session.run_tool("xdotool", "getwindowfocus")},
                      10.0, "a dialog with the focus").pop()


def choose_edit_item(session, item):
    """Clicks the bar's "编辑" button and chooses `item` in its popup by keyboard."""
    before = program_windows(session)
    session.run_tool("xdotool", "mousemove", "--window", session.window, *map(str, EDIT_BUTTON), "click", "1")
    wait_until(lambda: program_windows(session) - before, 10.0, "the edit popup")
    session.key(*["Down"] * (EDIT_ITEMS.index(item) + 1), "Return")
    wait_until(lambda: program_windows(session) <= before, 10.0, "the edit popup to close")
    session.wait_idle()


class EditingTest(unittest.TestCase):
    def session(self):
        return Session(self.id().rsplit(".", 1)[-1])

    def test_copy_with_keys_and_with_popup_items(self):
        with self.session() as s:
            path = os.path.join(s.home, "复制.txt")
            text = "复制这段文字 copy me\r\n第二行：全角标点，“引号”\r\n"
            with open(path, "wb") as f:
                f.write(cp936(text))
            s.start(path)
            s.wait_window()
            self.assertEqual(text, s.copy_all())

            # Moving the caret drops the selection, so the copy below needs "全选" to select again.
            s.key("ctrl+Home")
            s.set_clipboard(CLIPBOARD_SENTINEL)
            s.key("F5")
            s.wait_idle()
            choose_edit_item(s, "全选")
            choose_edit_item(s, "复制")
            self.assertEqual(text, s.wait_clipboard_change(CLIPBOARD_SENTINEL))
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())

    def test_paste_chinese_from_another_program_and_save_as_gbk(self):
        with self.session() as s:
            # Punctuation, the euro sign and the middle dot have CP936 codes of
            # their own; none of them may turn into "?".
            text = "粘贴的中文：你好，世界！\n第二行 ABC —— “引号” · 价格 €5"
            path = os.path.join(s.home, "粘贴 结果.txt")
            s.start()
            s.wait_window()
            s.set_clipboard(text)
            s.key("F5")
            s.wait_idle()
            choose_edit_item(s, "粘贴")

            before = program_windows(s)
            s.key("F3")
            self.assertEqual("请输入欲保存到的文本文件名：", s.title(wait_dialog(s, before)))
            s.type(path)
            s.key("Return")
            wait_until(lambda: os.path.exists(path), 10.0, "the saved file")
            with open(path, "rb") as f:
                self.assertEqual(cp936(text), f.read())
            self.assertEqual("Vantello - " + path, s.wait_title("Vantello - " + path))
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())

    def test_insert_date(self):
        with self.session() as s:
            s.start()
            s.wait_window()
            s.key("F5")
            s.wait_idle()
            before = datetime.date.today()
            choose_edit_item(s, "日期")
            after = datetime.date.today()
            # Month and day carry no leading zeros; the day may change while the item runs.
            self.assertIn(s.copy_all(),
                          {f"{d.year}年{d.month}月{d.day}日" for d in (before, after)})


if __name__ == "__main__":
    unittest.main()
