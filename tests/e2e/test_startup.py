"""Start-up: the title and the text for no file, a GBK file and a missing file."""

import os
import subprocess
import unittest

from harness import CLIPBOARD_SENTINEL, Session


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
            s.wait_window()
            self.assertEqual("Vantello - " + path, s.wait_title("Vantello - " + path))
            self.assertIn(s.copy_all(), (CLIPBOARD_SENTINEL, ""))
            # Typing at the caret and copying everything gives back exactly the
            # typed text only if the editor held nothing before it.
            s.type("空白abc")
            self.assertEqual("空白abc", s.copy_all())
            self.assertFalse(os.path.exists(path))


if __name__ == "__main__":
    unittest.main()
