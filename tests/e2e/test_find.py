"""Find and replace in the real program: a downloaded novel tidied with Ctrl+H and saved with F3."""

import os
import unittest

from document_steps import open_with_f2, wait_for_bytes
from harness import Session, cp936

NOVEL = "第一章　开端\r\n　　天下大势，分久必合，合久必分。\r\n　　周末七国分争，并入于秦。\r\n"


class FindTest(unittest.TestCase):
    def test_replace_all_leading_full_width_spaces_then_save(self):
        with Session("replace_all_then_save") as s:
            path = os.path.join(s.home, "novel.txt")
            with open(path, "wb") as f:
                f.write(cp936(NOVEL))
            s.start()
            s.wait_window()
            open_with_f2(s, path)

            s.key("ctrl+h")
            dialog = s.wait_for_window("替换")
            s.run_tool("xdotool", "windowactivate", "--sync", dialog)
            # The search field has the focus; the replacement stays empty.
            s.type("　　")
            s.wait_idle()
            s.key("alt+a")
            s.wait_idle()
            s.screenshot("replaced", keep=True)
            s.key("Escape")
            s.wait_idle()
            self.assertFalse(s.window_shown("替换"))

            s.run_tool("xdotool", "windowactivate", "--sync", s.window)
            s.key("F3")
            expected = cp936(NOVEL.replace("　　", ""))
            self.assertEqual(expected, wait_for_bytes(path, expected))
            # The title or marks of the file are as Open left them: the same file, now saved.
            self.assertEqual("Vantello - " + path, s.title())
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())

    def test_replace_all_stops_when_another_program_rewrites_the_file(self):
        with Session("replace_all_then_outside_change") as s:
            path = os.path.join(s.home, "table.txt")
            # Runs of 1000 letters that a 1001-letter pattern tries from each of them: seconds of searching,
            # long after the other program's change is seen.
            line = cp936("张三") + b"a" * 1000 + b"\r\n"
            original = line * (24 * 1024 * 1024 // len(line))
            with open(path, "wb") as f:
                f.write(original)
            s.start()
            s.wait_window()
            # Opened with F2, the file is the document's own, which the program watches.
            open_with_f2(s, path)
            s.wait_idle()

            s.key("ctrl+h")
            dialog = s.wait_for_window("替换")
            s.run_tool("xdotool", "windowactivate", "--sync", dialog)
            s.type("张三|[a-z]{1001}")
            s.key("Tab")
            s.type("李四四")
            s.key("alt+e")
            s.wait_idle()
            s.key("alt+a")
            # Another program replaces the file while the search is still going, as an atomic save does.
            theirs = b"X\r\n" + original
            scratch = path + ".new"
            with open(scratch, "wb") as f:
                f.write(theirs)
            os.rename(scratch, path)
            s.wait_idle(quiet=1.0, timeout=60)
            s.screenshot("stopped_by_the_new_text")

            # The text on screen is the new file, untouched by the stopped replace all: saved, it is the same.
            s.run_tool("xdotool", "windowactivate", "--sync", s.window)
            s.key("F3")
            s.wait_idle()
            with open(path, "rb") as f:
                self.assertTrue(f.read() == theirs, "the saved file is not the other program's text")
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())


if __name__ == "__main__":
    unittest.main()
