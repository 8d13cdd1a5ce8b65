"""The 文件关联 button makes this program the desktop's opener of text files."""

import os
import unittest

import processes
from harness import Session

# The button bar's 文件关联 button, in the window's client area, once F5 has shown the bar.
ASSOCIATE_BUTTON = (262 + 28, 0 + 10)


class AssociationTest(unittest.TestCase):
    def session(self):
        return Session(self.id().rsplit(".", 1)[-1])

    def test_associate_then_open_a_text_file_from_the_desktop(self):
        with self.session() as s:
            s.start()
            window = s.wait_window()
            s.key("F5")
            s.wait_idle()
            s.run_tool("xdotool", "mousemove", "--window", window, *map(str, ASSOCIATE_BUTTON), "click", "1")
            # 真的要进行文件关联吗？ answered Yes (the default button), then 文件成功关联！ closed.
            s.answer("提示", "Return")
            s.answer("文件关联", "Return")

            self.assertEqual("vantello.desktop",
                             s.run_tool("xdg-mime", "query", "default", "text/plain"))
            entry = os.path.join(s.env["XDG_DATA_HOME"], "applications", "vantello.desktop")
            with open(entry, encoding="utf-8") as f:
                self.assertIn(f"\nExec={os.environ['VANTELLO_BINARY']} %f\n", f.read())
            s.screenshot("associated", keep=True)

            # xdg-open decides the type from the contents, so the file holds real text.
            path = os.path.join(s.home, "我的 笔记.txt")
            with open(path, "wb") as f:
                f.write("第一行 中文与ASCII混排\n第二行 汉字测试\n".encode("gbk"))
            opener = processes.spawn(["xdg-open", path], s.env, os.path.join(s.artifacts, "xdg-open.log"))
            try:
                opened = s.wait_for_window("Vantello - " + path)
                s.screenshot("opened-by-xdg-open", keep=True)
                self.assertNotEqual(window, opened)
            finally:
                # xdg-open waits for the program it started, in its own process group.
                processes.stop(opener)


if __name__ == "__main__":
    unittest.main()
