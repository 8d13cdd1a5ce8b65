"""Files in other encodings in the real program: UTF-16 as Windows Notepad writes it, and reading a file
again as another encoding from the edit box's menu."""

import os
import unittest

from document_steps import open_with_f2, wait_for_bytes
from harness import Session
from screen import Picture, window_geometry

TEXT = "第一行\r\n第二行"
# A Hebrew line, a line that mixes it with Latin and digits, and an Arabic line.
RIGHT_TO_LEFT = "שלום עולם\nabc שלום def 2024\nمرحبا بالعالم\n"


class EncodingsTest(unittest.TestCase):
    def session(self):
        return Session(self.id().rsplit(".", 1)[-1])

    def file(self, session, name, data):
        path = os.path.join(session.home, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_utf16le_with_its_mark_opens_as_text_and_saves_as_it_came(self):
        with self.session() as s:
            # Notepad's "Unicode": the mark FF FE, then UTF-16LE.
            path = self.file(s, "unicode.txt", b"\xff\xfe" + TEXT.encode("utf-16-le"))
            s.start()
            s.wait_window()
            open_with_f2(s, path)
            self.assertEqual(TEXT.replace("\r\n", "\n"), s.copy_all().replace("\r\n", "\n"))

            s.key("ctrl+End")
            s.type("改")
            s.key("F3")

            expected = b"\xff\xfe" + (TEXT + "改").encode("utf-16-le")
            self.assertEqual(expected, wait_for_bytes(path, expected))
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())

    def test_reopen_from_the_menu_reads_the_same_bytes_as_utf16(self):
        with self.session() as s:
            # Without a mark, UTF-16 is not guessed: the bytes open as GBK, and the user reads them again.
            data = "中文abc".encode("utf-16-le")
            path = self.file(s, "no-mark.txt", data)
            s.start()
            s.wait_window()
            open_with_f2(s, path)
            self.assertNotEqual("中文abc", s.copy_all())

            s.run_tool("xdotool", "mousemove", "--window", s.window, "100", "100", "click", "3")
            s.wait_idle()
            # The menu's last two items are the submenus; the first is 以其他编码重新打开, whose third item
            # is UTF-16LE.
            s.key("Up", "Up", "Right", "Down", "Down", "Return")
            s.wait_idle()
            self.assertEqual("中文abc", s.copy_all())

            s.key("ctrl+End")
            s.type("d")
            s.key("F3")
            expected = "中文abcd".encode("utf-16-le")
            self.assertEqual(expected, wait_for_bytes(path, expected))
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())

    def test_utf8_hebrew_opens_as_utf8_shows_its_text_and_saves_as_utf8(self):
        with self.session() as s:
            path = self.file(s, "hebrew.txt", RIGHT_TO_LEFT.encode("utf-8"))
            # Opened with F2, so that F3 saves to it without asking for a name, as it asks for a file named
            # on the command line.
            s.start()
            s.wait_window()
            open_with_f2(s, path)
            s.wait_idle()
            self.assertEqual(RIGHT_TO_LEFT, s.copy_all().replace("\r\n", "\n"))

            # Copying left the whole text selected; ctrl+End puts the caret on the empty last line,
            # and the three lines show in dark ink across many columns, not as a strip a few pixels wide.
            s.key("ctrl+End")
            s.wait_idle()
            origin, size, _ = window_geometry(s)
            picture = Picture(s)
            band = picture.rows(origin[0], origin[0] + size[0], origin[1] + 2, origin[1] + 60)
            inked = {x for row in band for x in range(len(row) // 3) if max(row[3 * x:3 * x + 3]) < 100}
            self.assertGreater(len(inked), 60, "columns with text in the first three lines")

            s.type("א")
            s.key("F3")
            expected = (RIGHT_TO_LEFT + "א").encode("utf-8")
            self.assertEqual(expected, wait_for_bytes(path, expected))
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())


if __name__ == "__main__":
    unittest.main()
