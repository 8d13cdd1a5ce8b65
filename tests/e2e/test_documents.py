"""Documents in the real program: open, save, the close prompt and autosave."""

import os
import time
import unittest

from document_steps import PROMPT_TITLE, open_with_f2, read_bytes, save_as_from_file_popup, wait_for_bytes
from harness import Session, cp936

ORIGINAL = "第一行\r\n第二行"


class DocumentsTest(unittest.TestCase):
    def session(self):
        return Session(self.id().rsplit(".", 1)[-1])

    def gbk_file(self, session, name, text=ORIGINAL):
        path = os.path.join(session.home, name)
        with open(path, "wb") as f:
            f.write(cp936(text))
        return path

    def close_without_prompt(self, session):
        session.close_window()
        self.assertEqual(0, session.wait_exit(), session.program_output())

    def test_open_type_chinese_and_save(self):
        with self.session() as s:
            path = self.gbk_file(s, "a.txt")
            s.start()
            s.wait_window()
            open_with_f2(s, path)
            s.key("ctrl+End")
            s.type("中文输入 end")
            s.key("F3")

            expected = cp936(ORIGINAL + "中文输入 end")
            self.assertEqual(expected, wait_for_bytes(path, expected))
            self.close_without_prompt(s)

    def test_close_prompt_no_drops_the_edit(self):
        with self.session() as s:
            path = self.gbk_file(s, "a.txt")
            s.start(path)
            s.wait_window()
            s.type("x")
            s.wait_idle()

            s.close_window()
            s.answer(PROMPT_TITLE, "Escape")
            self.assertIsNone(s.program.poll(), "Cancel keeps the window open")
            s.close_window()
            s.answer(PROMPT_TITLE, "n")

            self.assertEqual(0, s.wait_exit(), s.program_output())
            self.assertEqual(cp936(ORIGINAL), read_bytes(path))

    def test_autosave_writes_the_edit(self):
        with self.session() as s:
            path = self.gbk_file(s, "a.txt")
            s.start()
            s.wait_window()
            open_with_f2(s, path)
            s.key("F3")
            s.key("ctrl+End")
            s.type(" saved without asking")

            expected = cp936(ORIGINAL + " saved without asking")
            self.assertEqual(expected, wait_for_bytes(path, expected))
            self.close_without_prompt(s)

    def test_ctrl_s_saves_and_switches_autosave_on_as_f3_does(self):
        with self.session() as s:
            path = self.gbk_file(s, "a.txt")
            s.start()
            s.wait_window()
            open_with_f2(s, path)
            s.key("ctrl+End")
            s.type("加")
            s.key("ctrl+s")

            expected = cp936(ORIGINAL + "加")
            self.assertEqual(expected, wait_for_bytes(path, expected))
            self.assertEqual("Vantello - " + path, s.wait_title("Vantello - " + path))
            # Not a letter "s" typed: only autosave, which the save switched on, writes the text from here.
            s.type(" autosaved")
            expected = cp936(ORIGINAL + "加 autosaved")
            self.assertEqual(expected, wait_for_bytes(path, expected))
            self.close_without_prompt(s)

    def test_after_save_as_and_new_typing_never_changes_the_saved_file(self):
        with self.session() as s:
            a = self.gbk_file(s, "a.txt")
            b = os.path.join(s.home, "b.txt")
            s.start()
            s.wait_window()
            open_with_f2(s, a)
            save_as_from_file_popup(s, b)
            self.assertEqual("Vantello - " + b, s.wait_title("Vantello - " + b))
            self.assertEqual(cp936(ORIGINAL), wait_for_bytes(b, cp936(ORIGINAL)))

            s.key("F1")
            s.type("new text")
            s.wait_idle()
            # Autosave would have written about a second after the typing stopped.
            time.sleep(3)

            self.assertEqual(cp936(ORIGINAL), read_bytes(b))
            self.assertEqual(cp936(ORIGINAL), read_bytes(a))
            self.assertFalse(s.window_shown(PROMPT_TITLE))
            s.close_window()
            s.answer(PROMPT_TITLE, "n")
            self.assertEqual(0, s.wait_exit(), s.program_output())

    def test_a_file_another_program_appended_to_is_never_written_over(self):
        with self.session() as s:
            path = self.gbk_file(s, "log.txt")
            s.start()
            s.wait_window()
            open_with_f2(s, path)
            s.key("F3")
            s.key("ctrl+End")
            s.wait_idle()
            # The key first, so the program's next look at the file finds it under an unsaved edit;
            # autosave is due a second after it.
            s.type("x")
            with open(path, "ab") as f:
                f.write(b"\r\nappended by a script")
            theirs = cp936(ORIGINAL) + b"\r\nappended by a script"

            # The reload question, and past the autosave delay the file is still theirs.
            s.wait_for_window(PROMPT_TITLE)
            time.sleep(2.5)
            self.assertEqual(theirs, read_bytes(path))
            s.answer(PROMPT_TITLE, "n")
            time.sleep(2.5)
            self.assertEqual(theirs, read_bytes(path))

            # F3 asks before writing; 否 writes nothing.
            self.assertFalse(s.window_shown(PROMPT_TITLE))
            s.key("F3")
            s.answer(PROMPT_TITLE, "n")
            self.assertEqual(theirs, read_bytes(path))

            # The kept text is still unsaved, so closing asks about it.
            s.close_window()
            s.answer(PROMPT_TITLE, "n")
            self.assertEqual(0, s.wait_exit(), s.program_output())
            self.assertEqual(theirs, read_bytes(path))


if __name__ == "__main__":
    unittest.main()
