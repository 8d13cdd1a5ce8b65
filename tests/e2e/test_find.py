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


if __name__ == "__main__":
    unittest.main()
