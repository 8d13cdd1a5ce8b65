"""Editing through the clipboard and the edit popup: copy, paste Chinese and save
it as GBK, insert the date."""

import datetime
import os
import subprocess
import time
import unittest

from harness import Session

SENTINEL = "clipboard-sentinel-剪贴板"
# The middle of the "编辑" button, which the bar places at x 31..62, y 0..19 of
# the client area.
EDIT_BUTTON = (47, 10)
# The edit popup's items in order without its separators: Down n times
# highlights the n-th.
EDIT_ITEMS = ["全选", "撤销", "复制", "剪切", "粘贴", "日期", "时间"]


def wait_for(check, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(0.1)


def program_windows(session):
    result = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(session.program.pid)],
        env=session.env, capture_output=True, text=True, timeout=20)
    return set(result.stdout.split())


def focused_window(session):
    result = subprocess.run(["xdotool", "getwindowfocus"], env=session.env,
                            capture_output=True, text=True, timeout=20)
    return result.stdout.strip()


def wait_dialog(session, before):
    """Waits until a window the program opened since `before` has the focus;
    returns its id."""
    # Session.wait_window(name) cannot find a window by its title: xdotool
    # wants the pattern last. The dialog is found as the program's new window.
    return wait_for(lambda: (program_windows(session) - before) & {focused_window(session)},
                    10.0, "a dialog with the focus").pop()


def choose_edit_item(session, item):
    """Clicks the bar's "编辑" button and chooses `item` in its popup by keyboard."""
    before = program_windows(session)
    subprocess.run(["xdotool", "mousemove", "--window", session.window, *map(str, EDIT_BUTTON),
                    "click", "1"], env=session.env, check=True, timeout=20)
    wait_for(lambda: program_windows(session) - before, 10.0, "the edit popup")
    session.key(*["Down"] * (EDIT_ITEMS.index(item) + 1), "Return")
    wait_for(lambda: program_windows(session) <= before, 10.0, "the edit popup to close")
    session.wait_idle()


def copy_all(session):
    """Selects the whole text, copies it, and returns the clipboard's text."""
    session.set_clipboard(SENTINEL)
    session.key("ctrl+a", "ctrl+c")
    return session.wait_clipboard_change(SENTINEL)


def cp936(text):
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP936"], input=text.encode("utf-8"),
                          check=True, capture_output=True).stdout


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
            self.assertEqual(text, copy_all(s))

            # Moving the caret drops the selection, so the copy below needs "全选" to select again.
            s.key("ctrl+Home")
            s.set_clipboard(SENTINEL)
            s.key("F5")
            s.wait_idle()
            choose_edit_item(s, "全选")
            choose_edit_item(s, "复制")
            self.assertEqual(text, s.wait_clipboard_change(SENTINEL))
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
            wait_for(lambda: os.path.exists(path), 10.0, "the saved file")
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
            self.assertIn(copy_all(s),
                          {f"{d.year}年{d.month}月{d.day}日" for d in (before, after)})


if __name__ == "__main__":
    unittest.main()
