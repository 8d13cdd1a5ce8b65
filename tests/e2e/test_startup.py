"""Start-up: the title and the text for no file, a GBK file, a missing file and one too large to show."""

import os
import subprocess
import unittest

from atspi import AccessibilityBus, ScreenReader
from document_steps import SAVE_TITLE, choose_file, wait_for_bytes
from harness import CLIPBOARD_SENTINEL, Session, cp936

ERROR_TITLE = "错误"


class StartupTest(unittest.TestCase):
    def session(self):
        return Session(self.id().rsplit(".", 1)[-1])

    def test_no_file(self):
        with self.session() as s:
            s.start()
            s.wait_window()
            self.assertEqual("Vantello", s.wait_title("Vantello"))
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())

    def test_gbk_file_with_chinese_path(self):
        with self.session() as s:
            folder = os.path.join(s.home, "我的 文件 夹")
            os.mkdir(folder)
            path = os.path.join(folder, "测试 文档.txt")
            # Only ASCII and hanzi: Python's gbk codec and CP936 agree on those.
            with open(path, "wb") as f:
                f.write("第一行 中文与ASCII混排 abc 123\n第二行 汉字测试\n\n末行无换行".encode("gbk"))
            expected = subprocess.run(["iconv", "-f", "CP936", "-t", "UTF-8", path],
                                      check=True, capture_output=True).stdout.decode("utf-8")

            s.start(path)
            s.wait_window()
            self.assertEqual("Vantello - " + path, s.wait_title("Vantello - " + path))
            s.screenshot("gbk-file-with-chinese-path", keep=True)
            self.assertEqual(expected, s.copy_all())
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())

    def test_missing_file(self):
        with self.session() as s:
            path = os.path.join(s.home, "不存在 的文件.txt")
            s.start(path)
            s.answer(ERROR_TITLE, "Return")
            s.wait_window()
            self.assertEqual("Vantello", s.title())
            self.assertIn(s.copy_all(), (CLIPBOARD_SENTINEL, ""))
            # Typing at the caret and copying everything gives back exactly the
            # typed text only if the editor held nothing before it.
            s.type("空白abc")
            self.assertEqual("空白abc", s.copy_all())
            self.assertFalse(os.path.exists(path))

    def test_file_too_large_for_the_edit_box(self):
        # Each 0xFF is a byte that no encoding reads, held in the edit box as a character of four bytes
        # of UTF-8: 340 MB on disk is 1.36 GB in the edit box, over its 1.34 GB.
        with self.session() as s, AccessibilityBus(s.env, s.home, s.artifacts) as bus:
            folder = os.path.join(s.home, "大 文件")
            os.mkdir(folder)
            path = os.path.join(folder, "小说.txt")
            chunk = b"\xff" * 1_000_000
            with open(path, "wb") as f:
                for _ in range(340):
                    f.write(chunk)
            before = os.stat(path)

            # The message is read as a screen reader reads it.
            s.env.update(bus.program_environment())
            s.start(path)
            s.wait_for_window(ERROR_TITLE)
            with ScreenReader(bus, s.program.pid, s.artifacts) as reader:
                labels, _ = reader.labels(ERROR_TITLE)
            self.assertIn("打开文件失败！\n文件太大：文件有 340 MB，转为 UTF-8 后有 1.36 GB，"
                          "而编辑框最多容纳 1.34 GB。", labels)
            s.answer(ERROR_TITLE, "Return")
            s.wait_window()
            self.assertEqual("Vantello", s.title())

            # F3 starts in the file's folder with no name in it: a name typed there is saved beside it.
            s.type("空白")
            s.key("F3")
            dialog = s.wait_for_window(SAVE_TITLE)
            s.run_tool("xdotool", "windowactivate", "--sync", dialog)
            s.set_clipboard(CLIPBOARD_SENTINEL)
            s.key("ctrl+a", "ctrl+c")
            s.wait_idle()
            self.assertIn(s.clipboard(), (CLIPBOARD_SENTINEL, ""))
            choose_file(s, SAVE_TITLE, "copy.txt")
            copy = os.path.join(folder, "copy.txt")
            self.assertEqual(cp936("空白"), wait_for_bytes(copy, cp936("空白")))

            after = os.stat(path)
            self.assertEqual((before.st_size, before.st_mtime_ns), (after.st_size, after.st_mtime_ns))
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())


if __name__ == "__main__":
    unittest.main()
