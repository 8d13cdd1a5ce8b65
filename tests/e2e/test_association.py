"""The 文件关联 button makes this program the desktop's opener of text files."""

import os
import subprocess
import time
import unittest

import processes
from harness import Session

# The button bar's 文件关联 button, in the window's client area, once F5 has shown the bar.
ASSOCIATE_BUTTON = (262 + 28, 0 + 10)


class AssociationTest(unittest.TestCase):
    def session(self):
        return Session(self.id().rsplit(".", 1)[-1])

    def run_tool(self, session, *argv):
        result = subprocess.run(argv, env=session.env, capture_output=True, timeout=30)
        return result.stdout.decode("utf-8", errors="replace").strip()

    def wait_for_window(self, session, title, timeout=20.0):
        """The id of a visible window whose title is exactly `title`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in self.run_tool(session, "xdotool", "search", "--onlyvisible", "--name", ".").split():
                if self.run_tool(session, "xdotool", "getwindowname", window) == title:
                    return window
            time.sleep(0.1)
        self.fail(f"no window titled {title!r} appeared")

    def answer(self, session, title, key):
        window = self.wait_for_window(session, title)
        self.run_tool(session, "xdotool", "windowactivate", "--sync", window)
        session.key(key)
        session.wait_idle()

    def test_associate_then_open_a_text_file_from_the_desktop(self):
        with self.session() as s:
            s.start()
            window = s.wait_window()
            s.key("F5")
            s.wait_idle()
            self.run_tool(s, "xdotool", "mousemove", "--window", window, *map(str, ASSOCIATE_BUTTON),
                          "click", "1")
            # 真的要进行文件关联吗？ answered Yes (the default button), then 文件成功关联！ closed.
            self.answer(s, "提示", "Return")
            self.answer(s, "文件关联", "Return")

            self.assertEqual("vantello.desktop",
                             self.run_tool(s, "xdg-mime", "query", "default", "text/plain"))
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
                opened = self.wait_for_window(s, "Vantello - " + path)
                s.screenshot("opened-by-xdg-open", keep=True)
                self.assertNotEqual(window, opened)
            finally:
                # xdg-open waits for the program it started, in its own process group.
                processes.stop(opener)


if __name__ == "__main__":
    unittest.main()
